/*
 * Each load looks for a live object under its key and adds a reference to it, then tries the free
 * list of its kind, and only then makes a new object. New and reused objects get their engine part
 * at that point. Release goes the other way: the engine part is destroyed, the cache slot is
 * emptied, and the object is reset into its free list. Init must come before the first load,
 * because the loads use the engine without testing for null. ReleaseAll ends the manager and
 * everything it still owns.
 */
#include "ui/gui_render_manager.h"

#include <algorithm>
#include <cctype>

#include "platform/win/code_page.h"
#include "ui/free_type_font.h"
#include "ui/free_type_texture.h"
#include "ui/gui_render_engine.h"

namespace UI {

GUIRenderManager* GUIRenderManager::instance_ = nullptr;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 can be.
std::string LowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

void GUIOverlay::Release() { GUIRenderManager::Instance()->ReleaseOverlay(this); }

// Only the release that brings the count to exactly zero hands the texture back. One without an
// engine texture stays where it is, so if cached it can still be found under its name.
void GUITexture::Release() {
    --refCount;
    if (refCount == 0 && HasEngineTexture()) GUIRenderManager::Instance()->ReleaseTexture(this);
}

GUIRenderManager* GUIRenderManager::Instance() {
    if (!instance_) instance_ = new GUIRenderManager();
    return instance_;
}

GUIRenderManager::~GUIRenderManager() {
    // Objects still cached when the manager goes (glyph textures, fonts whose engine part was
    // never made) are deleted with it, once each.
    std::vector<GUIUnknow*> owned;
    for (auto& list : freeLists_) owned.insert(owned.end(), list.begin(), list.end());
    for (auto& [key, texture] : textureCache_)
        if (texture) owned.push_back(texture);
    for (GUIFont* font : fonts_)
        if (font) owned.push_back(font);
    // One pointer may sit in more than one container, and deleting it twice would corrupt the
    // heap. unique only drops neighbours, hence the sort.
    std::sort(owned.begin(), owned.end());
    owned.erase(std::unique(owned.begin(), owned.end()), owned.end());
    for (GUIUnknow* object : owned) delete object;
    if (instance_ == this) instance_ = nullptr;
}

void GUIRenderManager::Init(GUIRenderEngine* engine) {
    engine_ = engine;
    InitFreeTypeLibrary();
}

// One counter serves all prefixes and never goes back, so names don't repeat: GUIOverlay0 may be
// followed by GUIFont1.
std::string GUIRenderManager::NextName(const char* prefix) { return prefix + std::to_string(nameCounter_++); }

GUIUnknow* GUIRenderManager::TakeFree(int32_t kind) {
    auto& list = freeLists_[kind];
    if (list.empty()) return nullptr;
    GUIUnknow* object = list.front();
    list.pop_front();
    return object;
}

void GUIRenderManager::GiveBack(GUIUnknow* object) {
    auto& list = freeLists_[object->kind];
    // With 128 objects in the list one more is still taken, making 129; the next is deleted. The
    // caller must not touch the object afterwards in either case.
    if (list.size() > kFreeListLimit) {
        delete object;
        return;
    }
    object->Reset();
    list.push_back(object);
}

void GUIRenderManager::ReleaseOverlay(GUIOverlay* overlay) {
    overlay->DestroyEngineOverlay();
    GiveBack(overlay);
}

// The slot is found by the texture's name, so it is emptied before GiveBack resets or deletes the
// object. The pointer comparison protects another texture that has since been stored under the
// same name. The key stays in the map with a null value, which CachedTexture reports like a
// missing one.
void GUIRenderManager::ReleaseTexture(GUITexture* texture) {
    texture->RemoveEngineTexture();
    auto found = textureCache_.find(texture->name);
    if (found != textureCache_.end() && found->second == texture) found->second = nullptr;
    GiveBack(texture);
}

GUITexture* GUIRenderManager::CachedTexture(const std::string& key) const {
    auto found = textureCache_.find(key);
    return found != textureCache_.end() ? found->second : nullptr;
}

// On a cache hit the file argument is ignored. The object is cached even if the engine got no
// texture from the file, so a repeated call returns it without another attempt.
GUITexture* GUIRenderManager::LoadTexture(const std::string& name, const std::string& file) {
    std::string key = LowerCase(name);
    if (GUITexture* cached = CachedTexture(key)) {
        ++cached->refCount;
        return cached;
    }
    auto* texture = static_cast<GUITexture*>(TakeFree(ResourceTexture));
    if (!texture) texture = engine_->NewTexture();
    engine_->LoadTexture(texture, key, LowerCase(file));
    texture->name = key;
    texture->textureId = nextTextureId_++;
    textureCache_[key] = texture;
    return texture;
}

GUIOverlay* GUIRenderManager::CreateOverlay(const std::string& textureName) {
    std::string key = LowerCase(textureName);
    auto* overlay = static_cast<GUIOverlay*>(TakeFree(ResourceOverlay));
    if (!overlay) overlay = engine_->NewOverlay();
    engine_->CreateOverlay(overlay, NextName("GUIOverlay"), key);
    if (GUITexture* texture = CachedTexture(key)) overlay->textureId = texture->textureId;
    return overlay;
}

void GUIRenderManager::CompactFonts() { std::erase(fonts_, nullptr); }

GUIFont* GUIRenderManager::FindFont(const std::string& name, int32_t size, uint32_t flags) const {
    for (GUIFont* font : fonts_)
        if (font && font->name == name && font->flags == flags && font->size == size) return font;
    return nullptr;
}

// The slot is nulled rather than erased, so the vector keeps its length and a loop over it stays
// valid. CompactFonts drops the nulls at the next load.
void GUIRenderManager::RemoveFont(GUIFont* font) {
    std::replace(fonts_.begin(), fonts_.end(), font, static_cast<GUIFont*>(nullptr));
}

GUIFont* GUIRenderManager::LoadFont(const std::wstring& face, int32_t height, int32_t weight,
                                    uint32_t flags) {
    std::string faceName = platform::WideToAnsiText(face);
    // The name is cut before the lookup, so the search and the stored name use the same form. The
    // weight is not part of the key: a font found by face, height and flags is returned whatever
    // weight is asked for.
    faceName.resize(platform::AnsiPrefixLength(faceName, 32));
    CompactFonts();
    if (GUIFont* found = FindFont(faceName, height, flags)) {
        ++found->refCount;
        return found;
    }
    auto* font = static_cast<GUIFont*>(TakeFree(ResourceEngineFont));
    if (!font) font = engine_->NewFont(faceName, height, flags);
    engine_->CreateFontOverlay(font, NextName("GUIFont"), faceName, height, weight);
    font->name = faceName;
    font->size = height;
    font->flags = flags;
    fonts_.push_back(font);
    return font;
}

GUIFont* GUIRenderManager::LoadFreeTypeFont(const std::string& name, const std::string& file, int32_t size,
                                            uint32_t flags) {
    CompactFonts();
    if (GUIFont* found = FindFont(name, size, flags)) {
        ++found->refCount;
        return found;
    }
    auto* font = static_cast<V3dFreeTypeFont*>(TakeFree(ResourceFreeTypeFont));
    if (font) {
        font->name = name;
    } else {
        font = new V3dFreeTypeFont(name, size, flags);
    }

    // The font's own name is not part of this key, so two fonts on a.ttf at size 16 both use
    // GUIFreeTypeTexture_a.ttf_16 and add a reference each.
    std::string key = "GUIFreeTypeTexture_" + file + "_" + std::to_string(size);
    auto* texture = static_cast<V3dFreeTypeTexture*>(CachedTexture(key));
    if (texture) {
        ++texture->refCount;
    } else {
        texture = static_cast<V3dFreeTypeTexture*>(TakeFree(ResourceGlyphTexture));
        if (!texture) texture = new V3dFreeTypeTexture();
        texture->name = key;
        texture->SetImage(engine_->CreateImage(key));
        texture->SetFont(file, static_cast<float>(size));
        textureCache_[key] = texture;
    }

    GUIOverlay* overlay = static_cast<GUIOverlay*>(TakeFree(ResourceOverlay));
    if (!overlay) overlay = engine_->NewOverlay();
    // The overlay refers to the glyph image by key, so the image has to be created first, as the
    // branch above does for a new texture.
    engine_->CreateOverlay(overlay, NextName("GUIOverlay"), key);
    font->Attach(overlay, texture);
    font->size = size;
    font->flags = flags;
    fonts_.push_back(font);
    return font;
}

void GUIRenderManager::ReleaseAll() {
    DoneFreeTypeLibrary();
    std::vector<GUITexture*> textures;
    for (auto& [key, texture] : textureCache_)
        if (texture) textures.push_back(texture);
    for (GUITexture* texture : textures) {
        // Setting the count to 1 makes the single Release below final, however many holders are
        // left. Glyph textures are not released here; any still cached at the end are deleted by
        // the destructor.
        texture->refCount = 1;
        if (texture->kind != ResourceGlyphTexture) texture->Release();
    }
    // Works on a copy, because releasing a font may change fonts_ during the loop.
    std::vector<GUIFont*> fonts = fonts_;
    for (GUIFont* font : fonts) {
        if (!font) continue;
        font->refCount = 1;
        font->Release();
    }
    // The destructor also clears instance_, so a later Instance() builds a new manager that needs
    // Init again.
    delete this;
}

}  // namespace UI
