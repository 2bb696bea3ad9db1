/*
 * Holds what a scene needs besides its tree and cameras: it owns the entities in a map by name,
 * turns a render pass into render system state, and collects overlays and texts for drawing. The
 * create functions all check the name and the mesh before add_entity stores the result; the
 * destroy functions take an entity out of the node tree before deleting it. Fog is only stored
 * until set_render_pass sends it. Overlays and texts are queued by value between two calls of
 * draw_overlay_queue, which draws both and resets the counters that both queue functions advance.
 */
#include "v3d/scene/scene_manager.h"

#include <algorithm>
#include <cwchar>

#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/d3d9/render_system_capability.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"

namespace v3d {

// The tree is not walked here: get_root_node belongs to the derived scene, which is already
// destroyed when this destructor runs.
SceneManager::~SceneManager() {
    for (auto& [name, entity] : entities_) delete entity;
}

// Both pointers change together. The cast gives null for null or for another kind of render
// system, and set_render_pass then leaves out the shader switch.
void SceneManager::set_render_system(RenderSystem* render_system) {
    render_system_ = render_system;
    d3d9_render_system_ = dynamic_cast<D3D9RenderSystem*>(render_system);
}

Entity* SceneManager::get_entity(const std::string& name) {
    auto it = entities_.find(name);
    return it == entities_.end() ? nullptr : it->second;
}

bool SceneManager::check_name_free(const std::string& name, const char* function) {
    if (entities_.count(name) == 0) return true;
    Exceptor(0, "Can not create many entities with same name[" + name + "]", function, __FILE__, __LINE__,
             true);
    return false;
}

// The name must be free and the mesh not null, as the callers check: storing over a taken name
// would lose the only owning pointer to the earlier entity.
Entity* SceneManager::add_entity(const std::string& name, Mesh* mesh) {
    AxisBox scratch;
    mesh->get_bounding_box(scratch, true, nullptr);
    auto* entity = new Entity(name, mesh, this);
    entities_[name] = entity;
    entity->set_skeleton(mesh->get_skeleton());
    return entity;
}

Entity* SceneManager::create_entity(const std::string& name, const std::string& path) {
    if (!check_name_free(name, "SceneManager::create_entity")) return nullptr;
    MeshManager* meshes = MeshManager::get_singleton();
    // Without a mesh manager the mesh stays null and takes the same failure path as a load that
    // fails.
    Mesh* mesh = meshes != nullptr ? meshes->load_mesh(path, path, 0, 0) : nullptr;
    if (mesh == nullptr) {
        Exceptor(0, "Create mesh object failed with name " + name + ".", "SceneManager::create_entity",
                 __FILE__, __LINE__, true);
        return nullptr;
    }
    return add_entity(name, mesh);
}

Entity* SceneManager::create_entity_from_memory(const std::string& name, const void* data, uint32_t size) {
    if (!check_name_free(name, "SceneManager::create_entity")) return nullptr;
    MeshManager* meshes = MeshManager::get_singleton();
    // There is no path here, so the mesh goes by the entity's name.
    Mesh* mesh = meshes != nullptr ? meshes->load_mesh_from_memory(name, data, size, 0, 0) : nullptr;
    if (mesh == nullptr) {
        Exceptor(0, "Create mesh object failed with name " + name + ".", "SceneManager::create_entity",
                 __FILE__, __LINE__, true);
        return nullptr;
    }
    return add_entity(name, mesh);
}

Entity* SceneManager::create_entity_from_mesh(const std::string& name, Mesh* mesh) {
    if (!check_name_free(name, "SceneManager::create_entity_from_mesh")) return nullptr;
    if (mesh == nullptr) {
        Exceptor(0, "No mesh for the entity " + name, "SceneManager::create_entity_from_mesh", __FILE__,
                 __LINE__, true);
        return nullptr;
    }
    return add_entity(name, mesh);
}

// Visits the node, then its children recursively. Comparing the pointer as well as the name spares
// a different object attached under the same name. The entity must still be alive, because its
// name is read at every node.
void SceneManager::detach_from_tree(OctreeSceneNode* node, const Entity* entity) {
    auto& attached = node->get_attached_objects();
    auto it = attached.find(entity->get_name());
    if (it != attached.end() && it->second == entity) node->detach_object(entity->get_name());
    for (auto& [name, child] : node->get_children()) detach_from_tree(child, entity);
}

bool SceneManager::destroy_entity(const std::string& name) {
    auto it = entities_.find(name);
    if (it == entities_.end()) return false;
    // Nodes do not own their entities and would otherwise keep drawing a deleted one.
    if (OctreeSceneNode* root = get_root_node()) detach_from_tree(root, it->second);
    // The delete goes through the iterator, so it has to come before the erase that invalidates
    // it.
    delete it->second;
    entities_.erase(it);
    return true;
}

void SceneManager::destroy_all_entities() {
    OctreeSceneNode* root = get_root_node();
    for (auto& [name, entity] : entities_) {
        if (root != nullptr) detach_from_tree(root, entity);
        delete entity;
    }
    // Emptied after the loop, since erasing inside it would invalidate the iteration.
    entities_.clear();
}

// Null leaves the current pass as it was. Without a render system no state is sent, but the pass
// is still recorded and the answer is 0.
int32_t SceneManager::set_render_pass(RenderPass* pass) {
    if (pass == nullptr) return -1;
    if (render_system_ != nullptr) {
        render_system_->set_scene_blending(pass->source_blend, pass->destination_blend);
        const Color& colour = pass->blend_colour;
        render_system_->set_blend_factor(colour.a, colour.r, colour.g, colour.b);
        // Read from this scene's render system each time: a limit cached for the program's
        // lifetime would outlive the device it came from.
        const uint32_t limit = render_system_->get_capabilities()->get_max_simultaneous_textures();
        // States beyond the device's limit are ignored: with 10 states and a limit of 8, units 0
        // to 7 are set; with 3 states, units 0 to 2 are set and 3 to 7 are switched off below.
        const uint32_t used = std::min(static_cast<uint32_t>(pass->texture_states.size()), limit);
        for (uint32_t unit = 0; unit < used; ++unit) {
            TextureState* state = pass->texture_states[unit];
            if (state != nullptr) {
                render_system_->set_texture_unit_state(unit, state);
                continue;
            }
            // Reported once per scene manager, as this can recur with every pass; the unit is
            // disabled each time regardless.
            if (!null_texture_state_reported_) {
                null_texture_state_reported_ = true;
                Exceptor(0, "Can not specify texture state setting!", "SimpleSceneManager::set_render_pass",
                         __FILE__, __LINE__, true);
            }
            render_system_->disable_texture_unit(unit);
        }
        // Units this pass does not use would otherwise keep the textures of the pass before it.
        for (uint32_t unit = used; unit < limit; ++unit) render_system_->disable_texture_unit(unit);
        render_system_->set_zbuffer_enabled(pass->depth_test != 0);
        render_system_->set_zwrite_enalbed(pass->depth_write != 0);
        render_system_->set_zcompare_func(pass->depth_function);
        render_system_->set_culling_mode(pass->culling_mode);
        render_system_->set_alpha_test(pass->alpha_function, pass->alpha_reference);
        // Fog comes from the scene, not the pass, so a change made by set_fog shows from the next
        // pass applied.
        render_system_->set_fog(fog_mode_, fog_colour_, fog_density_, fog_start_, fog_end_);
        if (d3d9_render_system_ != nullptr)
            d3d9_render_system_->enable_vertex_shader(pass->vertex_shader != 0);
    }
    current_pass_ = pass;
    return 0;
}

void SceneManager::set_ambient_light(float r, float g, float b) {
    ambient_light_ = Color(r, g, b);
    if (render_system_) render_system_->set_ambient_light(r, g, b);
}

void SceneManager::set_fog(int32_t mode, const Color& colour, float density, float start, float end) {
    fog_mode_ = mode;
    fog_colour_ = colour;
    fog_density_ = density;
    fog_start_ = start;
    fog_end_ = end;
}

int32_t SceneManager::queue_overlay(Overlay* overlay) {
    if (overlay == nullptr) return -1;
    if (!overlay->is_visible()) return 2;
    // The vector's size is its number of usable slots and overlay_count_ the number in use, so it
    // grows only when all are taken. The reference below is taken afterwards because growing may
    // move the entries.
    if (overlay_count_ == overlay_queue_.size()) overlay_queue_.emplace_back();
    OverlayEntry& entry = overlay_queue_[overlay_count_++];
    entry.texture = overlay->get_texture();
    const Rect& source = overlay->get_source_rect();
    entry.source_left = source.left;
    entry.source_top = source.top;
    entry.source_right = source.right;
    entry.source_bottom = source.bottom;
    entry.colour = overlay->get_colour().argb;
    entry.centre_x = overlay->get_rotation_centre().x;
    entry.centre_y = overlay->get_rotation_centre().y;
    entry.scale_x = overlay->get_scale().x;
    entry.scale_y = overlay->get_scale().y;
    entry.rotation = overlay->get_rotation();
    entry.position_x = overlay->get_position().x;
    entry.position_y = overlay->get_position().y;
    const Rect* clip = overlay->get_clip_rect();
    // Slots are reused between frames, so an overlay without a clip rectangle writes these values
    // over whatever clip the slot held before.
    const Rect unclipped(-1, 0, 0, 0);
    entry.clip_left = (clip != nullptr ? *clip : unclipped).left;
    entry.clip_top = (clip != nullptr ? *clip : unclipped).top;
    entry.clip_right = (clip != nullptr ? *clip : unclipped).right;
    entry.clip_bottom = (clip != nullptr ? *clip : unclipped).bottom;
    return 1;
}

int32_t SceneManager::queue_text(const wchar_t* text, const Rect& rect, uint32_t format, uint32_t colour,
                                 ID3DXFont* font) {
    const size_t length = text != nullptr ? std::wcslen(text) : 0;
    // The terminator counts too, and the pool never fills to its last character: from an empty
    // pool the longest text accepted has 8190 characters, as 8190 + 1 is below 8192.
    if (length == 0 || text_pool_used_ + length + 1 >= kTextPoolSize) return -1;
    if (text_count_ == kTextQueueSize) {
        if (!text_queue_full_reported_) {
            text_queue_full_reported_ = true;
            Exceptor(0, "More than 512 texts queued in one frame; the rest are not drawn.",
                     "SceneManager::queue_text", __FILE__, __LINE__, false);
        }
        return -1;
    }
    // The pool is a fixed array that never moves, so this pointer stays good until
    // draw_overlay_queue resets the pool and later texts overwrite it.
    wchar_t* copy = text_pool_.data() + text_pool_used_;
    std::wmemcpy(copy, text, length + 1);
    text_pool_used_ += length + 1;
    TextEntry& entry = text_queue_[text_count_];
    entry.text = copy;
    entry.rect = rect;
    entry.format = format;
    entry.colour = colour;
    entry.length = static_cast<uint32_t>(length);
    entry.font = font;
    return static_cast<int32_t>(text_count_++);
}

void SceneManager::draw_overlay_queue() {
    if (render_system_ != nullptr) {
        for (uint32_t i = 0; i < overlay_count_; ++i) render_system_->draw_overlay(overlay_queue_[i]);
        for (uint32_t i = 0; i < text_count_; ++i) render_system_->draw_text(text_queue_[i]);
    }
    // Reset even when nothing could be drawn, or the queues would keep filling without a render
    // system. Only the counters change; the overlay storage is kept for reuse.
    overlay_count_ = 0;
    text_count_ = 0;
    text_pool_used_ = 0;
}

}  // namespace v3d
