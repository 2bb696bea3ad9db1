/*
 * Connects the GUI to the 3D engine: it makes empty GUI textures, overlays and fonts, then fills
 * them in a second step with the engine objects they stand on. The New calls come first, and the
 * Load and Create calls cast back to the same classes, so they must be given objects made here. A
 * missing engine manager leaves the object with a null engine pointer. Glyph images are kept by
 * key until RemoveImage.
 */
#include "ui/v3d_gui_render_engine.h"

#include "platform/d3d9/device/texture_object.h"
#include "ui/v3d_gui_font.h"
#include "ui/v3d_gui_overlay.h"
#include "ui/v3d_gui_texture.h"
#include "v3d/d3d9/font_description.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/overlay_manager.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"

namespace UI {

namespace {

// A glyph cache texture: 512 x 512, 32-bit pixels with alpha on top, managed.
constexpr int32_t kGlyphTextureSize = 512;
constexpr int32_t kGlyphPixelFormat = 13;

// Lets the GUI write pixels into an engine texture. The texture is borrowed: destroying the image
// does not remove it from the texture manager.
class EngineImage : public GUIEngineImage {
public:
    explicit EngineImage(v3d::Texture* texture) : texture_(texture) {}
    int32_t BlitFromMemory(const uint32_t* pixels, int32_t x, int32_t y, int32_t width,
                           int32_t height) override {
        // Negative sizes are refused because the casts below would turn -1 into 4294967295.
        if (width < 0 || height < 0) return -1;
        return texture_->blt_from(pixels, x, y, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }

private:
    v3d::Texture* texture_;
};

}  // namespace

V3DGUIRenderEngine::V3DGUIRenderEngine(v3d::SceneManager* scene, v3d::TextureManager* textures,
                                       v3d::OverlayManager* overlays)
    : scene_(scene), textures_(textures), overlays_(overlays) {}

V3DGUIRenderEngine::~V3DGUIRenderEngine() = default;

GUITexture* V3DGUIRenderEngine::NewTexture() { return new V3DGUITexture(); }

GUIOverlay* V3DGUIRenderEngine::NewOverlay() { return new V3DGUIOverlay(); }

// The arguments are not used here; face, height and weight reach the engine later, through
// CreateFontOverlay.
GUIFont* V3DGUIRenderEngine::NewFont(const std::string&, int32_t, uint32_t) { return new V3DGUIFont(); }

void V3DGUIRenderEngine::LoadTexture(GUITexture* texture, const std::string& name, const std::string& file) {
    v3d::Texture* loaded = textures_ ? textures_->load_texture(name, file, 0, false) : nullptr;
    // The interface loads its pictures with the windows, mostly while a loading screen shows:
    // uploaded then, they do not weigh on the first frame that draws them (a sheet of 1024 x 1024
    // is 4 MB of fresh driver memory written).
    if (loaded) platform::d3d9::PreloadTexture(loaded->get_d3d_texture());
    // A failed load stores null, replacing any engine texture set before.
    static_cast<V3DGUITexture*>(texture)->SetEngineTexture(loaded);
}

void V3DGUIRenderEngine::CreateOverlay(GUIOverlay* overlay, const std::string& name,
                                       const std::string& textureName) {
    v3d::Overlay* engineOverlay = overlays_ ? overlays_->create_overlay(name, textureName, scene_) : nullptr;
    if (engineOverlay) engineOverlay->set_visible(1);
    static_cast<V3DGUIOverlay*>(overlay)->SetEngineOverlay(engineOverlay);
}

void V3DGUIRenderEngine::CreateFontOverlay(GUIFont* font, const std::string& name, const std::string& face,
                                           int32_t height, int32_t weight) {
    v3d::FontDescription description;
    description.height = height;
    description.weight = weight;
    // Only borrows the caller's string, which outlives the description because both are used up
    // within this call.
    description.face_name = face.c_str();
    static_cast<V3DGUIFont*>(font)->SetEngineOverlay(
        overlays_ ? overlays_->create_font_overlay(name, description, scene_) : nullptr);
}

GUIEngineImage* V3DGUIRenderEngine::CreateImage(const std::string& key) {
    if (!textures_) return nullptr;
    v3d::Texture* texture =
        textures_->create_texture(key, 1, kGlyphTextureSize, kGlyphTextureSize, 32, 0, kGlyphPixelFormat, 0);
    if (!texture) return nullptr;
    // images_ owns the image and the caller gets a plain pointer. Creating the same key again
    // destroys the earlier image, so pointers handed out for it become invalid.
    auto& image = images_[key];
    image = std::make_unique<EngineImage>(texture);
    return image.get();
}

void V3DGUIRenderEngine::RemoveImage(const std::string& key) {
    // erase answers how many entries went, 0 or 1, so the engine texture is removed only for a key
    // that CreateImage had stored.
    if (images_.erase(key) && textures_) textures_->remove_2d_texture(key);
}

}  // namespace UI
