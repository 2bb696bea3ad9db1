#pragma once
#include <cstdint>
#include <string>

#include "platform/win/win_types.h"
#include "ui/gui_text_entry.h"

namespace UI {

// The single-line text entry: horizontal scrolling that keeps the caret in view, Shift
// selection, and copy and paste through the desktop clipboard.
class GUIEdit : public GUITextEntry {
public:
    // What one copy puts on the clipboard, in bytes of the system code page.
    static constexpr size_t kCopyBytes = 256;

    GUIEdit(int32_t id, IGUIElement* parent, const GUIRect& rect);

    // A click that focuses the box also puts the caret where it lands.
    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void Render() override;
    void SetTextPos(int32_t x, int32_t y) override;
    // The caret goes to the start; a password box shows one "*" per character.
    void SetText(const wchar_t* value) override;

    void Create(const char* textureName, GUIFont* textFont, const Color& colour);
    void Clear();
    // The selection in pixels; nothing is written while it is empty.
    void GetSelectionRange(int32_t& from, int32_t& to) const;
    // Copying collapses the selection; without a window that is all it does.
    void Copy(HWND window);
    void Paste(HWND window);
    void SetRightAlign(bool value);

    // What the box shows: the mask of a password box, else the text.
    const std::wstring& DisplayText() const { return password_ ? mask_ : text; }
    int32_t GetCaret() const { return caret_; }
    int32_t GetFirstVisible() const { return firstVisible_; }

private:
    bool HandleChar(GUIEvent* event) override;
    bool HandleKey(GUIEvent* event) override;
    int32_t CaretHeight() const override { return static_cast<int32_t>(caretRect_.Height()); }
    // False when a filter refused the character.
    bool InsertChar(wchar_t c);
    void MoveRight();
    void PlaceCaret();
    // The caret to the character boundary nearest to x among those shown, the end of the text
    // when x is past it.
    void PlaceCaretAt(float x);
    // Where the text is drawn: the text rectangle, never past the box's own right edge, whatever
    // its text offsets say.
    GUIRect TextArea() const;
    float ShownWidth() const { return TextArea().Width(); }
    int32_t Length() const { return static_cast<int32_t>(text.size()); }
    void Erase(int32_t index);
    void Collapse();

    bool rightAlign_ = false;
    int32_t caret_ = 0;
    int32_t firstVisible_ = 0;
    int32_t selStart_ = 0;
    int32_t selEnd_ = 0;
    int32_t caretX_ = 0;
    int32_t anchorX_ = 0;
};

}  // namespace UI
