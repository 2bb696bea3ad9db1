#pragma once
#include <map>
#include <memory>
#include <string>

#include "ui/gui_render_engine.h"

namespace v3d {
class OverlayManager;
class SceneManager;
class TextureManager;
}  // namespace v3d

namespace UI {

// The engine side of the GUI on the 3D engine: textures of the texture manager, overlays of the
// overlay manager queued on one scene manager.
class V3DGUIRenderEngine : public GUIRenderEngine {
public:
    V3DGUIRenderEngine(v3d::SceneManager* scene, v3d::TextureManager* textures,
                       v3d::OverlayManager* overlays);
    ~V3DGUIRenderEngine() override;

    GUITexture* NewTexture() override;
    GUIOverlay* NewOverlay() override;
    GUIFont* NewFont(const std::string& name, int32_t size, uint32_t flags) override;
    void LoadTexture(GUITexture* texture, const std::string& name, const std::string& file) override;
    void CreateOverlay(GUIOverlay* overlay, const std::string& name, const std::string& textureName) override;
    void CreateFontOverlay(GUIFont* font, const std::string& name, const std::string& face, int32_t height,
                           int32_t weight) override;
    GUIEngineImage* CreateImage(const std::string& key) override;
    void RemoveImage(const std::string& key) override;

private:
    v3d::SceneManager* scene_;
    v3d::TextureManager* textures_;
    v3d::OverlayManager* overlays_;
    std::map<std::string, std::unique_ptr<GUIEngineImage>> images_;
};

}  // namespace UI
