/*
 * Draws the scene through a grid of cells laid over the x-z plane, each as high as the bounds. A
 * frame runs in render: moved nodes are placed in the cells their boxes touch, the cells and then
 * their nodes are tested against the camera's frustum, and what passes is queued, sorted and
 * drawn. Cells and nodes refer to each other, so a node has to leave its cells before they are
 * deleted. Until build_partitions succeeds there are no cells, and culling finds nothing.
 */
#include "v3d/scene/octree_scene_manager.h"

#include <algorithm>
#include <cmath>

#include "v3d/core/camera.h"
#include "v3d/core/exceptor.h"
#include "v3d/core/frustum.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/octree_space_partition.h"
#include "v3d/scene/render_para_queue.h"
#include "v3d/scene/render_pass.h"

namespace v3d {

OctreeSceneManager::OctreeSceneManager() : root_(new OctreeSceneNode("root", nullptr, this)) {}

// The root goes before the cells, because nodes hold pointers to the cells they are in.
OctreeSceneManager::~OctreeSceneManager() {
    destroy_all_cameras();
    render_queue_.clear();
    visible_cell_count_ = 0;
    delete root_;
    delete_cells();
}

Camera* OctreeSceneManager::create_camera(const std::string& name) {
    auto it = cameras_.find(name);
    if (it != cameras_.end()) return it->second;
    auto* camera = new Camera(name, this);
    cameras_[name] = camera;
    return camera;
}

Camera* OctreeSceneManager::get_camera(const std::string& name) {
    auto it = cameras_.find(name);
    return it == cameras_.end() ? nullptr : it->second;
}

bool OctreeSceneManager::destroy_camera(const std::string& name) {
    auto it = cameras_.find(name);
    if (it == cameras_.end()) return false;
    // render leaves this pointer set after the frame, so it must not outlast its camera.
    if (current_camera_ == it->second) current_camera_ = nullptr;
    delete it->second;
    cameras_.erase(it);
    return true;
}

void OctreeSceneManager::destroy_all_cameras() {
    for (auto& [name, camera] : cameras_) delete camera;
    cameras_.clear();
    current_camera_ = nullptr;
}

OctreeSceneNode* OctreeSceneManager::get_scene_node(const std::string& name) {
    return root_->get_child(name);
}

bool OctreeSceneManager::has_scene_node(const std::string& name) { return root_->get_child(name) != nullptr; }

void OctreeSceneManager::delete_cells() {
    for (OctreeSpacePartition* cell : cells_) delete cell;
    cells_.clear();
    cell_count_ = 0;
    // The visible list holds pointers to the deleted cells, so its count is reset along with them.
    visible_cell_count_ = 0;
}

// Bounds 100 wide in x with 4 columns give cells 25 wide. The checks come before the first change,
// so a refused call leaves the old grid in use.
int32_t OctreeSceneManager::build_partitions(const AxisBox& bounds, int32_t rows, int32_t columns) {
    const Vector3& low = bounds.minimum();
    const Vector3& high = bounds.maximum();
    const float column_width = (high.x - low.x) / static_cast<float>(columns);
    const float row_depth = (high.z - low.z) / static_cast<float>(rows);
    // The cell look-up divides by the sizes truncated to whole units and the visible-cell list
    // holds kMaxCells: other shapes would divide by zero or overflow it.
    if (rows <= 0 || columns <= 0 || static_cast<int64_t>(rows) * columns > kMaxCells ||
        !(column_width >= 1.0f) || !(row_depth >= 1.0f) || !std::isfinite(column_width) ||
        !std::isfinite(row_depth)) {
        Exceptor(0,
                 "Can not build " + std::to_string(rows) + " x " + std::to_string(columns) +
                     " space partitions over these bounds",
                 "OctreeSceneManager::build_partitions", __FILE__, __LINE__, true);
        return -1;
    }
    // Nodes record the cells they are in; they leave the old cells before those go and are
    // placed in the new grid at the next update.
    for (auto& [name, node] : root_->get_children()) {
        node->leave_grid();
        node->mark_moved();
    }
    delete_cells();
    bounds_.set(bounds);
    // The exact sizes lay out the cells and pick those around a box; the truncated ones serve
    // get_cell_index. A width of 12.5 is kept as 12.5 and as 12.
    column_width_exact_ = column_width;
    row_depth_exact_ = row_depth;
    column_width_ = static_cast<int32_t>(column_width);
    row_depth_ = static_cast<int32_t>(row_depth);
    cells_.reserve(static_cast<size_t>(rows) * columns);
    // Cells are stored row by row; repos_partition relies on this order when it computes r *
    // columns_ + c.
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const Vector3 cell_low(low.x + c * column_width, low.y, low.z + r * row_depth);
            const Vector3 cell_high(low.x + (c + 1) * column_width, high.y, low.z + (r + 1) * row_depth);
            cells_.push_back(new OctreeSpacePartition(AxisBox(cell_low, cell_high)));
        }
    }
    rows_ = static_cast<uint32_t>(rows);
    columns_ = static_cast<uint32_t>(columns);
    cell_count_ = rows_ * columns_;
    return 1;
}

