#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/font_description.h"
#include "v3d/d3d9/overlay.h"

namespace v3d {

// An overlay on the Direct3D 9 device.
class D3D9Overlay : public Overlay {
public:
    D3D9Overlay(const std::string& name, SceneManager* owner, IDirect3DDevice9* device);

    int32_t render() override;
    int32_t draw_unicode(const wchar_t* text, Rect* rect, uint32_t format) override;
    void set_state_flag(int32_t value) override { state_flag_ = static_cast<uint8_t>(value); }
    uint8_t get_state_flag() const override { return state_flag_; }
    void set_state_1(int32_t value) override { state_codes_[0] = value; }
    void set_state_2(int32_t value) override { state_codes_[1] = value; }
    void set_state_3(int32_t value) override { state_codes_[2] = value; }
    void set_state_4(int32_t value) override { state_codes_[3] = value; }
    bool set_texture(Texture* texture) override;
    Texture* get_texture() const override { return texture_; }
    int32_t set_render_target(Overlay* overlay) override;
    Overlay* get_render_target() const override { return render_target_; }
    // Clears the texture now when it is a render target; other textures are left alone.
    void set_clear(uint8_t value, int32_t now) override;

    // The font the overlay's texts are measured and drawn with (a font cache entry); null for none.
    void set_font(const FontPair* font) { font_ = font; }
    const FontPair* get_font() const { return font_; }

private:
    Texture* texture_ = nullptr;
    Overlay* render_target_ = nullptr;
    const FontPair* font_ = nullptr;
    uint8_t state_flag_ = 1;
    int32_t state_codes_[4] = {4, 5, 1, 0};
    IDirect3DDevice9* device_;
};

}  // namespace v3d
