/*
 * Renders characters with FreeType at one pixel size, and breaks, measures and places text with
 * them. The constructor fixes size, slant and line metrics; glyph() renders a character once and
 * caches it. layout() adds up the cached advances into lines, and both measure() and place() build
 * on it, so measured and drawn text break alike. FreeType's 1/64 pixel units are rounded to whole
 * pixels before any layout.
 */
#include "platform/d3dx9/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

namespace platform::d3dx9 {

namespace {

constexpr int kDefaultPixelHeight = 16;
constexpr FT_Fixed kItalicSlant = 0x5800;  // about 0.34, a common oblique slant

// One library for the program; faces are made and dropped with the fonts that use them.
FT_Library Library() {
    // Set up once, at the first call. A failure is kept as null, which leaves every later face
    // invalid.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// Chinese, Japanese and Korean text breaks between any two characters.
bool BreaksAround(wchar_t character) {
    return (character >= 0x2E80 && character <= 0x9FFF) || (character >= 0xF900 && character <= 0xFAFF) ||
           (character >= 0xFF00 && character <= 0xFFEF);
}

bool IsLineControl(wchar_t character) { return character == L'\r' || character == L'\n'; }

}  // namespace

const char* DefaultFontFile() { return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"; }

FontFace::FontFace(int height, int weight, bool italic) : bold_(weight > 400), italic_(italic) {
    FT_Library library = Library();
    FT_Face face = nullptr;
    if (library == nullptr || FT_New_Face(library, DefaultFontFile(), 0, &face) != 0) return;
    int pixels = kDefaultPixelHeight;
    // A negative height is the em size itself: -12 gives 12 pixels. A positive one is scaled down:
    // 20 with 2048 units per em and an ascender to descender span of 2400 gives 20 * 2048 / 2400 =
    // 17.
    if (height < 0) {
        pixels = -height;
    } else if (height > 0 && face->ascender - face->descender > 0) {
        // A cell height includes the space above and below the characters.
        pixels = std::max(1, height * face->units_per_EM / (face->ascender - face->descender));
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        // The destructor frees only what face_ holds, and this face isn't stored there yet.
        FT_Done_Face(face);
        return;
    }
    if (italic_) {
        // In 16.16 fixed point: x grows by 0.34 of y, so a point 16 pixels above the baseline
        // moves 5.5 to the right and the baseline stays put.
        FT_Matrix slant{0x10000, kItalicSlant, 0, 0x10000};
        FT_Set_Transform(face, &slant, nullptr);
    }
    // Metrics are in 1/64 pixel and rounded up so no line is too short: 830 gives 13. The
    // descender is negative, so it is negated first: -200 gives 4, and the line height is 17.
    ascender_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    line_height_ = ascender_ + static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    face_ = face;
}

FontFace::~FontFace() {
    if (face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(face_));
}

const FontFace::Glyph& FontFace::glyph(wchar_t character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) return found->second;
    // Entered before loading, so a character that fails stays cached as an empty glyph with no
    // advance and isn't tried again. References into a std::map survive later insertions, so
    // callers may keep the result.
    Glyph& out = glyphs_[character];
    auto face = static_cast<FT_Face>(face_);
    if (face == nullptr || FT_Load_Char(face, static_cast<FT_ULong>(character), FT_LOAD_NO_BITMAP) != 0)
        return out;
    FT_GlyphSlot slot = face->glyph;
    FT_Pos extra = 0;
    if (bold_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // A 24th of the character height in 1/64 pixel: 16 pixels give 42, about two thirds of a
        // pixel. The outline must be thickened before it is rendered, and the advance below grows
        // by the same amount.
        extra = face->size->metrics.y_ppem * 64 / 24;
        FT_Outline_Embolden(&slot->outline, extra);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.advance = static_cast<int>((slot->advance.x + extra + 32) >> 6);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // The bitmap's rows may be padded, so they are stepped by pitch and packed to exactly
        // width bytes each.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy(row, row + out.width, out.coverage.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return out;
}

std::vector<FontFace::Line> FontFace::layout(const wchar_t* text, size_t count, int width, DWORD format) {
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = (format & DT_WORDBREAK) != 0 && !single;
    std::vector<Line> lines;
    Line line;
    size_t break_at = 0;  // where the line may end; 0 when it may not yet
    int width_at_break = 0;
    const auto width_of = [&](size_t begin, size_t end) {
        int sum = 0;
        for (size_t i = begin; i < end; ++i)
            if (!IsLineControl(text[i])) sum += glyph(text[i]).advance;
        return sum;
    };
    for (size_t i = 0; i < count; ++i) {
        const wchar_t character = text[i];
        // The line feed belongs to neither line. Text ending in one gets a last, empty line: "ab"
        // and a line feed make two lines.
        if (character == L'\n' && !single) {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0};
            break_at = 0;
            continue;
        }
        if (IsLineControl(character)) continue;
        const int advance = glyph(character).advance;
        // A line may end before a space (the first of a run) or before a Chinese character.
        if (wrap && i > line.begin && (character == L' ' || BreaksAround(character)) &&
            !(character == L' ' && break_at > line.begin && text[i - 1] == L' ')) {
            break_at = i;
            width_at_break = line.width;
        }
        // With 10 pixel characters and width 40, "ab cd" breaks at the d: the line is 40 wide and
        // would reach 50, so "ab" is stored with width 20 and the new line starts at c with width
        // 10. A space doesn't trigger a break, and a word with no opportunity before it runs past
        // the width.
        if (wrap && character != L' ' && line.width + advance > width && break_at > line.begin) {
            // The words up to the last opportunity stay; the spaces there are dropped.
            lines.push_back(Line{line.begin, break_at, width_at_break});
            size_t next = break_at;
            while (next < i && text[next] == L' ') ++next;
            line = Line{next, next, width_of(next, i)};
            break_at = 0;
        }
        line.width += advance;
    }
    line.end = count;
    lines.push_back(line);
    return lines;
}

// The rectangle's width going in is the wrapping width; its left and top are kept, its right and
// bottom replaced.
int FontFace::measure(const wchar_t* text, size_t count, RECT* rect, DWORD format) {
    if (count == 0) {
        rect->right = rect->left;
        rect->bottom = rect->top;
        return 0;
    }
    const std::vector<Line> lines = layout(text, count, rect->right - rect->left, format);
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const int height = static_cast<int>(lines.size()) * line_height_;
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
}

int FontFace::place(const wchar_t* text, size_t count, const RECT& rect, DWORD format,
                    std::vector<Placement>* out) {
    out->clear();
    if (count == 0) return 0;
    const std::vector<Line> lines = layout(text, count, rect.right - rect.left, format);
    const int height = static_cast<int>(lines.size()) * line_height_;
    int top = rect.top;
    if (format & DT_VCENTER) {
        // Text taller than the rectangle gets a negative offset and sticks out equally above and
        // below; clipping is left to the caller.
        top = rect.top + (rect.bottom - rect.top - height) / 2;
    } else if (format & DT_BOTTOM) {
        top = rect.bottom - height;
    }
    for (const Line& line : lines) {
        int pen = rect.left;
        if (format & DT_CENTER) {
            pen = rect.left + (rect.right - rect.left - line.width) / 2;
        } else if (format & DT_RIGHT) {
            pen = rect.right - line.width;
        }
        const int baseline = top + ascender_;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (IsLineControl(text[i])) continue;
            const Glyph& shape = glyph(text[i]);
            // Spaces have no pixels and get no placement, but still move the pen below.
            if (shape.width > 0 && shape.height > 0)
                out->push_back(Placement{text[i], pen + shape.left, baseline - shape.top});
            pen += shape.advance;
        }
        top += line_height_;
    }
    return height;
}

}  // namespace platform::d3dx9