// Answers row times columns plus column, or -1 without a grid. With 4 columns, cells 25 by 25 and
// a minimum of 0, x = 30 and z = 60 give column 1, row 2 and index 9. The result can lie outside
// the grid, so the caller must check it.
int64_t OctreeSceneManager::get_cell_index(const Vector3& position) const {
    if (cell_count_ == 0) return -1;
    const double column = std::trunc((static_cast<double>(position.x) - bounds_.minimum().x) / column_width_);
    const double row = std::trunc((static_cast<double>(position.z) - bounds_.minimum().z) / row_depth_);
    // Far-off or undefined positions are simply outside; the bound keeps the conversion defined.
    constexpr double kFar = 1e9;
    if (!(std::fabs(column) < kFar) || !(std::fabs(row) < kFar)) return -1;
    return static_cast<int64_t>(row) * columns_ + static_cast<int64_t>(column);
}

// Enters the node in each cell its first entity's box touches. The caller takes it out of its old
// cells first, as nothing here does so. A node without an entity, or with an index outside the
// grid, ends up in no cell, so culling does not find it.
void OctreeSceneManager::repos_partition(OctreeSceneNode* node) {
    Vector3 position;
    node->get_world_position(position);
    const int64_t index = get_cell_index(position);
    const Entity* entity = node->get_first_entity();
    if (entity == nullptr) return;
    if (index < 0 || index >= cell_count_) {
        Exceptor(0, node->get_name() + ", Out of bounding of space partition!",
                 "void OctreeSceneManager::repos_partition( OctreeSceneNode *node )", __FILE__, __LINE__,
                 false);
        return;
    }
    const AxisBox& local = entity->get_local_box();
    const AxisBox box(local.minimum().add(position), local.maximum().add(position));
    // Only the cells around the box can touch it; the neighbours are included because boxes
    // that only touch count.
    const Vector3& low = bounds_.minimum();
    auto clamp_to = [](double value, uint32_t count) {
        return static_cast<uint32_t>(std::clamp(value, 0.0, static_cast<double>(count - 1)));
    };
    // With an exact width of 25, a minimum of 0 and 4 columns, a box from x = 30 to 60 covers
    // columns 1 to 2, and the margin widens that to 0 to 3.
    const uint32_t c0 = clamp_to(std::floor((box.minimum().x - low.x) / column_width_exact_) - 1, columns_);
    const uint32_t c1 = clamp_to(std::floor((box.maximum().x - low.x) / column_width_exact_) + 1, columns_);
    const uint32_t r0 = clamp_to(std::floor((box.minimum().z - low.z) / row_depth_exact_) - 1, rows_);
    const uint32_t r1 = clamp_to(std::floor((box.maximum().z - low.z) / row_depth_exact_) + 1, rows_);
    for (uint32_t r = r0; r <= r1; ++r) {
        for (uint32_t c = c0; c <= c1; ++c) {
            OctreeSpacePartition* cell = cells_[r * columns_ + c];
            if (!cell->get_box().intersects(box)) continue;
            node->add_membership(cell, cell->add_node(node));
            cell->fit(box);
        }
    }
}

