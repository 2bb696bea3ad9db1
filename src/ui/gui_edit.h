#pragma once
#include <cstdint>
#include <string>

#include "platform/win/win_types.h"
#include "ui/gui_element.h"
#include "ui/gui_timer.h"

namespace UI {

// The single-line text entry: a blinking caret, horizontal scrolling that keeps the caret in
// view, typing filters, Shift selection, and copy and paste through the desktop clipboard.
// Keys reach it while it is focused, as the GUI manager's modal element.
class GUIEdit : public IGUIElement, public GUITimer {
public:
    static constexpr int64_t kBlinkMs = 500;
    // What one copy puts on the clipboard, in bytes of the system code page.
    static constexpr size_t kCopyBytes = 256;
    // What one paste takes from it, in characters.
    static constexpr size_t kPasteChars = 255;

    GUIEdit(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void OnScale(float x, float y) override;
    void Render() override;
    void SetTextOffset(const GUIRect& offset) override;
    void SetTextPos(int32_t x, int32_t y) override;
    // Only the caret's blink: an edit box runs no OnUpdate handler.
    void Update() override { Tick(); }
    // The caret goes to the start; a password box shows one "*" per character.
    void SetText(const wchar_t* value) override;
    void OnTimer() override;

    void SetClickFocus(bool value) { clickFocus_ = value; }
    bool IsFocused() const { return focused_; }
    void SetFocus(bool focus);
    void SetPassword(bool value) { password_ = value; }
    void SetNumber(bool value) { numberOnly_ = value; }
    void SetMaxText(int32_t value) { maxText_ = value; }
    int32_t GetMaxText() const { return maxText_; }
    void Create(const char* textureName, GUIFont* textFont, const Color& colour);
    void Clear();
    // The selection in pixels; nothing is written while it is empty.
    void GetSelectionRange(int32_t& from, int32_t& to) const;
    // Copying collapses the selection; without a window that is all it does.
    void Copy(HWND window);
    void Paste(HWND window);
    void SetClipboardWindow(HWND window) { clipboardWindow_ = window; }
    void SetRightAlign(bool value);
    void SetKeepFocus(bool value) { keepFocus_ = value; }

    // What the box shows: the mask of a password box, else the text.
    const std::wstring& DisplayText() const { return password_ ? mask_ : text; }
    int32_t GetCaret() const { return caret_; }
    int32_t GetFirstVisible() const { return firstVisible_; }
    const std::wstring& GetCaretGlyph() const { return caretGlyph_; }
    GUIRect GetCaretRect() const { return caretRect_; }

private:
    bool HandleChar(GUIEvent* event);
    bool HandleKey(GUIEvent* event);
    // False when a filter refused the character.
    bool InsertChar(wchar_t c);
    void RestartBlink();
    void MoveRight();
    void PlaceCaret();
    // The input method puts its candidate window at the caret of the focused box.
    void ShowCaretToInputMethod() const;
    int32_t Width(const std::wstring& value) const;
    int32_t Length() const { return static_cast<int32_t>(text.size()); }
    void Erase(int32_t index);
    void Collapse();
    bool NotifyEdited();

    HWND clipboardWindow_ = nullptr;
    bool keepFocus_ = false;
    std::wstring mask_;
    bool numberOnly_ = false;
    bool password_ = false;
    bool focused_ = false;
    bool clickFocus_ = false;
    bool rightAlign_ = false;
    int32_t caret_ = 0;
    int32_t firstVisible_ = 0;
    int32_t maxText_ = 0;
    std::wstring caretGlyph_;
    GUIRect caretRect_;
    int32_t selStart_ = 0;
    int32_t selEnd_ = 0;
    int32_t caretX_ = 0;
    int32_t anchorX_ = 0;
};

}  // namespace UI
