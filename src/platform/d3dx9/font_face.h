#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9_types.h"

// DrawText format flags, with their Windows values.
constexpr DWORD DT_TOP = 0x0;
constexpr DWORD DT_LEFT = 0x0;
constexpr DWORD DT_CENTER = 0x1;
constexpr DWORD DT_RIGHT = 0x2;
constexpr DWORD DT_VCENTER = 0x4;
constexpr DWORD DT_BOTTOM = 0x8;
constexpr DWORD DT_WORDBREAK = 0x10;
constexpr DWORD DT_SINGLELINE = 0x20;
constexpr DWORD DT_NOCLIP = 0x100;
constexpr DWORD DT_CALCRECT = 0x400;

namespace platform::d3dx9 {

// The one font file every face name resolves to: the installed WenQuanYi Micro Hei covers
// Latin and Chinese, which is what the game's texts hold.
const char* DefaultFontFile();

// A FreeType face at one pixel size, with the text layout GDI's DrawText does: lines broken
// at line feeds and, when asked, between words; aligned in a rectangle.
class FontFace {
public:
    struct Glyph {
        int advance = 0;  // pixels to the next pen position
        int left = 0;     // bitmap offset from the pen position
        int top = 0;      // bitmap top above the baseline
        int width = 0;
        int height = 0;
        std::vector<uint8_t> coverage;  // width * height, 0 to 255
    };
    struct Line {
        size_t begin = 0;  // characters [begin, end) of the text
        size_t end = 0;
        int width = 0;
    };
    // One laid-out glyph: its character and the position of its bitmap's top-left corner.
    struct Placement {
        wchar_t character;
        int x;
        int y;
    };

    // height: as a logical font's, negative for the character height, positive for the cell
    // height, 0 for a default; a weight above 400 is emboldened, italic is slanted.
    FontFace(int height, int weight, bool italic);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool valid() const { return face_ != nullptr; }
    int line_height() const { return line_height_; }
    int ascender() const { return ascender_; }
    const Glyph& glyph(wchar_t character);

    std::vector<Line> layout(const wchar_t* text, size_t count, int width, DWORD format);
    // The rectangle the text takes, placed as DrawText with DT_CALCRECT places it; answers the
    // text's height.
    int measure(const wchar_t* text, size_t count, RECT* rect, DWORD format);
    // Where each visible character goes in the rectangle; answers the text's height.
    int place(const wchar_t* text, size_t count, const RECT& rect, DWORD format, std::vector<Placement>* out);

private:
    void* face_ = nullptr;  // FT_Face
    bool bold_;
    bool italic_;
    int line_height_ = 0;
    int ascender_ = 0;
    std::map<wchar_t, Glyph> glyphs_;
};

}  // namespace platform::d3dx9