// Places the moved nodes again and then advances animation. This runs before culling, so a node
// outside the camera's view keeps animating as long as its visible flag is set.
void OctreeSceneManager::update_nodes() {
    root_->take_moved_children(moved_buffer_);
    for (OctreeSceneNode* node : moved_buffer_) {
        if (!node->is_moved()) continue;
        node->leave_grid();
        repos_partition(node);
        // Cleared even when repos_partition refused the node, so an out-of-bounds node is reported
        // once per move and not every frame.
        node->clear_moved();
        const Entity* entity = node->get_first_entity();
        root_->set_animated_child(node, entity != nullptr && entity->get_skeleton() != nullptr);
    }
    moved_buffer_.clear();
    for (OctreeSceneNode* node : root_->get_animated_children()) {
        const Entity* entity = node->get_first_entity();
        if (node->is_visible() && entity != nullptr && entity->get_skeleton() != nullptr)
            entity->get_skeleton()->add_time(frame_time_);
    }
}

void OctreeSceneManager::set_viewport(Viewport* viewport) {
    current_viewport_ = viewport;
    if (render_system_) render_system_->set_viewport(viewport);
}

// Rebuilds each fitted box from the nodes now in the cell. Placing a node only adds to the box, so
// without this it would keep room for boxes that have since changed or left.
void OctreeSceneManager::refit_cells() {
    Vector3 position;
    for (uint32_t i = 0; i < cell_count_; ++i) {
        OctreeSpacePartition* cell = cells_[i];
        cell->clear_fit();
        for (uint32_t n = 0; n < cell->get_count(); ++n) {
            OctreeSceneNode* node = cell->get_node(n);
            const Entity* entity = node->get_first_entity();
            if (entity == nullptr) continue;
            node->get_world_position(position);
            const AxisBox& local = entity->get_local_box();
            cell->fit(AxisBox(local.minimum().add(position), local.maximum().add(position)));
        }
    }
}

// Appends to the list, so cull sets the count to 0 first. A pass adds a cell at most once, and
// build_partitions allows no more than kMaxCells, so the list has room.
void OctreeSceneManager::find_visible_cells(const Frustum& frustum) {
    // An empty cell has nothing to find; the others pass where what they hold could be seen.
    for (uint32_t i = 0; i < cell_count_; ++i) {
        const OctreeSpacePartition* cell = cells_[i];
        if (cell->get_count() > 0 && frustum.test_box(cell->get_fitted_box()) != Frustum::OUTSIDE)
            visible_cells_[visible_cell_count_++] = cells_[i];
    }
}

void OctreeSceneManager::find_visible_objects(const Frustum& frustum) {
    AxisBox box;
    Vector3 position;
    for (uint32_t v = 0; v < visible_cell_count_; ++v) {
        const OctreeSpacePartition* cell = visible_cells_[v];
        for (uint32_t i = 0; i < cell->get_count(); ++i) {
            OctreeSceneNode* node = cell->get_node(i);
            const Entity* entity = node->get_first_entity();
            // A node can sit in several visible cells; the frame number it gets on queuing keeps
            // it from being queued twice.
            if (!node->is_visible() || entity == nullptr || node->is_queued(frame_)) continue;
            box.set(entity->get_local_box());
            node->get_world_position(position);
            box.set_offset(position);
            if (frustum.test_box(box) == Frustum::OUTSIDE) continue;
            // Without a pass the node cannot be sorted into either list.
            if (entity->get_render_pass() == nullptr) {
                if (!missing_pass_reported_) {
                    missing_pass_reported_ = true;
                    Exceptor(0, "Entity " + entity->get_name() + " has no render pass and is not drawn",
                             "OctreeSceneManager::find_visible_objects", __FILE__, __LINE__, true);
                }
                continue;
            }
            if (entity->get_mesh() != nullptr) entity->get_mesh()->set_frame_time(frame_time_);
            render_queue_.add(node);
            node->set_queued(frame_);
        }
    }
}

