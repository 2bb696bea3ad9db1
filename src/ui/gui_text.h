#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/gui_element.h"

namespace UI {

// Words that turn a "&"-delimited segment of a line into a link, and its hover colour.
struct TextSelectKey {
    std::vector<std::wstring> words;  // all must occur in the segment wrapped in "&"
    Color colour;
};

// The text element: a text wrapped at word boundaries into display lines, optionally fitted
// to its content, with link segments that light up under the mouse.
class GUIText : public IGUIElement {
public:
    GUIText(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;
    void Render() override;
    int32_t GetHeight() override;
    void Auto() override;
    void UpdateAbsoluteRect() override;
    void SetText(const wchar_t* value) override;
    GUIFont* SetFont(GUIFont* value) override;

    // Runs once per use: font, colour and an optional image.
    void Create(const char* textureName, GUIFont* textFont, const Color& colour);
    std::wstring GetTextSelect() const { return selectText_; }
    GUIRect GetSelectRect() const { return selectRect_; }
    void Clear();
    // The text another text shows, as SetText gave it: its lines are taken as they are where the
    // two share font, line height and width (SetText would lay them out alike), and laid out
    // again otherwise.
    void SetTextLike(const GUIText& laidOut);
    // Stores the text as it is, without wrapping.
    void ReplaceText(const wchar_t* value);
    // Appends the text as a new line.
    void AddText(const wchar_t* value);
    void AppendText(const wchar_t* value, int32_t) { AddText(value); }
    // The index of the line under the screen point, or -1.
    int32_t GetLineAt(int32_t x, int32_t y) const;
    int32_t GetLineCount() const { return rowCount_; }
    void RemoveFirstLine();
    void AddTextSelectKey(const TextSelectKey& key) { selectKeys_.push_back(key); }
    TextSelectKey* GetTextSelectKey(size_t index) {
        return index < selectKeys_.size() ? &selectKeys_[index] : nullptr;
    }
    const std::vector<std::wstring>& GetLines() const { return lines_; }
    // How many times any text was laid out into lines, for the measures of what a frame costs.
    static uint64_t LayoutCount();

private:
    void WrapText();
    void WrapWords();
    void KeepClosingPunctuationOffLineStarts();
    void BuildLines();
    int32_t RowsOf(const std::wstring& value);
    void FitHeightToRows();

    std::vector<TextSelectKey> selectKeys_;
    int32_t hoveredKey_ = -1;  // index into selectKeys_
    std::wstring selectText_;
    GUIRect selectRect_;
    std::vector<std::wstring> lines_;
    int32_t rowCount_ = 0;
    int32_t lineHeight_ = 1;
};

}  // namespace UI
