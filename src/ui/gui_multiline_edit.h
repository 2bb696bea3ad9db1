#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"
#include "ui/gui_element.h"
#include "ui/gui_timer.h"

namespace UI {

// Text entry over several rows: the text wraps at the box's width, Enter starts a new row, and
// input stops once another row would not fit the box's height. It pastes but never copies, and
// always draws its text as typed.
class GUIMultilineEdit : public IGUIElement, public GUITimer {
public:
    GUIMultilineEdit(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void OnScale(float x, float y) override;
    void Render() override;
    void SetTextOffset(const GUIRect& offset) override;
    void SetTextPos(int32_t x, int32_t y) override;
    void Update() override { Tick(); }
    void SetText(const wchar_t* value) override;
    void OnTimer() override;

    void SetClickFocus(bool value) { clickFocus_ = value; }
    bool IsFocused() const { return focused_; }
    void SetFocus(bool focus);
    void SetPassword(bool value) { password_ = value; }
    void SetNumber(bool value) { numberOnly_ = value; }
    void SetMaxText(int32_t value) { maxText_ = value; }
    int32_t GetMaxText() const { return maxText_; }
    void Clear();
    void Create(const char* textureName, GUIFont* textFont, const Color& colour);
    void Paste(HWND window);
    void SetClipboardWindow(HWND window) { clipboardWindow_ = window; }
    void SetKeepFocus(bool value) { keepFocus_ = value; }

    int32_t GetCaretRow() const { return caretRow_; }
    int32_t GetCaretColumn() const { return caretColumn_; }
    GUIRect GetCaretRect() const { return caretRect_; }
    const std::vector<int32_t>& GetRowLengths() const { return rowLengths_; }

private:
    bool HandleChar(GUIEvent* event);
    bool HandleKey(GUIEvent* event);
    bool InsertChar(wchar_t c);
    void InsertNewline();
    bool Refused() const;
    void BuildRows();
    void PlaceCaret();
    // The input method puts its candidate window at the caret of the focused box.
    void ShowCaretToInputMethod() const;
    void Advance();
    void RestartBlink();
    int32_t RowStart(int32_t row) const;
    // Characters in the row, the unfinished last one included.
    int32_t RowLength(int32_t row) const;
    int32_t CompletedRows() const { return static_cast<int32_t>(rowLengths_.size()); }
    int32_t Length() const { return static_cast<int32_t>(text.size()); }
    size_t CaretIndex() const;
    int32_t Width(const std::wstring& value) const;
    float RowLimit() const { return textRect.Width() * onScale.x; }
    const std::wstring& Measured() const { return password_ ? mask_ : text; }
    void NotifyEdited();

    std::vector<int32_t> rowLengths_;
    HWND clipboardWindow_ = nullptr;
    bool keepFocus_ = false;
    std::wstring mask_;
    bool numberOnly_ = false;
    bool password_ = false;
    bool focused_ = false;
    bool clickFocus_ = false;
    int32_t caretColumn_ = 0;
    int32_t caretRow_ = 0;
    int32_t maxText_ = 0;
    std::wstring caretGlyph_;
    GUIRect caretRect_;
};

}  // namespace UI
