#pragma once
#include <cstdint>
#include <string>

#include "platform/win/win_types.h"
#include "ui/gui_element.h"
#include "ui/gui_timer.h"

namespace UI {

// What the single- and multi-line edit boxes share: the focus that clicks give and take, the
// blinking caret, the typing filters, the password mask, pasting from the desktop clipboard,
// and where the input method shows its candidates. Keys reach a box while it is focused, as the
// GUI manager's modal element; each box handles them in its own way.
class GUITextEntry : public IGUIElement, public GUITimer {
public:
    static constexpr int64_t kBlinkMs = 500;
    // What one paste takes from the clipboard, in characters.
    static constexpr size_t kPasteChars = 255;

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void OnScale(float x, float y) override;
    void SetTextOffset(const GUIRect& offset) override;
    // Only the caret's blink: an edit box runs no OnUpdate handler.
    void Update() override { Tick(); }
    void OnTimer() override;

    void SetClickFocus(bool value) { clickFocus_ = value; }
    bool IsFocused() const { return focused_; }
    void SetFocus(bool focus);
    void SetPassword(bool value) { password_ = value; }
    void SetNumber(bool value) { numberOnly_ = value; }
    void SetMaxText(int32_t value) { maxText_ = value; }
    int32_t GetMaxText() const { return maxText_; }
    void SetClipboardWindow(HWND window) { clipboardWindow_ = window; }
    void SetKeepFocus(bool value) { keepFocus_ = value; }

    const std::wstring& GetCaretGlyph() const { return caretGlyph_; }
    GUIRect GetCaretRect() const { return caretRect_; }

protected:
    GUITextEntry(int32_t type, int32_t id, IGUIElement* parent, const GUIRect& rect);

    virtual bool HandleChar(GUIEvent* event) = 0;
    virtual bool HandleKey(GUIEvent* event) = 0;
    // The caret's height for the input method's candidate window.
    virtual int32_t CaretHeight() const = 0;

    // The shared part of Create; false when the box was already made.
    bool CreateEntry(const char* textureName, GUIFont* textFont, const Color& colour);
    // "|" starts a colour code and "&" link markup; a lone surrogate unit has no glyph.
    static bool IsReserved(wchar_t c) { return c == L'|' || c == L'&' || (c >= 0xD800 && c <= 0xDFFF); }
    bool RefusedByNumberFilter(wchar_t c) const { return numberOnly_ && (c < L'0' || c > L'9'); }
    // The clipboard's text cut to what one paste takes; empty without a window, without text on
    // the clipboard, or when it can't be read.
    std::wstring ClipboardText(HWND window) const;
    void RestartBlink();
    // A fresh EditEnter to the receiver or the parent, then the OnEnter script; the receiver's
    // answer.
    bool NotifyEdited();
    int32_t Width(const std::wstring& value) const;
    void ShowCaretToInputMethod() const;

    HWND clipboardWindow_ = nullptr;
    bool keepFocus_ = false;
    std::wstring mask_;
    bool numberOnly_ = false;
    bool password_ = false;
    bool focused_ = false;
    bool clickFocus_ = false;
    int32_t maxText_ = 0;
    std::wstring caretGlyph_;
    GUIRect caretRect_;
};

}  // namespace UI
