/*
 * Edits text that wraps into rows inside a fixed rectangle. The string is stored without wrap
 * marks; BuildRows derives rowLengths_ from it, and the caret is a row and a column that
 * CaretIndex turns back into a string index. Typing, pasting and erasing change text and mask_ at
 * that index, then rebuild the rows and place the caret. An edit must take its index before the
 * rows are rebuilt, because the index depends on the old row lengths.
 */
#include "ui/gui_multiline_edit.h"

#include <algorithm>

#include "platform/win/virtual_keys.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"

namespace UI {

namespace {

constexpr wchar_t kBackspace = 8;
constexpr wchar_t kCtrlV = 22;

}  // namespace

GUIMultilineEdit::GUIMultilineEdit(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : GUITextEntry(TypeMultilineEditBox, elementId, parentElement, rect) {}

void GUIMultilineEdit::Create(const char* textureName, GUIFont* textFont, const Color& colour) {
    CreateEntry(textureName, textFont, colour);
}

void GUIMultilineEdit::Reset() {
    GUITextEntry::Reset();
    // The next user of a pooled box starts with no rows or caret of the last one.
    rowLengths_.clear();
    caretRow_ = caretColumn_ = 0;
}

void GUIMultilineEdit::SetTextPos(int32_t x, int32_t y) {
    IGUIElement::SetTextPos(x, y);
    // With empty text the caret rests at the start of the text rectangle and no rows are needed.
    caretRect_ = textRect;
    if (text.empty()) return;
    BuildRows();
    PlaceCaret();
}

void GUIMultilineEdit::SetText(const wchar_t* value) {
    Clear();
    // Null leaves the box empty. Rows are not built here: rowLengths_ stays empty until SetTextPos
    // or an edit fills it.
    if (!value) return;
    text = value;
    mask_.assign(text.size(), L'*');
}

void GUIMultilineEdit::Clear() {
    text.clear();
    mask_.clear();
    rowLengths_.clear();
    textRect = absoluteRect;
    // The offset is applied to the restored rectangle first, so that the caret rectangle copied
    // below includes it.
    SetTextOffset(textOffset);
    caretRect_ = textRect;
    caretColumn_ = caretRow_ = 0;
}

void GUIMultilineEdit::Paste(HWND window) {
    // Each character passes the same checks as a typed one, so a paste can be taken in part when
    // the length limit is reached.
    for (wchar_t c : ClipboardText(window)) {
        if (c == L'\n') {
            InsertNewline();
        } else {
            InsertChar(c);
        }
    }
}

int32_t GUIMultilineEdit::CaretHeight() const { return font ? font->GetLineHeight(nullptr) : 0; }

// rowLengths_ covers the completed rows, newlines included; the open last row is what remains. For
// "ab\ncd" it holds {3}, so row 1 starts at 3 and is 5 - 3 = 2 long. A row beyond the last one
// starts at the end of the text.
int32_t GUIMultilineEdit::RowStart(int32_t row) const {
    if (row > CompletedRows()) return Length();
    int32_t start = 0;
    for (int32_t r = 0; r < row; ++r) start += rowLengths_[static_cast<size_t>(r)];
    return start;
}

int32_t GUIMultilineEdit::RowLength(int32_t row) const {
    if (row < CompletedRows()) return rowLengths_[static_cast<size_t>(row)];
    return Length() - RowStart(row);
}

size_t GUIMultilineEdit::CaretIndex() const {
    // The clamp keeps the index within what a string insert accepts, from 0 to the length.
    return static_cast<size_t>(std::clamp(RowStart(caretRow_) + caretColumn_, 0, Length()));
}

void GUIMultilineEdit::BuildRows() {
    rowLengths_.clear();
    std::wstring current;
    for (wchar_t c : text) {
        if (c == L'\n') {
            rowLengths_.push_back(static_cast<int32_t>(current.size()) + 1);
            current.clear();
            continue;
        }
        current += c;
        // The character that overflows opens the next row: if three fit, "abcde" gives a completed
        // row of 3 and leaves "de" open.
        if (static_cast<float>(Width(current)) > RowLimit()) {
            rowLengths_.push_back(static_cast<int32_t>(current.size()) - 1);
            current.assign(1, c);
        }
    }
}

void GUIMultilineEdit::PlaceCaret() {
    const std::wstring& measured = Measured();
    // substr throws for a start past the end, and a negative column would turn into a huge count,
    // so both are limited.
    auto start =
        static_cast<size_t>(std::min<int32_t>(RowStart(caretRow_), static_cast<int32_t>(measured.size())));
    auto w =
        static_cast<float>(Width(measured.substr(start, static_cast<size_t>(std::max(0, caretColumn_)))));
    auto down = static_cast<float>((font ? font->GetLineHeight(nullptr) : 0) * caretRow_);
    caretRect_ = GUIRect{textRect.top + down, textRect.bottom + down, textRect.left + w - 2.0f,
                         textRect.right + w - 2.0f};
    ShowCaretToInputMethod();
}

// Expects exactly one character inserted at the caret. If the row up to the caret is now too wide,
// that character has wrapped, and the caret follows it to column 1 of the next row.
void GUIMultilineEdit::Advance() {
    BuildRows();
    ++caretColumn_;
    const std::wstring& measured = Measured();
    auto start =
        static_cast<size_t>(std::min<int32_t>(RowStart(caretRow_), static_cast<int32_t>(measured.size())));
    if (static_cast<float>(Width(measured.substr(start, static_cast<size_t>(caretColumn_)))) > RowLimit()) {
        ++caretRow_;
        caretColumn_ = 1;
    }
    PlaceCaret();
}

bool GUIMultilineEdit::Refused() const {
    int32_t lineHeight = font ? font->GetLineHeight(nullptr) : 0;
    // Counts the present rows, the open one included. With a line height of 16 and a box 50 high,
    // three rows need 48 and still take input; four need 64 and do not.
    bool full = absoluteRect.Height() < static_cast<float>(lineHeight * (CompletedRows() + 1));
    return Length() >= maxText_ || full;
}

bool GUIMultilineEdit::InsertChar(wchar_t c) {
    if (IsReserved(c) || Refused()) return false;
    RestartBlink();
    if (RefusedByNumberFilter(c)) return false;
    size_t at = CaretIndex();
    text.insert(at, 1, c);
    // mask_ holds one star per character of text, so both change together.
    mask_.insert(std::min(at, mask_.size()), 1, L'*');
    Advance();
    NotifyEdited();
    return true;
}

void GUIMultilineEdit::InsertNewline() {
    if (Refused()) return;
    RestartBlink();
    // The index is taken while the caret still stands in the old row.
    size_t at = CaretIndex();
    text.insert(at, 1, L'\n');
    mask_.insert(std::min(at, mask_.size()), 1, L'*');
    ++caretRow_;
    caretColumn_ = 0;
    BuildRows();
    PlaceCaret();
}

bool GUIMultilineEdit::HandleChar(GUIEvent* event) {
    auto c = static_cast<wchar_t>(event->charCode);
    if (c == kBackspace) {
        RestartBlink();
        if (event->keyDown) return false;
        if (caretRow_ == 0 && caretColumn_ == 0) return true;
        // From column 0 the character to erase is the last one of the row before. In "ab\ncd" the
        // caret goes from row 1 to row 0, column 3 - 1 = 2, which is the newline; erasing it joins
        // the rows.
        if (--caretColumn_ < 0) {
            --caretRow_;
            caretColumn_ = RowLength(caretRow_) - 1;
        }
        size_t at = CaretIndex();
        if (at < text.size()) text.erase(at, 1);
        if (at < mask_.size()) mask_.erase(at, 1);
        BuildRows();
        PlaceCaret();
        NotifyEdited();
        return true;
    }
    // Tab and Esc are consumed without entering the text.
    if (c == 9 || c == 27) return true;
    if (c == 13) {
        InsertNewline();
        return true;
    }
    if (event->ctrl) {
        // Nothing is ever copied out of this box.
        if (c == kCtrlV) Paste(clipboardWindow_);
        NotifyFresh(EditEnter);
        return true;
    }
    InsertChar(c);
    return true;
}

bool GUIMultilineEdit::HandleKey(GUIEvent* event) {
    int32_t key = event->keyCode;
    if (key == platform::VK_TAB || key == platform::VK_SHIFT || key == platform::VK_CONTROL ||
        key == platform::VK_INSERT) {
        Notify(event);
        return true;
    }
    // The four arrow codes are consecutive, so past this test the default case below can only be
    // the down key.
    if (key < platform::VK_LEFT || key > platform::VK_DOWN) return true;
    RestartBlink();
    if (!event->keyDown) return false;
    switch (key) {
        case platform::VK_LEFT:
            if (caretRow_ == 0 && caretColumn_ == 0) return true;
            if (--caretColumn_ < 0) {
                --caretRow_;
                caretColumn_ = RowLength(caretRow_);
            }
            PlaceCaret();
            return true;
        case platform::VK_UP:
            if (caretRow_ == 0) return true;
            --caretRow_;
            // A row too short for the column puts the caret before its last character: for "ab\n"
            // column 5 becomes 3 - 1 = 2, in front of the newline.
            if (RowLength(caretRow_) < caretColumn_) caretColumn_ = RowLength(caretRow_) - 1;
            PlaceCaret();
            return Notify(event);
        case platform::VK_RIGHT:
            if (RowStart(caretRow_) + caretColumn_ >= Length()) return true;
            ++caretColumn_;
            if (caretRow_ < CompletedRows() && RowLength(caretRow_) < caretColumn_) {
                ++caretRow_;
                caretColumn_ = 0;
            }
            // Stepping over a newline enters the next row: in "ab\ncd" the caret passes index 2
            // and lands in row 1, column 0. The column test keeps a caret that has just changed
            // rows from moving down twice.
            if (caretColumn_ > 0 && text[CaretIndex() - 1] == L'\n') {
                ++caretRow_;
                caretColumn_ = 0;
            }
            PlaceCaret();
            return true;
        default:
            if (caretRow_ >= CompletedRows()) return true;
            ++caretRow_;
            if (caretRow_ == CompletedRows()) {
                // The open last row does not end in a newline, so its full length is a valid
                // column.
                caretColumn_ = std::min(caretColumn_, Length() - RowStart(caretRow_));
            } else if (RowLength(caretRow_) < caretColumn_) {
                caretColumn_ = RowLength(caretRow_) - 1;
            }
            PlaceCaret();
            return Notify(event);
    }
}

void GUIMultilineEdit::Render() {
    if (!visible || IsRenderSuppressed() || !font) return;
    font->SetColor(fontColor.fr, fontColor.fg, fontColor.fb, fontColor.fa);
    ApplyFontClip();
    uint32_t format = textFormat | TextMultiLine;
    if (focused_) font->DrawText(caretGlyph_.c_str(), caretRect_, format, textWeight, textScale);
    GUIRect area = textRect;
    // Scaling stretches a copy from its top left corner; textRect itself stays unscaled.
    area.right = area.left + textRect.Width() * onScale.x;
    area.bottom = area.top + textRect.Height() * onScale.y;
    font->DrawText(text.c_str(), area, format, textWeight, textScale);
}

}  // namespace UI