void OctreeSceneManager::cull(Camera* camera) {
    // Skips 0 when the counter wraps, so cull does not stamp a node with 0.
    if (++frame_ == 0) frame_ = 1;
    render_queue_.clear();
    const Frustum& frustum = camera->get_frustum();
    visible_cell_count_ = 0;
    if (refit_) {
        // Must run before the cells are tested, because that test reads the fitted boxes.
        refit_cells();
        refit_ = false;
    }
    find_visible_cells(frustum);
    find_visible_objects(frustum);
}

void OctreeSceneManager::draw_entry(Renderable* node) {
    Matrix4 world;
    node->get_world_transform(world);
    RenderParaQueue& parameters = RenderParaQueue::get_shared();
    const bool pass_skins = current_pass_ != nullptr && current_pass_->vertex_shader != 0;
    parameters.set_skinning(pass_skins ? 1 : 0);
    node->fill_render_parameters(parameters);
    for (uint32_t i = 0; i < parameters.get_count(); ++i) {
        RenderParameter& parameter = parameters.get(i);
        // A sub-mesh whose bones exceed the shader's palette skins itself on the CPU and clears
        // the flag: it is drawn by the fixed pipeline, with the shader off for its draw.
        const bool skinning =
            pass_skins && parameter.skinned_in_shader != 0 && d3d9_render_system_ != nullptr;
        // Set for each parameter and not once per node, since a piece skinned on the CPU may be
        // followed by one that needs the shader again.
        if (pass_skins && d3d9_render_system_ != nullptr) d3d9_render_system_->enable_vertex_shader(skinning);
        if (skinning) {
            Matrix4 view_projection;
            current_camera_->get_view_projection_matrix(view_projection);
            // The world matrix is folded into the view-projection, as this branch does not set it
            // separately.
            Matrix4::multiply(view_projection, world, view_projection);
            d3d9_render_system_->set_view_projection(view_projection);
            d3d9_render_system_->set_influence_count(static_cast<int32_t>(parameter.influence_count));
            d3d9_render_system_->set_world_matrix_array(parameter.bone_matrices, parameter.bone_matrix_count);
        } else if (parameter.own_matrix_flag) {
            Matrix4 combined;
            Matrix4::multiply(combined, parameter.own_matrix, world);
            render_system_->set_world_matrix(combined);
        } else {
            render_system_->set_world_matrix(world);
        }
        render_system_->render(&parameter);
    }
    // The queue is shared, so entries left in it would be drawn again with the next node.
    parameters.clear();
}

// Opaque entries go first so that blended ones mix with what is already in the frame. The previous
// pass carries over from one list to the other, and starts null so that the first entry sets its
// pass.
void OctreeSceneManager::draw_queue() {
    render_queue_.sort(*current_camera_);
    const RenderPass* previous = nullptr;
    auto draw_list = [&](const RenderQueueEntry* entries, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            if (entries[i].pass != previous) set_render_pass(entries[i].pass);
            previous = entries[i].pass;
            draw_entry(entries[i].node);
        }
    };
    draw_list(render_queue_.get_opaque_list(), render_queue_.get_opaque_count());
    draw_list(render_queue_.get_blended_list(), render_queue_.get_blended_count());
}

// The camera must not be null. Without a render system the nodes are still updated and culled and
// the overlay queue is still handled; only the drawing of the scene is left out.
int32_t OctreeSceneManager::render(Camera* camera, Viewport* viewport) {
    current_camera_ = camera;
    update_nodes();
    set_viewport(viewport);
    cull(camera);
    if (!render_system_) {
        draw_overlay_queue();
        return 1;
    }
    render_system_->set_polygon_mode(camera->get_polygon_mode());
    if (render_callback_) render_callback_();
    render_system_->begin_render();
    Matrix4 matrix;
    camera->get_view_matrix(matrix);
    render_system_->set_view_matrix(matrix);
    camera->get_projection_matrix(matrix);
    render_system_->set_projection_matrix(matrix);
    draw_queue();
    // The blur comes before the overlays, so it does not cover them.
    if (screen_blur_) render_system_->draw_screen_blur(screen_blur_colour_);
    draw_overlay_queue();
    render_system_->end_render();
    return 1;
}

}  // namespace v3d
