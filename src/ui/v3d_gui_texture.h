/*
 * Ties a GUI texture to an engine texture through a bare pointer: SetEngineTexture stores it,
 * blits go through it, and Reset or RemoveEngineTexture clears it.
 */
#pragma once
#include <cstdint>

#include "ui/gui_texture.h"

namespace v3d {
class Texture;
}

namespace UI {

// A GUI texture on an engine texture of the texture manager.
class V3DGUITexture : public GUITexture {
public:
    V3DGUITexture() : GUITexture(ResourceTexture) {}

    void SetClipRect(const GUIRect&) override {}
    void Reset() override;
    int32_t BlitFromMemory(const uint32_t* pixels, int32_t x, int32_t y, int32_t width,
                           int32_t height) override;
    bool HasEngineTexture() const override { return engineTexture_ != nullptr; }
    void RemoveEngineTexture() override;

    // Overwrites the earlier pointer without removing its texture from the manager; null is
    // accepted and reads as having no texture.
    void SetEngineTexture(v3d::Texture* texture) { engineTexture_ = texture; }
    v3d::Texture* GetEngineTexture() const { return engineTexture_; }

private:
    v3d::Texture* engineTexture_ = nullptr;
};

}  // namespace UI
