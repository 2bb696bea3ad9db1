#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace v3d {

class Camera;
class Viewport;

// Something the engine renders into: an ordered set of viewports keyed by z-order, updated
// in ascending z-order. The render system updates every active target once per frame.
class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    // Deletes every viewport.
    virtual ~RenderTarget();

    virtual const std::string& get_name() const = 0;
    virtual int32_t get_width() const = 0;
    virtual int32_t get_height() const = 0;
    virtual bool destroy() = 0;
    virtual bool is_active() const { return active_ != 0; }
    virtual void set_active(uint8_t active) { active_ = active; }
    // Updates every viewport in ascending z-order.
    virtual void update();
    // Writes the named attribute through out; false for a name the target does not know.
    virtual bool get_custom_attribute(const std::string& name, void* out) = 0;
    // Replaces (and deletes) a viewport of the same z-order; null and an error record for a
    // null camera.
    virtual Viewport* add_viewport(Camera* camera, int32_t left, int32_t top, int32_t width, int32_t height,
                                   int32_t z_order);
    virtual int32_t get_viewport_count() const { return static_cast<int32_t>(viewports_.size()); }
    virtual Viewport* get_viewport(int32_t z_order) const;
    // -1 when no viewport has that z-order, else 1.
    virtual int32_t remove_viewport(int32_t z_order);
    virtual void remove_all_viewports();

protected:
    std::map<int32_t, Viewport*> viewports_;
    uint8_t active_ = 1;
};

}  // namespace v3d
