#pragma once
#include <cstdint>

#include "ui/gui_window.h"

namespace UI {

// A framed box with OK, cancel and a third button that reports OK or Cancel and closes
// itself; Enter and Esc answer it while it is shown.
class GUIMessageBox : public IGUIWindow {
public:
    GUIMessageBox(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    bool OnEscapeKey() override;
    bool OnEnterKey() override;
    void SetVisible(bool show) override;

    GUIButton* GetCloseButton() override { return thirdButton_; }
    GUIButton* GetOKButton() override { return okButton_; }
    GUIButton* GetCancelButton() override { return cancelButton_; }
    void Create(const char* textureName, GUIFont* textFont, const Color& colour) override;
    void CreateFrame(const char* textureName, int32_t corner, int32_t edge, GUIFont* textFont,
                     const Color& colour) override;
    void SetModalRect(const GUIRect& rect) override;

private:
    void MakeButtons(const char* textureName, const GUIRect& rect);
    bool Answer(int32_t kind);

    GUIButton* thirdButton_ = nullptr;
    GUIButton* okButton_ = nullptr;
    GUIButton* cancelButton_ = nullptr;
};

}  // namespace UI
