/*
 * Lays out text in rows, draws it and finds the marked phrase under the pointer. SetText stores
 * the text with line breaks added, splits it into lines_ and, for automatic size, fits the
 * rectangle to them. Render gives the whole text to the font, while hit testing works on lines_,
 * so both must break rows at the same places. Layout depends on the font, the line height and the
 * width of textRect, so Create comes before the first text. OnEvent records the hovered phrase and
 * its rectangle, which Render then draws over the text in the key's colour.
 */
#include "ui/gui_text.h"

#include <algorithm>
#include <string_view>

#include "ui/gui_font.h"
#include "ui/gui_manager.h"

namespace UI {

GUIText::GUIText(int32_t elementId, IGUIElement* parentElement, const GUIRect& rect)
    : IGUIElement(TypeText, elementId, parentElement, rect) {}

void GUIText::Create(const char* textureName, GUIFont* textFont, const Color& colour) {
    if (!MarkInUse()) return;
    responseMouse = false;
    font = textFont;
    if (font) {
        ++font->refCount;
        lineHeight_ = font->GetLineHeight(nullptr);
    }
    fontColor = colour;
    if (textureName) SetTexture(GUIManager::Instance()->LoadTexture(textureName, nullptr));
    UpdateAbsoluteRect();
    // Wrapping measures against textRect, so it is set once the absolute rectangle has been
    // computed.
    textRect = absoluteRect;
}

void GUIText::Reset() {
    IGUIElement::Reset();
    lineHeight_ = 1;
    Clear();
}

// The select keys survive, so new text can be matched against the same ones.
void GUIText::Clear() {
    text.clear();
    lines_.clear();
    rowCount_ = 0;
    selectText_.clear();
    hoveredKey_ = -1;
}

// Only the line height follows the new font here; the existing rows are not laid out again.
GUIFont* GUIText::SetFont(GUIFont* value) {
    IGUIElement::SetFont(value);
    if (font) lineHeight_ = font->GetLineHeight(nullptr);
    return font;
}

// The caller must have checked the font. The division is whole: a text height of 48 with lines of
// 16 gives 3 rows.
int32_t GUIText::RowsOf(const std::wstring& value) {
    // A font without a line height gives no rows rather than a division by zero.
    if (lineHeight_ == 0) return 0;
    return font->GetTextHeight(value.c_str(), static_cast<int32_t>(textRect.Width())) / lineHeight_;
}

void GUIText::FitHeightToRows() {
    relativeRect.bottom = relativeRect.top + static_cast<float>(lineHeight_ * rowCount_);
    baseRect = relativeRect;
    UpdateAbsoluteRect();
}

// The order matters: BuildLines reads the breaks that WrapText added, and Auto reads the lines
// that BuildLines made. Null leaves the old text, while an empty string gives one empty line when
// there is a font.
void GUIText::SetText(const wchar_t* value) {
    if (!value) return;
    text = value;
    WrapText();
    BuildLines();
    Auto();
}

void GUIText::SetTextLike(const GUIText& laidOut) {
    // Rows can be copied only if they would come out the same here, which takes the same font,
    // line height and width. Otherwise the text is laid out anew.
    if (!font || font != laidOut.font || lineHeight_ != laidOut.lineHeight_ ||
        textRect.Width() != laidOut.textRect.Width()) {
        SetText(laidOut.text.c_str());
        return;
    }
    text = laidOut.text;
    lines_ = laidOut.lines_;
    rowCount_ = laidOut.rowCount_;
    Auto();
}

// The new text is neither wrapped nor split: lines_ and rowCount_ keep the previous layout, and
// Auto sizes from it.
void GUIText::ReplaceText(const wchar_t* value) {
    if (!value) return;
    text = value;
    Auto();
}

void GUIText::AddText(const wchar_t* value) {
    if (!font || !value) return;
    if (!text.empty()) text += L'\n';
    text += value;
    WrapText();
    rowCount_ = RowsOf(text);
    BuildLines();
    if (isAuto) FitHeightToRows();
}

void GUIText::WrapText() {
    if (!font || textRect.Width() == 0.0f) return;
    // Words go first, because the second pass measures the rows that the word breaks leave.
    WrapWords();
    KeepClosingPunctuationOffLineStarts();
}

void GUIText::WrapWords() {
    // Text with neither spaces nor line breaks has no word boundary to break at, so it is left for
    // the breaks between characters.
    if (text.find_first_of(L" \n") == std::wstring::npos) return;
    auto lineWidth = static_cast<int32_t>(textRect.Width());
    if (lineWidth < 1) return;

    std::vector<std::wstring> tokens;
    std::wstring rest = text;
    for (;;) {
        // A word keeps its trailing space and a line break becomes a token of its own: "ab cd\nef"
        // gives "ab ", "cd", "\n" and "ef".
        size_t at = rest.find_first_of(L" \n");
        if (at == std::wstring::npos) break;
        if (rest[at] == L' ') {
            tokens.push_back(rest.substr(0, at + 1));
        } else {
            tokens.push_back(rest.substr(0, at));
            tokens.emplace_back(L"\n");
        }
        rest.erase(0, at + 1);
    }
    tokens.push_back(rest);

    text.clear();
    int32_t m = 0;
    for (const std::wstring& token : tokens) {
        if (token == L"\n") {
            m = 0;
        } else {
            int32_t v = font->GetTextWidth(token.c_str());
            // A word wider than the line counts only with what is left of it on its last row.
            m += v % lineWidth;
            // In a row of 100 with 60 used, a word of 50 makes 110, so a break goes before it and
            // the new row starts with 50 used. A word of 250 at the start of a row counts as 50.
            if (static_cast<float>(m) > textRect.Width()) {
                text += L'\n';
                m = v;
            }
        }
        text += token;
    }
}

namespace {

// Marks that close a phrase or a quotation in Chinese text: none may begin a line.
bool IsClosingPunctuation(wchar_t c) {
    static constexpr std::wstring_view kClosing =
        L"\u3002\uFF0C\u3001\uFF1B\uFF1A\uFF1F\uFF01\u201D\u2019"
        L"\uFF09\u300B\u3009\u300D\u300F\u3011\u2026.,;:?!)";
    return kClosing.find(c) != std::wstring_view::npos;
}

}  // namespace

// Lines break between any two characters once a line is full (the font and BuildLines do so
// where the text has no line break). Where that break would start a line with closing
// punctuation, the line breaks one character earlier instead, so that the mark stays with the
// character it closes; a line of nothing but such marks keeps the plain break.
void GUIText::KeepClosingPunctuationOffLineStarts() {
    const float lineWidth = textRect.Width();
    std::wstring wrapped;
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\n') {
            wrapped += line;
            wrapped += c;
            line.clear();
            continue;
        }
        line += c;
        // A single character is accepted even if it is wider than the row, since there is nothing
        // before it to break after.
        if (line.size() < 2 || static_cast<float>(font->GetTextWidth(line.c_str())) <= lineWidth) continue;
        // c starts the next line. The character before it goes along unless it is a mark too or
        // ends a colour escape ("|c" and eight digits), which must stay whole.
        const bool escapeNear =
            line.find(L'|', line.size() > 12 ? line.size() - 12 : 0) != std::wstring::npos;
        // If four characters fit, "ABCD)" becomes "ABC", a line break and "D)". An escape is ten
        // characters long, so the last twelve of the line include the bar of one that ends right
        // before c. Three characters are required so that at least one stays on the old row.
        if (line.size() >= 3 && IsClosingPunctuation(c) && !IsClosingPunctuation(line[line.size() - 2]) &&
            !escapeNear) {
            wrapped.append(line, 0, line.size() - 2);
            wrapped += L'\n';
            line.erase(0, line.size() - 2);
        } else {
            // No line break is written here, because the font breaks a full row at this point by
            // itself. Only the measuring starts again with c.
            wrapped.append(line, 0, line.size() - 1);
            line.erase(0, line.size() - 1);
        }
    }
    wrapped += line;
    text = std::move(wrapped);
}

