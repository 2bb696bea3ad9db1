// Two-dimensional drawing through the one sprite: the overlay batches and the screen passes
// (the scaled presentation of off-size rendering and the screen blur).
#include <cmath>

#include "platform/d3dx9/font.h"
#include "platform/d3dx9/texture_helpers.h"
#include "v3d/core/exceptor.h"
#include "v3d/core/render_target.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "v3d/d3d9/overlay_entry.h"
#include "v3d/d3d9/text_entry.h"
#include "v3d/d3d9/texture.h"

namespace v3d {

namespace {

// Side length in pixels of the square texture that the screen is shrunk into for the blur.
constexpr UINT kBlurSize = 256;

// Scaling, then rotation about the origin, then translation, for row vectors.
D3DXMATRIX Transformation2D(float scale_x, float scale_y, float rotation, float x, float y) {
    float c = std::cos(rotation);
    float s = std::sin(rotation);
    D3DXMATRIX matrix{};
    matrix.m[0][0] = scale_x * c;
    matrix.m[0][1] = scale_x * s;
    // With row vectors x' = x*m00 + y*m10 + m30, so the minus sign belongs here and not in m01.
    // For scale_x 2 and a quarter turn, the point (3, 0) becomes (0, 6) before the translation is
    // added.
    matrix.m[1][0] = -scale_y * s;
    matrix.m[1][1] = scale_y * c;
    matrix.m[2][2] = 1.0f;
    matrix.m[3][0] = x;
    matrix.m[3][1] = y;
    matrix.m[3][3] = 1.0f;
    return matrix;
}

}  // namespace

// Opens a sprite batch unless one is open already, so each drawing method can call it first. It
// also answers 1 when the sprite or device is missing; a failing HRESULT comes back only when
// Begin fails.
int32_t D3D9RenderSystem::render_overlay() {
    if (batch_open_ || sprite_ == nullptr || device_ == nullptr) {
        return 1;
    }
    // The drawing methods here never clear this flag, so later batches skip the whole set-up. The
    // capture has to come before the writes below, or the block would record the overlay states
    // instead of those in force before them.
    if (!state_captured_) {
        state_captured_ = true;
        if (state_block_ != nullptr) {
            state_block_->Capture();
        }
        set_render_state(D3DRS_ALPHABLENDENABLE, TRUE);
        set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        set_render_state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        set_render_state(D3DRS_ALPHATESTENABLE, FALSE);
        set_render_state(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        set_render_state(D3DRS_FOGENABLE, FALSE);
        set_render_state(D3DRS_ZWRITEENABLE, FALSE);
        set_render_state(D3DRS_FILLMODE, D3DFILL_SOLID);
        set_render_state(D3DRS_CULLMODE, D3DCULL_CCW);
        set_render_state(D3DRS_ZENABLE, D3DZB_FALSE);
        set_texture_stage_state(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        set_texture_stage_state(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
        set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        set_texture_stage_state(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        set_texture_stage_state(0, D3DTSS_RESULTARG, D3DTA_CURRENT);
        // Only stage 0 may contribute to an overlay; stages 1 to 7 could still hold texture
        // blending left by scene drawing.
        for (DWORD stage = 1; stage < kTextureUnits; ++stage) {
            set_texture_stage_state(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            set_texture_stage_state(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        }
    }
    HRESULT hr = sprite_->Begin(0);
    // These follow Begin because Begin sets sampler filters of its own. Point filtering keeps
    // unscaled overlays sharp; passes that stretch an image switch to linear after this method
    // returns.
    device_->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 1);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    if (FAILED(hr)) {
        Exceptor(hr, "m_sprite->Begin( D3DXSPRITE_DONOTMODIFY_RENDERSTATE ) failed!",
                 "D3D9RenderSystem::render_overlay", __FILE__, __LINE__, true);
        return hr;
    }
    // Set only after a successful Begin, so end_overlay does not call End on a sprite that was
    // never begun.
    batch_open_ = true;
    return 1;
}

// End is what draws the sprites still queued, using the device states in force at that moment.
// States that queued sprites depend on must therefore change only after this call. Without an open
// batch it does nothing.
int32_t D3D9RenderSystem::end_overlay() {
    if (batch_open_) {
        sprite_->End();
        batch_open_ = false;
    }
    return 1;
}

// Queues one overlay, joining the open batch while texture and clipping stay the same and starting
// a new one when either differs. Answers -1 for a skipped overlay, otherwise the HRESULT of the
// sprite's Draw.
int32_t D3D9RenderSystem::draw_overlay(const OverlayEntry& entry) {
    last_result_ = 0;
    // An overlay whose texture was never found has nothing to show: it is skipped and leaves
    // the batch as it was.
    if (entry.texture == nullptr || entry.texture->get_d3d_texture() == nullptr || sprite_ == nullptr ||
        device_ == nullptr) {
        return -1;
    }
    // A left edge of -1 marks an overlay without clipping; the other three edges are then ignored
    // by the comparison below.
    bool wants_clip = entry.clip_left != -1;
    bool scissor_changed = false;
    if (first_overlay_) {
        first_overlay_ = false;
    } else {
        scissor_changed =
            wants_clip != scissor_enabled_ ||
            (wants_clip && (entry.clip_left != scissor_left_ || entry.clip_top != scissor_top_ ||
                            entry.clip_right != scissor_right_ || entry.clip_bottom != scissor_bottom_));
        // Queued sprites must be drawn under the old scissor rectangle. If the last overlay was
        // clipped at left 10 and this one at left 20, the batch ends here even though the texture
        // is the same.
        if (scissor_changed || entry.texture != last_overlay_texture_) {
            end_overlay();
        }
    }
    // Remembered for the next overlay's comparison, so these may be overwritten only after the
    // test above.
    scissor_left_ = entry.clip_left;
    scissor_top_ = entry.clip_top;
    scissor_right_ = entry.clip_right;
    scissor_bottom_ = entry.clip_bottom;
    last_overlay_texture_ = entry.texture;
    scissor_enabled_ = wants_clip;

    render_overlay();
    if (scissor_changed) {
        if (wants_clip) {
            RECT rect{scissor_left_, scissor_top_, scissor_right_, scissor_bottom_};
            device_->SetScissorRect(&rect);
            set_render_state(D3DRS_SCISSORTESTENABLE, TRUE);
        } else {
            set_render_state(D3DRS_SCISSORTESTENABLE, FALSE);
        }
    }
    // The centre lies at the origin of the transform, so scaling and rotation happen around it and
    // it lands on the position. With centre (16, 16), scale 2, no rotation and position (100, 50),
    // the top left corner lands at (68, 18).
    D3DXMATRIX transform =
        Transformation2D(entry.scale_x, entry.scale_y, entry.rotation, entry.position_x, entry.position_y);
    sprite_->SetTransform(&transform);
    RECT source{entry.source_left, entry.source_top, entry.source_right, entry.source_bottom};
    D3DXVECTOR3 centre{entry.centre_x, entry.centre_y, 0.0f};
    last_result_ = sprite_->Draw(entry.texture->get_d3d_texture(), &source, &centre, nullptr, entry.colour);
    return last_result_;
}

// Draws the off-size image over the window's own back buffer, stretched to the window size. It
// does nothing until there is a target window, an off-size texture and a sprite.
void D3D9RenderSystem::present_scaled() {
    if (screen_pass_window_ == nullptr && viewport_ != nullptr) {
        screen_pass_window_ = viewport_->get_target();
    }
    if (screen_pass_window_ == nullptr || off_size_texture_ == nullptr || sprite_ == nullptr) {
        return;
    }
    IDirect3DSurface9* back_buffer = nullptr;
    IDirect3DSurface9* depth = nullptr;
    screen_pass_window_->get_custom_attribute("DDBACKBUFFER", &back_buffer);
    screen_pass_window_->get_custom_attribute("D3DZBUFFER", &depth);
    // The window's surfaces must be bound before the sprite draws, since the off-size texture
    // cannot be drawn into and read from at once.
    device_->SetRenderTarget(0, back_buffer);
    device_->SetDepthStencilSurface(depth);
    render_overlay();
    // Must come after render_overlay, which sets point filtering, and before end_overlay, which
    // does the drawing.
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    set_render_state(D3DRS_ALPHABLENDENABLE, FALSE);
    // An image of 1024 by 768 pixels exactly fills the window: a 1280 by 960 window gives a factor
    // of 1.25 both ways.
    D3DXMATRIX transform = Transformation2D(static_cast<float>(window_width_) / 1024.0f,
                                            static_cast<float>(window_height_) / 768.0f, 0.0f, 0.0f, 0.0f);
    sprite_->SetTransform(&transform);
    sprite_->Draw(off_size_texture_, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    end_overlay();
}

// Queues text through the same sprite as the overlays, so both keep their drawing order. Text
// after an unclipped overlay joins the batch that is open.
int32_t D3D9RenderSystem::draw_text(const TextEntry& entry) {
    last_result_ = 0;
    if (entry.font == nullptr || entry.text == nullptr || sprite_ == nullptr || device_ == nullptr) {
        return -1;
    }
    // Texts are not clipped: a clipping batch before them ends, and the next overlay starts a
    // batch of its own whatever its texture.
    if (first_overlay_) {
        first_overlay_ = false;
    } else if (scissor_enabled_) {
        end_overlay();
        set_render_state(D3DRS_SCISSORTESTENABLE, FALSE);
    }
    scissor_enabled_ = false;
    last_overlay_texture_ = nullptr;
    render_overlay();
    // The sprite keeps its last transform, so without this the text would be scaled and moved like
    // the overlay before it.
    D3DXMATRIX identity = Transformation2D(1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    sprite_->SetTransform(&identity);
    RECT rect{entry.rect.left, entry.rect.top, entry.rect.right, entry.rect.bottom};
    // DrawTextW answers the height of the text, or zero on failure, so this result is not an
    // HRESULT and must not be tested with FAILED.
    return entry.font->DrawTextW(sprite_, entry.text, static_cast<INT>(entry.length), &rect, entry.format,
                                 entry.colour);
}

// Shrinks the current render target into a small texture and draws that back over the whole
// target; the detail lost on the way down and the linear filter on the way up give the blur.
void D3D9RenderSystem::draw_screen_blur(uint32_t colour) {
    if (device_ == nullptr || sprite_ == nullptr) {
        return;
    }
    // Made at first use and kept; a failed creation is tried again on the next call. StretchRect
    // needs a render-target texture as destination, and a default-pool texture must be released
    // before the device is reset.
    if (blur_texture_ == nullptr &&
        FAILED(D3DXCreateTexture(device_, kBlurSize, kBlurSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                 D3DPOOL_DEFAULT, &blur_texture_))) {
        blur_texture_ = nullptr;
        return;
    }
    // What is being drawn into is blurred: the off-size image while off-size rendering is on,
    // the back buffer otherwise.
    IDirect3DSurface9* current = nullptr;
    D3DSURFACE_DESC desc{};
    // GetRenderTarget adds a reference to the surface, so each path after its success has to
    // release it.
    if (FAILED(device_->GetRenderTarget(0, &current))) {
        return;
    }
    if (FAILED(current->GetDesc(&desc))) {
        current->Release();
        return;
    }
    IDirect3DSurface9* blur_surface = nullptr;
    if (SUCCEEDED(blur_texture_->GetSurfaceLevel(0, &blur_surface))) {
        device_->StretchRect(current, nullptr, blur_surface, nullptr, D3DTEXF_LINEAR);
        blur_surface->Release();
    }
    current->Release();
    render_overlay();
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // Sized from the target, not the window: a 1024 by 768 target gives factors of 4 and 3, which
    // bring the 256-pixel square back to full size.
    D3DXMATRIX transform = Transformation2D(static_cast<float>(desc.Width) / kBlurSize,
                                            static_cast<float>(desc.Height) / kBlurSize, 0.0f, 0.0f, 0.0f);
    sprite_->SetTransform(&transform);
    sprite_->Draw(blur_texture_, nullptr, nullptr, nullptr, colour);
    end_overlay();
}

}  // namespace v3d
