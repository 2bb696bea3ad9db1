#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "v3d/core/color.h"
#include "v3d/d3d9/overlay_entry.h"
#include "v3d/d3d9/text_entry.h"
#include "v3d/scene/render_queue.h"

namespace v3d {

class Camera;
class D3D9RenderSystem;
class Entity;
class Mesh;
class OctreeSceneNode;
class Overlay;
class RenderPass;
class RenderSystem;
class Viewport;

// A function the client installs to run inside every render, after culling and before the
// scene begins.
using RenderCallback = void (*)();

// One scene: its entities, its cameras, its node tree, its fog and ambient settings, and what
// it draws when one of its cameras renders into a viewport.
class SceneManager {
public:
    SceneManager() = default;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    // Deletes every entity.
    virtual ~SceneManager();

    // Stores the light and, with a render system set, forwards it there.
    virtual void set_ambient_light(float r, float g, float b);
    // Stored here and applied with every render pass.
    virtual void set_fog(int32_t mode, const Color& colour, float density, float start, float end);
    virtual void set_render_system(RenderSystem* render_system);
    // Draws the scene as seen by the camera into the viewport; answers 1.
    virtual int32_t render(Camera* camera, Viewport* viewport) = 0;
    virtual int32_t set_render_callback(RenderCallback callback) {
        render_callback_ = callback;
        return 1;
    }
    // The existing camera of that name, or a new one.
    virtual Camera* create_camera(const std::string& name) = 0;
    virtual Camera* get_camera(const std::string& name) = 0;
    virtual bool destroy_camera(const std::string& name) = 0;
    virtual void destroy_all_cameras() = 0;
    virtual void set_frame_time(float seconds) = 0;
    // The root of the node tree; null for a scene without one.
    virtual OctreeSceneNode* get_root_node() = 0;

    // An entity's box changed: a scene that keeps what its nodes' boxes cover looks again.
    virtual void entity_box_changed() {}

    // Detaches the entity from every node of the tree, then deletes it; false when there is none.
    virtual bool destroy_entity(const std::string& name);
    virtual void destroy_all_entities();
    virtual Entity* get_entity(const std::string& name);
    // The mesh is loaded through the mesh manager with the path as its name; null, reported,
    // when the name is taken or the mesh cannot be loaded.
    virtual Entity* create_entity(const std::string& name, const std::string& path);
    virtual Entity* create_entity_from_memory(const std::string& name, const void* data, uint32_t size);
    // Null, reported, for a taken name or a null mesh: a second entity under one name would
    // leave the first one unreachable.
    virtual Entity* create_entity_from_mesh(const std::string& name, Mesh* mesh);

    // Copies what drawing the overlay needs into this frame's overlay queue: 1 queued, 2 not
    // visible, -1 for null. Overlays are drawn in the order they were queued.
    virtual int32_t queue_overlay(Overlay* overlay);
    // Copies a text into this frame's text pool and queues it; answers its index, or -1 when the
    // text is empty, the pool would fill up or the queue is full (reported once).
    int32_t queue_text(const wchar_t* text, const Rect& rect, uint32_t format, uint32_t colour,
                       ID3DXFont* font);

    uint32_t get_overlay_count() const { return overlay_count_; }
    const OverlayEntry& get_overlay_entry(uint32_t index) const { return overlay_queue_[index]; }
    uint32_t get_text_count() const { return text_count_; }
    const TextEntry& get_text_entry(uint32_t index) const { return text_queue_[index]; }

    // Applies the pass's blending, texture units, depth, culling, alpha test, this scene's fog
    // and the skinning shader switch; -1 for null, else 0.
    virtual int32_t set_render_pass(RenderPass* pass);
    RenderPass* get_current_pass() const { return current_pass_; }

    RenderSystem* get_render_system() const { return render_system_; }
    RenderQueue& get_render_queue() { return render_queue_; }

    static constexpr uint32_t kOverlayQueueCapacity = 1024;
    static constexpr uint32_t kTextQueueSize = 512;
    static constexpr size_t kTextPoolSize = 8192;
    const Color& get_ambient_light() const { return ambient_light_; }

protected:
    RenderSystem* render_system_ = nullptr;
    Color ambient_light_;
    int32_t fog_mode_ = 0;
    Color fog_colour_;
    float fog_start_ = 0.0f;
    float fog_end_ = 0.0f;
    float fog_density_ = 0.0f;
    Viewport* current_viewport_ = nullptr;
    RenderQueue render_queue_;
    RenderCallback render_callback_ = nullptr;
    // The render system when it is the Direct3D one, which alone has the skinning shader.
    D3D9RenderSystem* d3d9_render_system_ = nullptr;
    RenderPass* current_pass_ = nullptr;

    // Draws the overlay queue, then the queued texts, through the render system, and empties
    // both queues and the text pool for the next frame.
    void draw_overlay_queue();

private:
    static void detach_from_tree(OctreeSceneNode* node, const Entity* entity);
    // False, reported, when the name is taken.
    bool check_name_free(const std::string& name, const char* function);
    // Stores a new entity for the mesh under the name, with the mesh's skeleton and its box.
    Entity* add_entity(const std::string& name, Mesh* mesh);

    std::map<std::string, Entity*> entities_;
    bool null_texture_state_reported_ = false;
    std::vector<OverlayEntry> overlay_queue_ = std::vector<OverlayEntry>(kOverlayQueueCapacity);
    uint32_t overlay_count_ = 0;
    std::array<TextEntry, kTextQueueSize> text_queue_{};
    uint32_t text_count_ = 0;
    std::array<wchar_t, kTextPoolSize> text_pool_{};
    size_t text_pool_used_ = 0;
    bool text_queue_full_reported_ = false;
};

}  // namespace v3d