namespace {

uint64_t g_textLayouts = 0;

}  // namespace

// Grows by one for each BuildLines with a font, and not when SetTextLike copies rows, so the
// difference of two readings counts the layouts between them.
uint64_t GUIText::LayoutCount() { return g_textLayouts; }

void GUIText::BuildLines() {
    if (!font) return;
    ++g_textLayouts;
    rowCount_ = RowsOf(text);
    lines_.clear();
    std::wstring line;
    for (wchar_t c : text) {
        line += c;
        int32_t width = font->GetTextWidth(line.c_str());
        // The character that overflows is taken off again and starts the next line; a line break
        // is dropped. If three characters fit, "abcde" gives "abc" and "de".
        if (static_cast<float>(width) > textRect.Width() || c == L'\n') {
            line.pop_back();
            lines_.push_back(line);
            line = c == L'\n' ? std::wstring() : std::wstring(1, c);
        }
    }
    // The remainder is added even when empty, so with a font lines_ ends up with at least one
    // entry.
    lines_.push_back(line);
}

// The top left corner stays, and the size becomes the number of lines times the line height by the
// widest line: three lines of 16 make a height of 48.
void GUIText::Auto() {
    if (!font || !isAuto) return;
    relativeRect.bottom =
        relativeRect.top + static_cast<float>(lines_.size()) * static_cast<float>(lineHeight_);
    int32_t widest = 0;
    for (const std::wstring& line : lines_) widest = std::max(widest, font->GetTextWidth(line.c_str()));
    relativeRect.right = relativeRect.left + static_cast<float>(widest);
    baseRect = relativeRect;
    UpdateAbsoluteRect();
}

