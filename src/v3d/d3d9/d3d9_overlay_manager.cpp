/*
 * Creates and destroys named overlays and hands out fonts from a cache that is shared by the whole
 * process. A font is made in two forms at once, a D3DX font for drawing and a GDI font for
 * measuring, and later requests with the same key get the same entry. Overlays hold plain pointers
 * to such entries, so they must not use their font once a manager has been destroyed, which
 * empties the cache.
 */
#include "v3d/d3d9/d3d9_overlay_manager.h"

#include <cstdio>
#include <map>

#include "platform/d3dx9/font.h"
#include "platform/d3dx9/gdi_font.h"
#include "v3d/core/exceptor.h"
#include "v3d/d3d9/d3d9_overlay.h"
#include "v3d/d3d9/texture.h"
#include "v3d/d3d9/texture_manager.h"

namespace v3d {

namespace {

// One font cache for the whole engine.
std::map<std::string, FontPair>& font_cache() {
    // A local static is constructed on first use, so the cache is ready whenever the first font is
    // asked for.
    static std::map<std::string, FontPair> cache;
    return cache;
}

}  // namespace

D3D9OverlayManager::D3D9OverlayManager(IDirect3DDevice9* device) : device_(device) {}

D3D9OverlayManager::~D3D9OverlayManager() {
    for (auto& [key, pair] : font_cache()) {
        // The two halves of a pair are freed differently: the GDI handle with DeleteObject, the
        // D3DX font by dropping its COM reference. Either may be null when its creation failed.
        if (pair.gdi_font != nullptr) DeleteObject(pair.gdi_font);
        if (pair.d3dx_font != nullptr) pair.d3dx_font->Release();
    }
    font_cache().clear();
}

Overlay* D3D9OverlayManager::create_overlay(const std::string& name, const std::string& texture_name,
                                            SceneManager* owner) {
    // An existing overlay of that name is returned as it is; the texture name and the owner passed
    // in are then ignored.
    if (Overlay* existing = get_overlay(name)) return existing;
    auto* overlay = new D3D9Overlay(name, owner, device_);
    TextureManager* textures = TextureManager::get_singleton();
    // Without a texture manager the overlay is still made, just without a texture.
    overlay->set_texture(textures != nullptr ? textures->get_texture(texture_name) : nullptr);
    overlays_[name] = overlay;
    return overlay;
}

Overlay* D3D9OverlayManager::create_font_overlay(const std::string&, const FontDescription&, SceneManager*) {
    return nullptr;
}

int32_t D3D9OverlayManager::destroy_overlay(Overlay* overlay) {
    if (overlay == nullptr) return -1;
    return delete_overlay(overlay->get_name());
}

int32_t D3D9OverlayManager::delete_overlay(const std::string& name) {
    auto found = overlays_.find(name);
    if (found == overlays_.end()) {
        Exceptor(0, "Can not destroy the specify overlay [" + name + "]",
                 "D3D9OverlayManager::delete_overlay", __FILE__, __LINE__, true);
        return -1;
    }
    // The entry is erased through the iterator, so the name is not read after the delete, when it
    // could belong to the overlay just destroyed.
    delete found->second;
    overlays_.erase(found);
    return 1;
}

FontPair* D3D9OverlayManager::get_font(const FontDescription& font) {
    const char* face = font.face_name != nullptr ? font.face_name : "";
    char key[255];
    // The key is the face name followed by the numbers: Arial with height 16, no italic, weight
    // 400 and width 0 becomes "Arial1604000".
    std::snprintf(key, sizeof key, "%s%d%d%d%d", face, font.height, font.italic, font.weight, font.width);
    auto found = font_cache().find(key);
    if (found != font_cache().end()) return &found->second;

    FontPair pair;
    D3DXFONT_DESCA desc{};
    desc.Height = font.height;
    desc.Width = static_cast<UINT>(font.width);
    desc.Weight = static_cast<UINT>(font.weight);
    desc.MipLevels = static_cast<UINT>(font.mip_levels);
    desc.Italic = static_cast<uint8_t>(font.italic);
    desc.CharSet = font.char_set;
    desc.OutputPrecision = font.output_precision;
    desc.Quality = font.quality;
    desc.PitchAndFamily = font.pitch_and_family;
    std::snprintf(desc.FaceName, sizeof desc.FaceName, "%s", face);
    // With no device the creation call is skipped, and the pair keeps only its GDI font, which is
    // still enough for measuring text.
    if (device_ == nullptr || FAILED(D3DXCreateFontIndirectA(device_, &desc, &pair.d3dx_font))) {
        pair.d3dx_font = nullptr;
    }
    LOGFONTA logical{};
    logical.lfHeight = font.height;
    logical.lfWidth = font.width;
    logical.lfWeight = font.weight;
    logical.lfItalic = static_cast<uint8_t>(font.italic);
    logical.lfCharSet = font.char_set;
    logical.lfOutPrecision = font.output_precision;
    logical.lfQuality = font.quality;
    logical.lfPitchAndFamily = font.pitch_and_family;
    std::snprintf(logical.lfFaceName, sizeof logical.lfFaceName, "%s", face);
    pair.gdi_font = CreateFontIndirectA(&logical);
    // The failure is reported, but the pair is cached all the same. Later requests for the key
    // find it and neither retry nor report again.
    if (pair.d3dx_font == nullptr) {
        Exceptor(0, std::string("Font object is invalidated( For measuere )! Face name[") + face + "]",
                 "D3D9Overlay::draw_unicode", __FILE__, __LINE__, true);
    }
    // The address is that of the map's own entry, not of the local pair. Entries of a std::map do
    // not move when others are added, so the pointer stays valid until the cache is cleared.
    return &(font_cache()[key] = pair);
}

}  // namespace v3d
