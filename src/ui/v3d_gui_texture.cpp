/*
 * Passes pixel writes and removal on to the engine texture this GUI texture points at, with a null
 * pointer meaning there is none.
 */
#include "ui/v3d_gui_texture.h"

#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"

namespace UI {

void V3DGUITexture::Reset() {
    GUITexture::Reset();
    engineTexture_ = nullptr;
}

int32_t V3DGUITexture::BlitFromMemory(const uint32_t* pixels, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
    // Negative sizes stop here because the cast to unsigned would turn -1 into 4294967295; zero
    // passes through.
    if (!engineTexture_ || width < 0 || height < 0) return -1;
    return engineTexture_->blt_from(pixels, x, y, static_cast<uint32_t>(width),
                                    static_cast<uint32_t>(height));
}

void V3DGUITexture::RemoveEngineTexture() {
    if (v3d::TextureManager* textures = v3d::TextureManager::get_singleton())
        textures->remove_2d_texture(name);
    // Cleared even when there is no manager, so HasEngineTexture answers false afterwards either
    // way.
    engineTexture_ = nullptr;
}

}  // namespace UI