void GUIText::RemoveFirstLine() {
    if (!font) return;
    size_t newline = text.find(L'\n');
    if (newline == std::wstring::npos) return;
    float lineWidth = textRect.Width();
    if (lineWidth == 0.0f) return;
    auto w = static_cast<float>(font->GetTextWidth(text.substr(0, newline).c_str()));
    // A first line of 250 in a width of 100 took three rows, from 3.5 cut down. A line of exactly
    // 100 is one row, where the formula would say two.
    int32_t rows = w == lineWidth ? 1 : static_cast<int32_t>(w / lineWidth + 1.0f);
    rowCount_ -= rows;
    text.erase(0, newline + 1);
    if (isAuto) FitHeightToRows();
}

int32_t GUIText::GetLineAt(int32_t x, int32_t y) const {
    auto fx = static_cast<float>(x);
    auto fy = static_cast<float>(y);
    if (!absoluteRect.Contains(fx, fy)) return -1;
    float rowHeight = static_cast<float>(lineHeight_) * scale.y;
    if (rowHeight == 0.0f) return -1;
    auto row = static_cast<int32_t>((fy - absoluteRect.top) / rowHeight);
    // The rectangle includes its bottom edge, so with three rows of 16 a point at 48 gives row 3;
    // this passes the test and the next line brings it back to row 2. Without any lines that same
    // step yields -1.
    if (row > rowCount_) return -1;
    if (row >= static_cast<int32_t>(lines_.size())) return static_cast<int32_t>(lines_.size()) - 1;
    return row;
}

int32_t GUIText::GetHeight() {
    if (!font) return 0;
    return font->GetTextHeight(text.c_str(), static_cast<int32_t>(textRect.Width()));
}

// The hovered phrase's rectangle is in absolute coordinates and would be out of date after a move,
// so the hover is dropped until the next mouse event.
void GUIText::UpdateAbsoluteRect() {
    IGUIElement::UpdateAbsoluteRect();
    hoveredKey_ = -1;
}

