/*
 * Implements a 2D overlay that does not draw by itself: render() and the text path queue their
 * work with the owning scene manager. Setting a texture also resets the source rectangle, and a
 * render-target texture can be cleared at once on the device. Text is measured with the GDI font
 * of the pair and queued for drawing with its D3DX font.
 */
#include "v3d/d3d9/d3d9_overlay.h"

#include "platform/d3dx9/font.h"
#include "platform/d3dx9/gdi_font.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_texture.h"
#include "v3d/scene/scene_manager.h"

namespace v3d {

D3D9Overlay::D3D9Overlay(const std::string& name, SceneManager* owner, IDirect3DDevice9* device)
    : Overlay(name, owner), device_(device) {}

int32_t D3D9Overlay::render() { return owner_ != nullptr ? owner_->queue_overlay(this) : -1; }

bool D3D9Overlay::set_texture(Texture* texture) {
    // Font overlays refuse a texture and keep their state unchanged.
    if (is_font_overlay()) return false;
    texture_ = texture;
    if (texture_ != nullptr) {
        // The whole texture becomes the source: 256 by 128 gives the rectangle 0, 0, 256, 128. A
        // null texture leaves the earlier rectangle in place.
        set_source_rect(0, 0, static_cast<int32_t>(texture_->get_width()),
                        static_cast<int32_t>(texture_->get_height()));
    }
    return true;
}

// Null is accepted and removes the target. Any other overlay needs a texture created as a render
// target, and on -1 the earlier target stays.
int32_t D3D9Overlay::set_render_target(Overlay* overlay) {
    if (overlay != nullptr && (overlay->get_texture() == nullptr ||
                               overlay->get_texture()->get_usage() != kTextureUsageRenderTarget))
        return -1;
    render_target_ = overlay;
    return 1;
}

void D3D9Overlay::set_clear(uint8_t value, int32_t now) {
    if (now == 0) {
        clear_ = value;
        return;
    }
    if (device_ == nullptr || texture_ == nullptr || texture_->get_usage() != kTextureUsageRenderTarget ||
        texture_->get_d3d_texture() == nullptr)
        return;
    IDirect3DSurface9* previous = nullptr;
    IDirect3DSurface9* surface = nullptr;
    // GetRenderTarget and GetSurfaceLevel each add a reference, so both surfaces are released
    // below; a reference left behind would make a later device reset fail.
    device_->GetRenderTarget(0, &previous);
    if (SUCCEEDED(texture_->get_d3d_texture()->GetSurfaceLevel(0, &surface))) {
        device_->SetRenderTarget(0, surface);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device_->SetRenderTarget(0, previous);
        surface->Release();
    }
    if (previous != nullptr) previous->Release();
}

int32_t D3D9Overlay::draw_unicode(const wchar_t* text, Rect* rect, uint32_t format) {
    // The format flag selects between two jobs. Without DT_CALCRECT the text is queued first and
    // then the overlay, and a failure to queue gives 0.
    if (!(format & DT_CALCRECT)) {
        if (owner_ == nullptr || text == nullptr || rect == nullptr) return 0;
        const int32_t queued = owner_->queue_text(text, *rect, format, colour_.argb,
                                                  font_ != nullptr ? font_->d3dx_font : nullptr);
        return queued < 0 ? 0 : render();
    }
    // Only the flags that change the layout are passed on, and word breaking wins when both are
    // set.
    uint32_t measuring = DT_CALCRECT;
    if (format & DT_WORDBREAK) {
        measuring |= DT_WORDBREAK;
    } else if (format & DT_SINGLELINE) {
        measuring |= DT_SINGLELINE;
    }
    if (font_ == nullptr || font_->gdi_font == nullptr) {
        Exceptor(0, "Font object is invalidated!", "D3D9Overlay::draw_unicode", __FILE__, __LINE__, true);
        return -1;
    }
    if (text == nullptr || rect == nullptr) return -1;
    HDC dc = GetDC(nullptr);
    HFONT previous = SelectObject(dc, font_->gdi_font);
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text, -1, &measured, measuring);
    // The old font must be back in the device context before it is released, because a GDI font
    // should not stay selected in a context that is handed back.
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    *rect = Rect(measured.left, measured.top, measured.right, measured.bottom);
    return 1;
}

}  // namespace v3d
