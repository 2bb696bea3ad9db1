#pragma once
#include <cstdint>
#include <string>

namespace UI {

class GUIFont;
class GUIOverlay;
class GUITexture;

// An engine texture the GUI writes pixels into.
class GUIEngineImage {
public:
    virtual ~GUIEngineImage() = default;
    // Copies a block of 32-bit pixels (rows without gaps) to (x, y); 1 on success.
    virtual int32_t BlitFromMemory(const uint32_t* pixels, int32_t x, int32_t y, int32_t width,
                                   int32_t height) = 0;
};

// The engine as the render manager uses it: it makes the engine-backed render objects and
// gives them their engine parts. The render manager is the only caller.
class GUIRenderEngine {
public:
    virtual ~GUIRenderEngine() = default;
    // New engine-backed objects without engine parts; the render manager owns them.
    virtual GUITexture* NewTexture() = 0;
    virtual GUIOverlay* NewOverlay() = 0;
    virtual GUIFont* NewFont(const std::string& name, int32_t size, uint32_t flags) = 0;
    // The texture's engine texture loaded from the file under the name; none when it fails.
    virtual void LoadTexture(GUITexture* texture, const std::string& name, const std::string& file) = 0;
    // A visible engine overlay of that name on the texture stored under textureName.
    virtual void CreateOverlay(GUIOverlay* overlay, const std::string& name,
                               const std::string& textureName) = 0;
    virtual void CreateFontOverlay(GUIFont* font, const std::string& name, const std::string& face,
                                   int32_t height, int32_t weight) = 0;
    // A 512 x 512 texture of 32-bit pixels under the key; null when it can't be made. The
    // engine owns it until RemoveImage.
    virtual GUIEngineImage* CreateImage(const std::string& key) = 0;
    virtual void RemoveImage(const std::string& key) = 0;
};

}  // namespace UI