bool GUIText::OnEvent(GUIEvent* event) {
    if (event->type == GUIEventGUI) return event->guiKind == ScrollChanged ? true : Notify(event);
    if (event->type != GUIEventMouse) return Notify(event);
    if (event->mouseKind == MouseLeftDown) return true;
    bool leftUp = event->mouseKind == MouseLeftUp;
    if ((!leftUp && event->mouseKind != MouseMove) || !font) return Notify(event);

    // The last hover is kept so that entering, changing and leaving a phrase can be told apart
    // below.
    int32_t previousKey = hoveredKey_;
    GUIRect previousRect = selectRect_;
    selectText_.clear();
    selectRect_ = textRect;
    hoveredKey_ = -1;
    if (lines_.empty()) return Notify(event);
    int32_t row = GetLineAt(event->mouseX, event->mouseY);
    if (row == -1) return Notify(event);
    selectRect_.top += static_cast<float>(row * font->GetLineHeight(nullptr));
    auto dx = static_cast<int32_t>(static_cast<float>(event->mouseX) - textRect.left);
    if (dx < 0) return Notify(event);

    const std::wstring& line = lines_[static_cast<size_t>(row)];
    int32_t start = 0;
    size_t from = 0;
    // Each & separates two segments and takes no width. With characters 10 wide, "a&bc&d" has "bc"
    // from 10 to 30, so dx 15 selects it. The comparison is strict: a point exactly on a boundary
    // selects nothing.
    for (;;) {
        size_t amp = line.find(L'&', from);
        std::wstring segment = line.substr(from, amp == std::wstring::npos ? std::wstring::npos : amp - from);
        int32_t end = start + font->GetTextWidth(segment.c_str());
        if (start < dx && dx < end) {
            selectRect_.left = textRect.left + static_cast<float>(start);
            selectRect_.right = textRect.left + static_cast<float>(end);
            selectText_ = L"&" + segment + L"&";
            // The first key whose words all occur in the segment wins, so the order of the keys
            // matters. The segment is searched with an & at both ends, which lets a word that
            // includes them match the whole segment only.
            for (size_t k = 0; k < selectKeys_.size() && hoveredKey_ == -1; ++k) {
                const auto& words = selectKeys_[k].words;
                bool all = std::all_of(words.begin(), words.end(), [this](const std::wstring& word) {
                    return selectText_.find(word) != std::wstring::npos;
                });
                if (all) hoveredKey_ = static_cast<int32_t>(k);
            }
            if (hoveredKey_ == -1) selectText_.clear();
            break;
        }
        if (amp == std::wstring::npos) break;
        start = end;
        from = amp + 1;
    }

    // Leaving a phrase ends the event here, so no click or move notice follows for it.
    if (hoveredKey_ == -1 && previousKey != -1) {
        FireScriptEvent(ScriptOnTextLeft);
        NotifyCopy(event, TextLinkLeft);
        return true;
    }
    // The notice comes on entering a phrase or crossing to another one, not on each move within
    // it.
    if (hoveredKey_ != -1 &&
        (previousKey == -1 || selectRect_.left != previousRect.left || selectRect_.top != previousRect.top)) {
        FireScriptEvent(ScriptOnTextHovered);
        NotifyCopy(event, TextLinkHovered);
    }
    if (leftUp) {
        // The script event needs a key under the pointer, while the click notice below goes out
        // for plain text as well.
        if (hoveredKey_ != -1) FireScriptEvent(ScriptOnTextSelect);
        NotifyCopy(event, TextClicked);
    } else {
        NotifyCopy(event, TextMouseMove);
    }
    return Notify(event);
}

void GUIText::Render() {
    if (!visible || IsRenderSuppressed() || !font) return;
    font->SetColor(fontColor.fr, fontColor.fg, fontColor.fb, fontColor.fa);
    ApplyFontClip();
    font->DrawText(text.c_str(), textRect, textFormat, textWeight, textScale);
    // The range check covers a hover index that no longer fits the list of keys. The text colour
    // is put back afterwards, since the font object can be shared with other elements.
    if (hoveredKey_ >= 0 && hoveredKey_ < static_cast<int32_t>(selectKeys_.size())) {
        const Color& colour = selectKeys_[static_cast<size_t>(hoveredKey_)].colour;
        font->SetColor(colour.fr, colour.fg, colour.fb, colour.fa);
        font->DrawText(selectText_.c_str(), selectRect_, textFormat, textWeight, textScale);
        font->SetColor(fontColor.fr, fontColor.fg, fontColor.fb, fontColor.fa);
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->Render();
}

}  // namespace UI
