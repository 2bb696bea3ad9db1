/*
 * Device-independent part of the render system: a name-ordered map of render targets, and texture
 * unit set-up built from the virtual calls that derived classes implement. The map owns a target
 * as far as destroy_render_target deletes it, so a caller must not keep the pointer afterwards.
 */
#include "v3d/d3d9/render_system.h"

#include "v3d/core/matrix4.h"
#include "v3d/core/render_target.h"
#include "v3d/d3d9/texture_state.h"

namespace v3d {

bool RenderSystem::attach_render_target(RenderTarget* target) {
    if (target == nullptr) {
        return false;
    }
    // The key is the name at this moment; a later rename would not move the entry.
    targets_[target->get_name()] = target;
    return true;
}

bool RenderSystem::destroy_render_target(const std::string& name) {
    auto found = targets_.find(name);
    if (found == targets_.end()) {
        return false;
    }
    RenderTarget* target = found->second;
    // The pointer is copied first because erasing invalidates the iterator, and the entry goes
    // before the target so the map never holds a deleted one.
    targets_.erase(found);
    delete target;
    return true;
}

RenderTarget* RenderSystem::get_render_target(const std::string& name) {
    auto found = targets_.find(name);
    return found != targets_.end() ? found->second : nullptr;
}

void RenderSystem::update_render_targets() {
    for (auto& entry : targets_) {
        if (entry.second->is_active()) {
            // An update must not destroy its own target, as that would erase the entry this loop
            // stands on.
            entry.second->update();
        }
    }
}

int32_t RenderSystem::set_texture_unit_state(uint32_t unit, TextureState* state) {
    if (state == nullptr) {
        return -1;
    }
    const std::string* name = state->get_current_texture_name();
    if (name == nullptr) {
        // Applying the rest would switch the colour operation on again for a unit without a
        // texture; the unit stays off.
        disable_texture_unit(unit);
        return 0;
    }
    set_texture(unit, true, *name);
    set_texture_coordset(unit, state->texture_coordinate_set);
    set_texture_filtering(unit, state->min_filter, state->mag_filter, state->mip_filter);
    set_texture_anisotropy(unit, state->max_anisotropy);
    set_texture_blend_mode(unit, state->colour_blend);
    set_texture_blend_mode(unit, state->alpha_blend);
    set_texture_addressing_mode(unit, state->address_u, state->address_v, state->address_w);
    set_texture_matrix(unit, state->get_texture_matrix());
    // The results of the single calls are dropped, so 0 does not prove the device accepted them.
    return 0;
}

int32_t RenderSystem::disable_texture_unit(uint32_t unit) {
    set_texture(unit, false, static_cast<Texture*>(nullptr));
    // Keeps an old texture transformation from carrying over to the unit's next use.
    set_texture_matrix(unit, Matrix4::identity());
    return 0;
}

}  // namespace v3d
