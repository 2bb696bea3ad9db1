/*
 * Edits one line of text: typed characters, keys, clipboard and mouse clicks change the text, the
 * caret and the selection. caret_, firstVisible_, selStart_ and selEnd_ are character indices,
 * while caretX_ and anchorX_ are the pixel ends of the same selection. An edit changes text and
 * mask_ together, moves the caret, and then lets PlaceCaret turn the index into pixels. Collapse
 * comes after that, because it copies the fresh caretX_. Render draws from firstVisible_ on, with
 * the caret as a piece of text of its own.
 */
#include "ui/gui_edit.h"

#include <algorithm>
#include <cmath>

#include "platform/win/clipboard.h"
#include "platform/win/code_page.h"
#include "platform/win/virtual_keys.h"
#include "ui/gui_font.h"
#include "ui/gui_manager.h"

namespace UI {

namespace {

constexpr wchar_t kBackspace = 8;
constexpr wchar_t kCtrlC = 3;
constexpr wchar_t kCtrlV = 22;

}  // namespace

GUIEdit::GUIEdit(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : GUITextEntry(TypeEditBox, elementId, parentElement, rect) {}

void GUIEdit::Create(const char* textureName, GUIFont* textFont, const Color& colour) {
    if (!CreateEntry(textureName, textFont, colour)) return;
    caretX_ = anchorX_ = static_cast<int32_t>(absoluteRect.left);
}

void GUIEdit::Reset() {
    GUITextEntry::Reset();
    caret_ = firstVisible_ = 0;
    rightAlign_ = false;
    selStart_ = selEnd_ = 0;
}

void GUIEdit::SetTextPos(int32_t x, int32_t y) {
    IGUIElement::SetTextPos(x, y);
    caretRect_ = textRect;
    if (text.empty()) return;
    auto w = static_cast<float>(Width(DisplayText().substr(0, static_cast<size_t>(caret_))));
    caretRect_.left = textRect.left + w - 3.0f;
    caretRect_.right = textRect.right + w - 3.0f;
}

// Null leaves the box empty. The caret stays at 0, and neither maxText_ nor the number filter is
// applied, unlike in InsertChar.
void GUIEdit::SetText(const wchar_t* value) {
    Clear();
    if (!value) return;
    text = value;
    mask_.assign(text.size(), L'*');
}

void GUIEdit::SetRightAlign(bool value) {
    rightAlign_ = value;
    // Held back while focused: PlaceCaret measures from the left edge of textRect, which does not
    // fit text aligned to the right.
    if (value && !focused_) textFormat |= TextRight;
}

void GUIEdit::Clear() {
    text.clear();
    mask_.clear();
    // The offset is applied to a fresh rectangle, and caretRect_ is copied after that so it
    // includes the offset.
    textRect = absoluteRect;
    SetTextOffset(textOffset);
    caretRect_ = textRect;
    caretX_ = anchorX_ = static_cast<int32_t>(caretRect_.left);
    caret_ = selStart_ = selEnd_ = firstVisible_ = 0;
}

// Leaves both arguments untouched when nothing is selected, so the caller must set them
// beforehand. Adding 2 undoes the shift made by PlaceCaret: text starting at 100 with 30 before
// the caret gives a caretX_ of 128 and a reported edge of 130.
void GUIEdit::GetSelectionRange(int32_t& from, int32_t& to) const {
    if (caretX_ == anchorX_) return;
    from = std::min(caretX_, anchorX_) + 2;
    to = std::max(caretX_, anchorX_) + 2;
}

void GUIEdit::Copy(HWND window) {
    if (selStart_ == selEnd_) return;
    // The selection may have been made in either direction, so its ends are put in order first.
    int32_t low = std::min(selStart_, selEnd_);
    int32_t high = std::max(selStart_, selEnd_);
    std::wstring selected = text.substr(static_cast<size_t>(low), static_cast<size_t>(high - low));
    selStart_ = selEnd_;
    // A password never leaves the box.
    if (!window || password_) return;
    std::string ansi = platform::WideToAnsiText(selected);
    // The limit counts bytes after conversion, where one character can take more than one.
    ansi.resize(platform::AnsiPrefixLength(ansi, kCopyBytes));
    platform::GetClipboardService().SetText(ansi);
}

void GUIEdit::Paste(HWND window) {
    // Each character passes the checks of InsertChar; a refused one is skipped and the rest are
    // still tried.
    for (wchar_t c : ClipboardText(window)) InsertChar(c);
}

void GUIEdit::PlaceCaret() {
    const std::wstring& shown = DisplayText();
    // substr throws when it starts past the end, hence the clamp.
    auto from = static_cast<size_t>(std::min<int32_t>(firstVisible_, static_cast<int32_t>(shown.size())));
    auto count = static_cast<size_t>(std::max(0, caret_ - firstVisible_));
    auto w = static_cast<float>(Width(shown.substr(from, count)));
    caretRect_ = GUIRect{textRect.top, textRect.bottom, textRect.left + w - 2.0f, textRect.right + w - 2.0f};
    caretX_ = static_cast<int32_t>(caretRect_.left);
    ShowCaretToInputMethod();
}

GUIRect GUIEdit::TextArea() const {
    GUIRect area = textRect;
    // Scaled width, but not beyond the right edge of the box.
    area.right = std::min(textRect.left + textRect.Width() * onScale.x, absoluteRect.right);
    return area;
}

// Picks the character boundary closest to x by measuring ever longer prefixes from firstVisible_.
// With text starting at 100 and boundaries at 110 and 120, x = 116 is 16, 6 and 4 away, so the
// caret goes two characters in. At 115 the last two tie and the earlier one stays.
void GUIEdit::PlaceCaretAt(float x) {
    const std::wstring& shown = DisplayText();
    const int32_t from = std::min(firstVisible_, static_cast<int32_t>(shown.size()));
    int32_t nearest = from;
    float nearestDistance = std::abs(x - textRect.left);
    for (int32_t boundary = from + 1; boundary <= static_cast<int32_t>(shown.size()); ++boundary) {
        auto w = static_cast<float>(
            Width(shown.substr(static_cast<size_t>(from), static_cast<size_t>(boundary - from))));
        if (w > ShownWidth()) break;
        float distance = std::abs(x - (textRect.left + w));
        if (distance < nearestDistance) {
            nearest = boundary;
            nearestDistance = distance;
        }
    }
    caret_ = nearest;
    PlaceCaret();
    Collapse();
}

// The caller makes sure caret_ is below the length. selEnd_ stays put, so with shift held the
// selection grows; other callers follow with Collapse.
void GUIEdit::MoveRight() {
    ++caret_;
    const std::wstring& shown = DisplayText();
    auto count = static_cast<size_t>(caret_ - firstVisible_);
    // Once the caret passes the shown width, the view jumps by a third of the distance: caret 12
    // and firstVisible_ 0 make it 4.
    if (static_cast<float>(Width(shown.substr(static_cast<size_t>(firstVisible_), count))) > ShownWidth())
        firstVisible_ += (caret_ - firstVisible_) / 3;
    PlaceCaret();
    selStart_ = caret_;
}

void GUIEdit::Erase(int32_t index) {
    text.erase(static_cast<size_t>(index), 1);
    if (static_cast<size_t>(index) < mask_.size()) mask_.erase(static_cast<size_t>(index), 1);
}

void GUIEdit::Collapse() {
    selStart_ = selEnd_ = caret_;
    anchorX_ = caretX_;
}

bool GUIEdit::InsertChar(wchar_t c) {
    if (IsReserved(c) || Length() >= maxText_) return false;
    RestartBlink();
    if (RefusedByNumberFilter(c)) return false;
    // Inserted before MoveRight, which steps over the new character and measures it.
    text.insert(static_cast<size_t>(caret_), 1, c);
    mask_.insert(std::min(static_cast<size_t>(caret_), mask_.size()), 1, L'*');
    MoveRight();
    Collapse();
    NotifyEdited();
    FireScriptEvent(ScriptOnSound);
    return true;
}

bool GUIEdit::OnEvent(GUIEvent* event) {
    // The base class goes first, so focused_ below already reflects this click.
    bool answer = GUITextEntry::OnEvent(event);
    if (event->type == GUIEventMouse && event->mouseKind == MouseLeftDown && clickFocus_ && focused_ &&
        absoluteRect.Contains(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY)))
        PlaceCaretAt(static_cast<float>(event->mouseX));
    return answer;
}

bool GUIEdit::HandleChar(GUIEvent* event) {
    auto c = static_cast<wchar_t>(event->charCode);
    if (c == kBackspace) {
        RestartBlink();
        // Backspace acts on the event without keyDown; the other one changes nothing in the text.
        if (event->keyDown) return false;
        if (caret_ > 0) {
            --caret_;
            Erase(caret_);
            // Keeps a character in view before the caret: from caret 5 and firstVisible_ 4, the
            // caret goes to 4 and the view to 3.
            if (firstVisible_ == caret_ && firstVisible_ > 0) --firstVisible_;
            PlaceCaret();
            Collapse();
            NotifyEdited();
        }
        return true;
    }
    // Tab, Enter and Escape are consumed here rather than inserted.
    if (c == 9 || c == 13 || c == 27) return true;
    if (event->ctrl) {
        if (c == kCtrlC) Copy(clipboardWindow_);
        if (c == kCtrlV) Paste(clipboardWindow_);
        NotifyFresh(EditEnter);
        return true;
    }
    InsertChar(c);
    return true;
}

bool GUIEdit::HandleKey(GUIEvent* event) {
    int32_t key = event->keyCode;
    switch (key) {
        case platform::VK_TAB:
        case platform::VK_RETURN:
        case platform::VK_ESCAPE:
        case platform::VK_SHIFT:
        case platform::VK_CONTROL:
        case platform::VK_INSERT:
            Notify(event);
            return true;
        case platform::VK_END:
        case platform::VK_HOME:
        case platform::VK_LEFT:
        case platform::VK_RIGHT:
        case platform::VK_DELETE:
            // These keys act on the way down; the key-up event is left unhandled.
            if (!event->keyDown) return false;
            break;
        default:
            break;
    }
    // Win32 numbers END, HOME, LEFT, UP and RIGHT from 35 to 39, so UP is inside this range and
    // DOWN, 40, is not.
    if (key >= platform::VK_END && key <= platform::VK_RIGHT) RestartBlink();
    switch (key) {
        case platform::VK_END:
            while (caret_ < Length()) MoveRight();
            Collapse();
            return true;
        case platform::VK_HOME:
            if (caret_ > 0) {
                caret_ = firstVisible_ = 0;
                PlaceCaret();
                Collapse();
            }
            return true;
        case platform::VK_LEFT:
            if (caret_ > 0) {
                if (caret_ == firstVisible_ + 1 && firstVisible_ > 0) --firstVisible_;
                --caret_;
                PlaceCaret();
                if (event->shift) {
                    // selEnd_ and anchorX_ stay where the selection began.
                    selStart_ = caret_;
                } else {
                    Collapse();
                }
            }
            return true;
        case platform::VK_RIGHT:
            if (caret_ < Length()) {
                MoveRight();
                if (!event->shift) Collapse();
            }
            return true;
        case platform::VK_UP:
        case platform::VK_DOWN:
            Collapse();
            return Notify(event);
        case platform::VK_DELETE:
            if (caret_ >= Length()) return true;
            // The caret index does not change, so no PlaceCaret is needed.
            Erase(caret_);
            Collapse();
            return NotifyEdited();
        default:
            return true;
    }
}

void GUIEdit::Render() {
    if (!visible || IsRenderSuppressed() || !font) return;
    font->SetColor(fontColor.fr, fontColor.fg, fontColor.fb, fontColor.fa);
    ApplyFontClip();
    uint32_t format = textFormat | TextSingleLine;
    // Drawn before the check for empty text, so an empty focused box still shows its caret.
    if (focused_) font->DrawText(caretGlyph_.c_str(), caretRect_, format, textWeight, textScale);
    if (text.empty()) return;
    GUIRect area = TextArea();
    const std::wstring& shown = DisplayText();
    const wchar_t* visibleText = shown.c_str() + std::min(static_cast<size_t>(firstVisible_), shown.size());
    // Aligned to the right, a text wider than the box would start left of it: it starts at the
    // left edge instead and stops at the right one.
    if ((format & TextRight) && static_cast<float>(Width(visibleText)) > area.Width()) format &= ~TextRight;
    font->DrawText(visibleText, area, format, textWeight, textScale);
}

}  // namespace UI
