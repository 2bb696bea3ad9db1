#pragma once
#include "platform/d3d9/d3d9.h"
#include "v3d/d3d9/overlay_manager.h"

namespace v3d {

// The overlay manager on the Direct3D 9 device, with the engine's font cache.
class D3D9OverlayManager : public OverlayManager {
public:
    explicit D3D9OverlayManager(IDirect3DDevice9* device);
    // Releases every cached font, then deletes the overlays.
    ~D3D9OverlayManager() override;

    Overlay* create_overlay(const std::string& name, const std::string& texture_name,
                            SceneManager* owner) override;
    Overlay* create_font_overlay(const std::string& name, const FontDescription& font,
                                 SceneManager* owner) override;
    int32_t destroy_overlay(Overlay* overlay) override;
    int32_t delete_overlay(const std::string& name) override;

    // The cached fonts for the face name, height, italic flag, weight and width (the other
    // fields do not tell fonts apart), made on first use.
    FontPair* get_font(const FontDescription& font);

private:
    IDirect3DDevice9* device_;
};

}  // namespace v3d
