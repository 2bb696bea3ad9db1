/*
 * Owns the viewports in the map: add_viewport creates them, and replacing, removing or destroying
 * the target deletes them, so pointers handed out end there.
 */
#include "v3d/core/render_target.h"

#include "v3d/core/exceptor.h"
#include "v3d/core/viewport.h"

namespace v3d {

// In a destructor the call runs this class's version, even if a derived class overrides it.
RenderTarget::~RenderTarget() { remove_all_viewports(); }

void RenderTarget::update() {
    // An update must not remove its own viewport from this target, as erasing the current entry
    // invalidates the loop's iterator.
    for (auto& [z_order, viewport] : viewports_) viewport->update();
}

Viewport* RenderTarget::add_viewport(Camera* camera, int32_t left, int32_t top, int32_t width, int32_t height,
                                     int32_t z_order) {
    if (!camera) {
        Exceptor(0, "cam is NULL!", "RenderTarget::add_viewport", __FILE__, __LINE__, true);
        return nullptr;
    }
    auto it = viewports_.find(z_order);
    if (it != viewports_.end()) {
        delete it->second;
        viewports_.erase(it);
    }
    auto* viewport = new Viewport(camera, this, left, top, width, height);
    viewports_[z_order] = viewport;
    return viewport;
}

Viewport* RenderTarget::get_viewport(int32_t z_order) const {
    auto it = viewports_.find(z_order);
    return it == viewports_.end() ? nullptr : it->second;
}

int32_t RenderTarget::remove_viewport(int32_t z_order) {
    auto it = viewports_.find(z_order);
    if (it == viewports_.end()) return -1;
    delete it->second;
    viewports_.erase(it);
    return 1;
}

void RenderTarget::remove_all_viewports() {
    // The pointers dangle until clear() drops them.
    for (auto& [z_order, viewport] : viewports_) delete viewport;
    viewports_.clear();
}

}  // namespace v3d
