/*
 * Passes the GUI overlay's calls on to an engine overlay, converting rectangles and positions to
 * the number types the engine takes. Every call first tests that an overlay is attached, so an
 * object without one can be used freely and simply shows nothing.
 */
#include "ui/v3d_gui_overlay.h"

#include "ui/gui_texture.h"
#include "v3d/core/rect.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/overlay_manager.h"
#include "v3d/d3d9/texture_manager.h"

namespace UI {

namespace {

// The casts drop any fraction toward zero, so an edge at 10.9 becomes 10.
v3d::Rect ToEngine(const GUIRect& rect) {
    return v3d::Rect(static_cast<int32_t>(rect.left), static_cast<int32_t>(rect.top),
                     static_cast<int32_t>(rect.right), static_cast<int32_t>(rect.bottom));
}

}  // namespace

void V3DGUIOverlay::SetClipRect(const GUIRect& clip) {
    // Stored before the test, so the GUI side knows its clip even when there is no engine overlay
    // to tell.
    rect = clip;
    if (!engineOverlay_) return;
    v3d::Rect engineClip = ToEngine(clip);
    engineOverlay_->set_clip_rect(&engineClip);
}

void V3DGUIOverlay::ClearClipRect() {
    if (engineOverlay_) engineOverlay_->set_clip_rect(nullptr);
}

// Forgets the engine overlay without destroying it; where it should go too, DestroyEngineOverlay
// has to come first, while the pointer is still known.
void V3DGUIOverlay::Reset() {
    GUIOverlay::Reset();
    engineOverlay_ = nullptr;
}

void V3DGUIOverlay::DestroyEngineOverlay() {
    if (engineOverlay_)
        if (v3d::OverlayManager* overlays = v3d::OverlayManager::get_singleton())
            overlays->destroy_overlay(engineOverlay_);
    // Cleared even when the overlay manager no longer exists, so a second call finds nothing to
    // destroy.
    engineOverlay_ = nullptr;
}

void V3DGUIOverlay::SetColor(float r, float g, float b, float a) {
    if (engineOverlay_) engineOverlay_->set_colour(r, g, b, a);
}

void V3DGUIOverlay::Render() {
    if (engineOverlay_) engineOverlay_->render();
}

void V3DGUIOverlay::SetSourceRect(const GUIRect& source) {
    if (!engineOverlay_) return;
    engineOverlay_->set_source_rect(static_cast<int32_t>(source.left), static_cast<int32_t>(source.top),
                                    static_cast<int32_t>(source.right), static_cast<int32_t>(source.bottom));
}

void V3DGUIOverlay::SetPosition(int32_t x, int32_t y) {
    if (engineOverlay_) engineOverlay_->set_position(static_cast<float>(x), static_cast<float>(y));
}

void V3DGUIOverlay::SetScale(float x, float y) {
    if (engineOverlay_) engineOverlay_->set_scale(x, y);
}

void V3DGUIOverlay::SetTexture(GUITexture* texture) {
    // A null texture changes nothing: the overlay keeps the one it had.
    if (!texture || !engineOverlay_) return;
    // The engine's texture is looked up by the GUI texture's name, so it must be registered with
    // the texture manager under that name.
    if (v3d::TextureManager* textures = v3d::TextureManager::get_singleton())
        engineOverlay_->set_texture(textures->get_texture(texture->name));
    textureId = texture->textureId;
}

void V3DGUIOverlay::SetRotation(float angle) {
    if (engineOverlay_) engineOverlay_->set_rotation(angle);
}

void V3DGUIOverlay::SetRotationCentre(int32_t x, int32_t y) {
    if (engineOverlay_) engineOverlay_->set_rotation_centre(static_cast<float>(x), static_cast<float>(y));
}

float V3DGUIOverlay::GetRotation() { return engineOverlay_ ? engineOverlay_->get_rotation() : 0.0f; }

}  // namespace UI
