#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "v3d/core/axis_box.h"
#include "v3d/scene/scene_manager.h"

namespace v3d {

struct Frustum;
class OctreeSpacePartition;

// The scene manager the engine root creates. Its root node's children are placed in a grid of
// cells over the ground plane (every cell spans the full height); a render culls cells first,
// then the nodes in the visible cells, queues the survivors and draws them, then the overlays
// and texts.
class OctreeSceneManager : public SceneManager {
public:
    // At most this many cells: the visible-cell list holds this many.
    static constexpr uint32_t kMaxCells = 1024;

    OctreeSceneManager();
    ~OctreeSceneManager() override;

    int32_t render(Camera* camera, Viewport* viewport) override;
    Camera* create_camera(const std::string& name) override;
    Camera* get_camera(const std::string& name) override;
    bool destroy_camera(const std::string& name) override;
    void destroy_all_cameras() override;
    void set_frame_time(float seconds) override { frame_time_ = seconds; }
    // The cells' fitted boxes are made again from their nodes' boxes at the next render.
    void entity_box_changed() override { refit_ = true; }
    OctreeSceneNode* get_root_node() override { return root_; }

    // Replaces the grid with rows by columns cells over the bounds; 1. A shape that would give
    // no cells, more than kMaxCells or cells narrower than one unit is refused with -1 and the
    // old grid stays.
    virtual int32_t build_partitions(const AxisBox& bounds, int32_t rows, int32_t columns);
    // The root's child of that name, or null.
    virtual OctreeSceneNode* get_scene_node(const std::string& name);
    virtual bool has_scene_node(const std::string& name);

    // Stores the viewport and, with a render system set, makes it the device's viewport.
    virtual void set_viewport(Viewport* viewport);
    // Every cell holding nodes whose fitted box is not outside the frustum, in cell order.
    virtual void find_visible_cells(const Frustum& frustum);
    // Queues once each visible node with an entity in a visible cell whose box is not outside.
    virtual void find_visible_objects(const Frustum& frustum);

    // While on, every render covers the scene with a blurred copy of itself in the colour.
    virtual void set_screen_blur(uint8_t on) { screen_blur_ = on; }
    virtual uint8_t is_screen_blur() const { return screen_blur_; }
    virtual void set_screen_blur_colour(uint32_t colour) { screen_blur_colour_ = colour; }

    // The grid index of a world position: row times columns plus column, from the cell sizes
    // truncated to whole units; may be negative or past the last cell.
    int64_t get_cell_index(const Vector3& position) const;
    // Places a moved node in every cell its entity's box touches; a node outside the grid is
    // reported and stays out of every cell.
    void repos_partition(OctreeSceneNode* node);

    uint32_t get_cell_count() const { return cell_count_; }
    const OctreeSpacePartition* get_cell(uint32_t index) const { return cells_[index]; }
    uint32_t get_visible_cell_count() const { return visible_cell_count_; }
    const OctreeSpacePartition* get_visible_cell(uint32_t index) const { return visible_cells_[index]; }
    float get_frame_time() const { return frame_time_; }
    Camera* get_current_camera() const { return current_camera_; }

private:
    void delete_cells();
    // Each cell's fitted box from the boxes of the nodes in it, as they are now.
    void refit_cells();
    // Moved root children are placed again and the animations of the visible ones advance.
    void update_nodes();
    void cull(Camera* camera);
    void draw_queue();
    void draw_entry(Renderable* node);

    std::vector<OctreeSpacePartition*> cells_;
    uint32_t rows_ = 0;
    uint32_t columns_ = 0;
    uint32_t cell_count_ = 0;
    int32_t row_depth_ = 0;
    int32_t column_width_ = 0;
    float row_depth_exact_ = 0.0f;
    float column_width_exact_ = 0.0f;
    AxisBox bounds_;
    std::array<OctreeSpacePartition*, kMaxCells> visible_cells_{};
    uint32_t visible_cell_count_ = 0;
    OctreeSceneNode* root_;
    std::map<std::string, Camera*> cameras_;
    Camera* current_camera_ = nullptr;
    float frame_time_ = 0.0f;
    uint8_t screen_blur_ = 0;
    uint32_t screen_blur_colour_ = 0x5FFFFFFF;
    bool missing_pass_reported_ = false;
    // Numbers the renders, so that a node's queued mark needs no clearing.
    uint32_t frame_ = 0;
    std::vector<OctreeSceneNode*> moved_buffer_;
    bool refit_ = false;
};

}  // namespace v3d
