#include "world/name_text.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "ui/gui_font.h"
#include "ui/gui_rect.h"
#include "ui/gui_text.h"

namespace {

constexpr size_t kTextBytes = 64;
constexpr size_t kFormatBytes = 256;
constexpr size_t kWideCharacters = 63;
// Labels converted lately, by their bytes: the same names and titles are drawn every frame, and
// converting them each time cost a conversion and an allocation per object per frame.
constexpr size_t kConvertedLines = 512;

struct ConvertedLine {
    std::string text;
    std::wstring wide;
    bool filled = false;
};

// The label's text for the font, cut to the characters a label shows.
const std::wstring& WideLine(std::string_view text) {
    static std::array<ConvertedLine, kConvertedLines> lines;
    ConvertedLine& line = lines[std::hash<std::string_view>{}(text) % kConvertedLines];
    if (!line.filled || line.text != text) {
        line.text.assign(text);
        line.wide = platform::AnsiToWideText(text);
        if (line.wide.size() > kWideCharacters) line.wide.resize(kWideCharacters);
        line.filled = true;
    }
    return line.wide;
}

}  // namespace

void DrawNameText(const TemplateFontText& font, int x, int y, const char* format, ...) {
    const UI::GUIText* colourText = font.text.Get();
    if (font.font == nullptr || colourText == nullptr || format == nullptr) return;
    // Formatted whole first, so that a double-byte character across the cut shows as cut.
    char buffer[kFormatBytes];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) return;
    const std::string_view text(buffer, platform::AnsiPrefixLength(buffer, kTextBytes - 1));
    const std::wstring& wide = WideLine(text);
    const float width = static_cast<float>(font.font->GetTextWidth(wide.c_str()));
    const float height = static_cast<float>(font.font->GetLineHeight(wide.c_str()));
    const UI::GUIRect rect{static_cast<float>(y), static_cast<float>(y) + height, static_cast<float>(x),
                           static_cast<float>(x) + width};
    const Color& colour = colourText->fontColor;
    font.font->SetColor(colour.fr, colour.fg, colour.fb, colour.fa);
    font.font->ClearClipRect();
    font.font->DrawText(wide.c_str(), rect, 0, 0, 1.0f);
}

int LabelPixel(float value) {
    constexpr float limit = static_cast<float>(kLabelPixelLimit);
    // A value that is no number fails the comparison and goes with the far left.
    if (!(value > -limit)) return -kLabelPixelLimit;
    return static_cast<int>(std::min(value, limit));
}

const TemplateFontText* FindTemplateFont(const char* name) {
    if (name == nullptr) return nullptr;
    for (const TemplateFontText& entry : g_TemplateFonts)
        if (std::strcmp(entry.templateName, name) == 0) return &entry;
    return nullptr;
}
