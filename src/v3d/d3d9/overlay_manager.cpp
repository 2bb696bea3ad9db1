/*
 * Owns the overlays by name, deletes them on destruction and registers the latest manager as the
 * singleton.
 */
#include "v3d/d3d9/overlay_manager.h"

#include "v3d/d3d9/overlay.h"

namespace v3d {

OverlayManager* OverlayManager::singleton_ = nullptr;

OverlayManager::OverlayManager() { singleton_ = this; }

OverlayManager::~OverlayManager() {
    // The map holds dangling pointers until the clear, so nothing may look up overlays in between.
    for (auto& entry : overlays_) delete entry.second;
    overlays_.clear();
    if (singleton_ == this) singleton_ = nullptr;
}

Overlay* OverlayManager::get_overlay(const std::string& name) {
    auto found = overlays_.find(name);
    return found != overlays_.end() ? found->second : nullptr;
}

OverlayManager* OverlayManager::get_singleton() { return singleton_; }

}  // namespace v3d
