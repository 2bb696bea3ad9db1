#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"
#include "ui/gui_text_entry.h"

namespace UI {

// Text entry over several rows: the text wraps at the box's width, Enter starts a new row, and
// input stops once another row would not fit the box's height. It pastes but never copies, and
// always draws its text as typed.
class GUIMultilineEdit : public GUITextEntry {
public:
    GUIMultilineEdit(int32_t id, IGUIElement* parent, const GUIRect& rect);

    void Reset() override;
    void Render() override;
    void SetTextPos(int32_t x, int32_t y) override;
    void SetText(const wchar_t* value) override;

    void Clear();
    void Create(const char* textureName, GUIFont* textFont, const Color& colour);
    void Paste(HWND window);

    int32_t GetCaretRow() const { return caretRow_; }
    int32_t GetCaretColumn() const { return caretColumn_; }
    const std::vector<int32_t>& GetRowLengths() const { return rowLengths_; }

private:
    bool HandleChar(GUIEvent* event) override;
    bool HandleKey(GUIEvent* event) override;
    // The candidates go below the caret's own row; its rectangle spans the box.
    int32_t CaretHeight() const override;
    bool InsertChar(wchar_t c);
    void InsertNewline();
    bool Refused() const;
    void BuildRows();
    void PlaceCaret();
    void Advance();
    int32_t RowStart(int32_t row) const;
    // Characters in the row, the unfinished last one included.
    int32_t RowLength(int32_t row) const;
    int32_t CompletedRows() const { return static_cast<int32_t>(rowLengths_.size()); }
    int32_t Length() const { return static_cast<int32_t>(text.size()); }
    size_t CaretIndex() const;
    float RowLimit() const { return textRect.Width() * onScale.x; }
    const std::wstring& Measured() const { return password_ ? mask_ : text; }

    std::vector<int32_t> rowLengths_;
    int32_t caretColumn_ = 0;
    int32_t caretRow_ = 0;
};

}  // namespace UI
