#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ui/gui_font.h"
#include "ui/gui_overlay.h"
#include "ui/gui_texture.h"

namespace UI {

class GUIRenderEngine;

// Hands out the GUI's render objects: caches textures by name and fonts by name, size and
// flags, and keeps released objects in one free list per kind for reuse, so that nothing is
// freed to the heap while the client runs. The only part of the GUI that talks to the engine.
class GUIRenderManager {
public:
    // A free list keeps at most this many objects and one more.
    static constexpr size_t kFreeListLimit = 128;

    static GUIRenderManager* Instance();
    virtual ~GUIRenderManager();

    // Keeps the engine (not owned) and starts FreeType.
    void Init(GUIRenderEngine* engine);
    GUIRenderEngine* GetEngine() const { return engine_; }

    // Cached under the lower-cased name; the answer carries one reference for the caller.
    GUITexture* LoadTexture(const std::string& name, const std::string& file);
    // A new overlay showing the cached texture of that name.
    GUIOverlay* CreateOverlay(const std::string& textureName);
    // An engine font; with no engine font overlay it measures 0 and draws nothing.
    GUIFont* LoadFont(const std::wstring& face, int32_t height, int32_t weight, uint32_t flags);
    // A FreeType font; fonts of one file and size share their glyph texture.
    GUIFont* LoadFreeTypeFont(const std::string& name, const std::string& file, int32_t size, uint32_t flags);
    // A loaded font with exactly that name, size and flags; no reference is taken.
    GUIFont* FindFont(const std::string& name, int32_t size, uint32_t flags) const;
    void RemoveFont(GUIFont* font);
    // Shutdown: stops FreeType, frees what is cached and deletes the manager.
    void ReleaseAll();

    // The oldest object of the kind's free list, or null.
    GUIUnknow* TakeFree(int32_t kind);
    // Resets the object into its free list, or deletes it when the list is full.
    void GiveBack(GUIUnknow* object);
    // The end of an overlay's and a texture's life in use.
    void ReleaseOverlay(GUIOverlay* overlay);
    void ReleaseTexture(GUITexture* texture);

    size_t FreeCount(int32_t kind) const { return freeLists_[kind].size(); }
    GUITexture* CachedTexture(const std::string& key) const;

private:
    GUIRenderManager() = default;
    std::string NextName(const char* prefix);
    void CompactFonts();

    std::array<std::deque<GUIUnknow*>, kResourceKindCount> freeLists_;
    std::map<std::string, GUITexture*> textureCache_;
    std::vector<GUIFont*> fonts_;
    int32_t nameCounter_ = 0;
    int32_t nextTextureId_ = 0;
    GUIRenderEngine* engine_ = nullptr;

    static GUIRenderManager* instance_;
};

}  // namespace UI
