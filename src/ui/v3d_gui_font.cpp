/*
 * Forwards the GUI font's calls to an engine overlay and gets all text sizes from one measuring
 * call on it. The overlay is attached from outside and may be missing, so the calls test for it
 * first. The last Release destroys it and hands the font object back to the render manager.
 */
#include "ui/v3d_gui_font.h"

#include "ui/gui_render_manager.h"
#include "v3d/core/rect.h"
#include "v3d/d3d9/overlay.h"
#include "v3d/d3d9/overlay_manager.h"

namespace UI {

namespace {

// Measures without drawing.
constexpr uint32_t kCalculateRect = 1024;

}  // namespace

void V3DGUIFont::Measure(const wchar_t* text, int32_t& width, int32_t& height) {
    width = height = 0;
    if (!engineOverlay_ || !text) return;
    v3d::Rect rect;
    // Any result but 1 leaves both sizes at 0. Otherwise the size is the difference of the edges:
    // left 10 and right 74 give a width of 64.
    if (engineOverlay_->draw_unicode(text, &rect, kCalculateRect) != 1) return;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

void V3DGUIFont::SetClipRect(const GUIRect& clip) {
    // The clip is remembered even without an overlay; only the engine's part is skipped.
    rect = clip;
    if (!engineOverlay_) return;
    v3d::Rect engineClip(static_cast<int32_t>(clip.left), static_cast<int32_t>(clip.top),
                         static_cast<int32_t>(clip.right), static_cast<int32_t>(clip.bottom));
    engineOverlay_->set_clip_rect(&engineClip);
}

void V3DGUIFont::ClearClipRect() {
    if (engineOverlay_) engineOverlay_->set_clip_rect(nullptr);
}

void V3DGUIFont::Release() {
    --refCount;
    if (refCount != 0 || !engineOverlay_) return;
    if (v3d::OverlayManager* overlays = v3d::OverlayManager::get_singleton())
        overlays->destroy_overlay(engineOverlay_);
    // Cleared before the font is given back, so the object does not carry a pointer to a destroyed
    // overlay.
    engineOverlay_ = nullptr;
    GUIRenderManager* manager = GUIRenderManager::Instance();
    manager->RemoveFont(this);
    manager->GiveBack(this);
}

// Only forgets the overlay; destroying it is left to Release.
void V3DGUIFont::Reset() {
    GUIFont::Reset();
    engineOverlay_ = nullptr;
}

int32_t V3DGUIFont::GetLineHeight(const wchar_t* text) {
    int32_t width = 0;
    int32_t height = 0;
    Measure(text, width, height);
    return height;
}

// The width is ignored, so the height does not account for wrapping at it.
int32_t V3DGUIFont::GetTextHeight(const wchar_t* text, int32_t) { return GetLineHeight(text); }

int32_t V3DGUIFont::GetTextWidth(const wchar_t* text) {
    int32_t width = 0;
    int32_t height = 0;
    Measure(text, width, height);
    return width;
}

void V3DGUIFont::SetColor(float r, float g, float b, float a) {
    if (engineOverlay_) engineOverlay_->set_colour(r, g, b, a);
}

void V3DGUIFont::SetScale(float x, float y) {
    if (engineOverlay_) engineOverlay_->set_scale(x, y);
}

void V3DGUIFont::SetRotation(float angle) {
    if (engineOverlay_) engineOverlay_->set_rotation(angle);
}

void V3DGUIFont::SetRotationCentre(int32_t x, int32_t y) {
    if (engineOverlay_) engineOverlay_->set_rotation_centre(static_cast<float>(x), static_cast<float>(y));
}

float V3DGUIFont::GetRotation() {
    if (engineOverlay_) engineOverlay_->get_rotation();
    return 0.0f;
}

}  // namespace UI
