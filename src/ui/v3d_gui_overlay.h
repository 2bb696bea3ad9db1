/*
 * Declares the GUI overlay that stands on an engine overlay, which it holds by a plain pointer set
 * after construction and cleared by Reset or DestroyEngineOverlay.
 */
#pragma once
#include <cstdint>

#include "ui/gui_overlay.h"

namespace v3d {
class Overlay;
}

namespace UI {

// A GUI overlay on an engine overlay; without one every call does nothing.
class V3DGUIOverlay : public GUIOverlay {
public:
    void SetClipRect(const GUIRect& clip) override;
    void Reset() override;
    void SetColor(float r, float g, float b, float a) override;
    void Render() override;
    void SetSourceRect(const GUIRect& source) override;
    void SetPosition(int32_t x, int32_t y) override;
    void SetScale(float x, float y) override;
    void SetTexture(GUITexture* texture) override;
    void SetRotation(float angle) override;
    void SetRotationCentre(int32_t x, int32_t y) override;
    float GetRotation() override;
    void ClearClipRect() override;
    void DestroyEngineOverlay() override;

    // The overlay held before is not destroyed, so call DestroyEngineOverlay first if one is still
    // attached.
    void SetEngineOverlay(v3d::Overlay* overlay) { engineOverlay_ = overlay; }
    v3d::Overlay* GetEngineOverlay() const { return engineOverlay_; }

private:
    v3d::Overlay* engineOverlay_ = nullptr;
};

}  // namespace UI
