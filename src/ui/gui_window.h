#pragma once
#include <array>
#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_element.h"

namespace UI {

class GUIButton;
class GUIText;

// What windows and message boxes share: a plain or nine-piece framed background.
class IGUIWindow : public IGUIElement {
public:
    // The frame pieces in field order.
    enum FramePiece : int32_t {
        FrameTopLeft = 0,
        FrameTopRight,
        FrameBottomLeft,
        FrameBottomRight,
        FrameBody,
        FrameTop,
        FrameLeft,
        FrameRight,
        FrameBottom,
        kFramePieces,
    };

    IGUIWindow(int32_t type, int32_t id, IGUIElement* parent, const GUIRect& rect);

    void Reset() override;

    virtual GUIButton* GetCloseButton() = 0;
    virtual GUIButton* GetOKButton() { return nullptr; }
    virtual GUIButton* GetCancelButton() { return nullptr; }
    virtual void Create(const char* textureName, GUIFont* textFont, const Color& colour) = 0;
    virtual void CreateFrame(const char* textureName, int32_t corner, int32_t edge, GUIFont* textFont,
                             const Color& colour) = 0;
    virtual void SetUseEsc(bool) {}
    // Esc then acts as a click on this button (the window's own close path), not as a bare hide.
    virtual void SetEscButton(IGUIElement*) {}
    virtual void SetModalRect(const GUIRect&) {}
    virtual void SetRightDrag(bool) {}

    GUIText* GetFramePiece(int32_t index) const {
        return index >= 0 && index < kFramePieces ? frame_[static_cast<size_t>(index)] : nullptr;
    }

protected:
    // Takes the font and colour, and the image when a texture is named.
    void TakeLook(const char* textureName, GUIFont* textFont, const Color& colour);
    // Makes the nine pieces on the texture and stretches the edges and the body.
    void BuildFrame(const char* textureName, int32_t corner, int32_t edge);
    // Places the pieces for the window's current size.
    void PlaceFrame();

    std::array<GUIText*, kFramePieces> frame_{};
    int32_t cornerSize_ = 0;
    int32_t edgeSize_ = 0;
};

// A top-level window: framed background, close button, dragging, closing on Esc, and
// show and hide notifications.
class GUIWindow : public IGUIWindow {
public:
    GUIWindow(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    bool OnEscapeKey() override;
    void SetVisible(bool show) override;
    void SetRect(const GUIRect& rect) override;

    GUIButton* GetCloseButton() override { return closeButton_; }
    void Create(const char* textureName, GUIFont* textFont, const Color& colour) override;
    void CreateFrame(const char* textureName, int32_t corner, int32_t edge, GUIFont* textFont,
                     const Color& colour) override;
    void SetUseEsc(bool use) override { useEsc_ = use; }
    void SetEscButton(IGUIElement* button) override { escButton_ = ElementRef<IGUIElement>(button); }
    void SetRightDrag(bool right) override { rightDrag_ = right; }
    bool IsDragging() const { return dragging_; }

private:
    void MakeCloseButton(const char* textureName);
    bool OnMouse(GUIEvent* event);

    bool rightDrag_ = false;
    float lastX_ = 0.0f;
    float lastY_ = 0.0f;
    bool dragging_ = false;
    GUIButton* closeButton_ = nullptr;
    bool useEsc_ = false;
    ElementRef<IGUIElement> escButton_;
};

}  // namespace UI
