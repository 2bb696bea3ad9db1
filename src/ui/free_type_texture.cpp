/*
 * Caches glyphs in one square texture cut into equal cells, rendering them with FreeType when
 * first asked for. SetFont opens the face and lists the cells; RenderGlyph then finds the record
 * for a weight and code, and on a miss draws into a scratch cell, copies that to the engine image
 * and stores the placement. GetGlyphMetrics measures into the records of weight 0 without taking a
 * cell. The library and the scratch buffer are shared by all textures and not locked, so calls
 * must not overlap.
 */
#include "ui/free_type_texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/win/code_page.h"
#include "platform/win/message_box.h"
#include "sbase/log.h"
#include "ui/gui_render_engine.h"
#include "ui/gui_render_manager.h"

namespace UI {

namespace {

FT_Library g_library = nullptr;
// Raised by every start, so that a face knows whether its library still exists.
uint64_t g_libraryGeneration = 0;
// Holds one cell at a time, its rows packed cellSize_ apart; the size covers the largest cell
// OpenFace allows, the whole texture.
uint32_t g_scratch[V3dFreeTypeTexture::kTextureSize * V3dFreeTypeTexture::kTextureSize];

void Report(const char* text, const char* caption) {
    platform::MessageBoxAnsi(text, caption, platform::MB_OK);
}

// Gives one pixel as 0 to 255. A mono bitmap packs eight pixels into a byte, highest bit first: x
// 10 is in byte 1 under mask 0x20. Other bitmaps are read as one byte a pixel.
uint8_t Coverage(const FT_Bitmap& bitmap, int x, int y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    return row[x];
}

// Writes the bitmap into the scratch cell at (dx, dy), clipped to the cell. A light glyph is
// white with its coverage as alpha; an outline is black; a glyph over an outline is opaque
// in its grey level.
enum class Layer { Plain, Outline, OverOutline };
void BlitBitmap(const FT_Bitmap& bitmap, int dx, int dy, int cellSize, Layer layer) {
    bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= cellSize) continue;
        for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= cellSize) continue;
            uint8_t b = Coverage(bitmap, x, y);
            uint32_t& pixel = g_scratch[ty * cellSize + tx];
            switch (layer) {
                case Layer::Plain:
                    if (mono) {
                        pixel = b ? 0xFFFFFFFFu : 0u;
                    } else if (b) {
                        // The coverage goes into the top byte, so 0x80 becomes 0x80FFFFFF; blank
                        // pixels keep the cleared scratch.
                        pixel = (static_cast<uint32_t>(b) << 24) | 0x00FFFFFFu;
                    }
                    break;
                case Layer::Outline:
                    pixel = mono ? (b ? 0xFFFFFFFFu : 0u) : static_cast<uint32_t>(b) << 24;
                    break;
                case Layer::OverOutline:
                    // Coverage 0x80 becomes 0xFF808080, and blank pixels leave the outline beneath
                    // visible.
                    if (b) pixel = 0xFF000000u | (static_cast<uint32_t>(b) * 0x010101u);
                    break;
            }
        }
    }
}

}  // namespace

// Does nothing while the library runs. A failed start leaves the pointer null and the generation
// unchanged, so a later call tries again.
void InitFreeTypeLibrary() {
    if (g_library) return;
    if (FT_Init_FreeType(&g_library) != 0) {
        g_library = nullptr;
        return;
    }
    ++g_libraryGeneration;
}

// Stopping the library also frees the faces opened from it, so textures may still hold pointers to
// them; CloseFace sorts these out by generation.
void DoneFreeTypeLibrary() {
    if (!g_library) return;
    FT_Done_FreeType(g_library);
    g_library = nullptr;
}

// Works with a library of its own, so the test neither needs the shared one nor disturbs its faces
// or generation.
bool CanOpenFontFace(const std::string& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    const bool opened = FT_New_Face(library, file.c_str(), 0, &face) == 0;
    if (opened) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return opened;
}

V3dFreeTypeTexture::V3dFreeTypeTexture()
    : GUITexture(ResourceGlyphTexture), glyphPages_((kWeights * kCodes + kPageCodes - 1) / kPageCodes) {}

// The index is weight * kCodes + code and must lie within the pages. A page is made when first
// touched, and the reference stays good until Reset drops the pages.
GlyphRecord& V3dFreeTypeTexture::Glyph(size_t index) {
    std::unique_ptr<GlyphPage>& page = glyphPages_[index / kPageCodes];
    if (!page) page = std::make_unique<GlyphPage>();
    return (*page)[index % kPageCodes];
}

V3dFreeTypeTexture::~V3dFreeTypeTexture() { CloseFace(); }

void V3dFreeTypeTexture::CloseFace() {
    // A face from a stopped library is already freed, even if another library has started since;
    // only one of the current generation may be closed.
    if (face_ && g_library && faceLibrary_ == g_libraryGeneration) FT_Done_Face(face_);
    face_ = nullptr;
}

void V3dFreeTypeTexture::Reset() {
    GUITexture::Reset();
    for (std::unique_ptr<GlyphPage>& page : glyphPages_) page.reset();
    freeCells_.clear();
    nextFreeCell_ = 0;
    fontFile_.clear();
    pointSize_ = 10.0f;
    CloseFace();
    // Forgets the image without taking it out of the engine, which is RemoveEngineTexture's work.
    image_ = nullptr;
}

void V3dFreeTypeTexture::RemoveEngineTexture() {
    if (GUIRenderEngine* engine = GUIRenderManager::Instance()->GetEngine()) engine->RemoveImage(name);
    image_ = nullptr;
}

// The face comes first, because opening it sets the cell size by which the texture is divided.
// Records of an earlier font are not dropped here but in Reset.
void V3dFreeTypeTexture::SetFont(const std::string& file, float size) {
    pointSize_ = size;
    fontFile_ = file;
    OpenFace();
    BuildFreeCells();
}

void V3dFreeTypeTexture::OpenFace() {
    CloseFace();
    if (!g_library) InitFreeTypeLibrary();
    FT_Face face = nullptr;
    // On this path face_ stays null, and RenderGlyph and GetGlyphMetrics then answer false.
    if (!g_library || FT_New_Face(g_library, fontFile_.c_str(), 0, &face) != 0) {
        Report("create face error", "freetype error");
        return;
    }
    // FreeType selects a Unicode map by itself if the font has one; otherwise the first map with a
    // known encoding is taken, and CharCode converts to suit it.
    if (!face->charmap) {
        for (int i = 0; i < face->num_charmaps; ++i) {
            if (face->charmaps[i]->encoding == FT_ENCODING_NONE) continue;
            if (FT_Set_Charmap(face, face->charmaps[i]) != 0) {
                FT_Done_Face(face);
                Report("default Unicode character map is unavailable", "freetype error");
                return;
            }
            break;
        }
    }
    // FreeType counts sizes in 64ths of a point, so 10 points are 640; at 96 dots an inch that is
    // 13.33 pixels.
    auto size26 = static_cast<FT_F26Dot6>(pointSize_ * 64.0f);
    if (FT_Set_Char_Size(face, size26, size26, 96, 96) != 0) {
        // A face of fixed sizes only: the one nearest the size asked for.
        float wanted = pointSize_ * 72.0f / 96.0f;
        int best = -1;
        float bestDistance = 0.0f;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            float distance = std::fabs(static_cast<float>(face->available_sizes[i].size) / 64.0f - wanted);
            if (best < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        if (best >= 0 && face->available_sizes[best].size > 0)
            FT_Set_Char_Size(face, 0, face->available_sizes[best].size, 0, 0);
    }
    if (FT_IS_SCALABLE(face)) {
        // y_scale is a 16.16 factor from font units to 64ths of a pixel, so both divisions give
        // pixels a unit. With 2048 units at 16 pixels it is 32768 and s is 1/128, making an
        // ascender of 1900 about 14.84. Unlike the face's size metrics, this keeps the fractions.
        float s = static_cast<float>(face->size->metrics.y_scale) / 64.0f / 65536.0f;
        ascender_ = face->ascender * s;
        descender_ = face->descender * s;
        lineHeight_ = face->height * s;
    } else {
        ascender_ = face->size->metrics.ascender / 64.0f;
        descender_ = face->size->metrics.descender / 64.0f;
        lineHeight_ = face->size->metrics.height / 64.0f;
    }
    face_ = face;
    faceLibrary_ = g_libraryGeneration;
    // A cell larger than the texture would hold no glyph.
    cellSize_ = std::min(static_cast<int32_t>(std::ceil(pointSize_ / 72.0f * 96.0f)) + 1, kTextureSize);
}

void V3dFreeTypeTexture::BuildFreeCells() {
    freeCells_.clear();
    nextFreeCell_ = 0;
    // Keeps the division below from a zero cell size; the list then stays empty.
    if (cellSize_ <= 0) return;
    // Only whole cells count, and a strip left over at the right and bottom goes unused. A 10
    // point font has cells of ceil(13.33) + 1 = 15 pixels.
    cellsPerRow_ = kTextureSize / cellSize_;
    for (int32_t r = 0; r < cellsPerRow_; ++r)
        for (int32_t c = 0; c < cellsPerRow_; ++c) freeCells_.emplace_back(c * cellSize_, r * cellSize_);
}

// Needs an open face. For a map other than Unicode the character is converted to the ANSI code
// page and its high bytes are joined, so bytes 0xB0 0xA1 give 0xB0A1; a character without high
// bytes keeps its code.
uint32_t V3dFreeTypeTexture::CharCode(uint32_t code) const {
    if (face_->charmap && face_->charmap->encoding == FT_ENCODING_UNICODE) return code;
    std::string bytes = platform::WideToAnsiText(std::wstring(1, static_cast<wchar_t>(code)));
    uint32_t value = 0;
    bool high = false;
    for (unsigned char byte : bytes.substr(0, 2)) {
        if (byte < 128) continue;
        value = (value << 8) | byte;
        high = true;
    }
    return high ? value : code;
}

// A tab draws nothing but keeps its advance; line breaks and the ampersand lose both. For the
// asterisk, with ascender 15, descender -4 and glyph height 7, the offset is (19 - 7) / 2 = 6,
// less half of what an outline adds to the height.
void V3dFreeTypeTexture::FillSpecialCodes(uint32_t code, GlyphRecord& glyph, int32_t glyphHeight) const {
    if (code == '\t') {
        int32_t advance = glyph.advance;
        glyph.drawWidth = glyph.drawHeight = glyph.bitmapWidth = glyph.bitmapHeight = 0;
        glyph.offsetX = glyph.offsetY = 0.0f;
        glyph.advance = advance;
    } else if (code == '\n' || code == '\r' || code == '&') {
        glyph.drawWidth = glyph.drawHeight = glyph.bitmapWidth = glyph.bitmapHeight = 0;
        glyph.offsetX = glyph.offsetY = 0.0f;
        glyph.advance = 0;
    } else if (code == '*') {
        // The asterisk sits in the middle of the line.
        glyph.offsetY = static_cast<float>(static_cast<int32_t>((ascender_ - descender_) - glyphHeight) / 2 -
                                           (glyph.drawHeight - glyph.bitmapHeight) / 2);
    }
}

// Returns false without a face, for a code outside the cache or when no cell exists. If FreeType
// cannot load the character the answer is still true, and the record keeps its cell, so the load
// is not tried again at each call.
bool V3dFreeTypeTexture::RenderGlyph(uint32_t code, float scale, int32_t weight, GlyphRecord& out) {
    if (!face_) return false;
    if (code >= static_cast<uint32_t>(kCodes)) {
        sbase::LogMsg("glyph cache: code %u is outside the cache", code);
        return false;
    }
    // Keeps the record index within the pages for weights out of range.
    weight = std::clamp(weight, 0, kWeights - 1);
    GlyphRecord& glyph = Glyph(static_cast<size_t>(weight) * kCodes + code);
    if (glyph.useCount != 0) {
        // The count stops at 65535 instead of wrapping, because 0 marks a record that has no cell.
        if (glyph.useCount <= 65534) ++glyph.useCount;
        out = glyph;
        // Only the copy is scaled; the cached offset stays unscaled, so later calls may use
        // another scale.
        out.offsetY *= scale;
        return true;
    }

    // The blits below may touch only part of the cell, so pixels of the glyph drawn before must go
    // first.
    std::fill(g_scratch, g_scratch + cellSize_ * cellSize_, 0u);
    if (nextFreeCell_ >= freeCells_.size()) {
        // Full: the whole cache goes at once and the cells are handed out again.
        BuildFreeCells();
        // Zero counts make glyphs of all weights miss at their next use, while the measured sizes
        // stay for GetGlyphMetrics.
        for (const std::unique_ptr<GlyphPage>& page : glyphPages_)
            if (page)
                for (GlyphRecord& record : *page) record.useCount = 0;
        if (freeCells_.empty()) return false;
    }
    glyph = GlyphRecord{};
    glyph.code = code;
    glyph.cellX = freeCells_[nextFreeCell_].first;
    glyph.cellY = freeCells_[nextFreeCell_].second;
    ++nextFreeCell_;
    glyph.useCount = 1;

    FT_GlyphSlot slot = face_->glyph;
    uint32_t charCode = CharCode(code);
    int32_t glyphHeight = 0;
    if (FT_Load_Char(face_, charCode, FT_LOAD_RENDER) == 0) {
        glyph.bitmapWidth = static_cast<int32_t>(slot->bitmap.width);
        glyph.bitmapHeight = static_cast<int32_t>(slot->bitmap.rows);
        if (weight == 0) {
            BlitBitmap(slot->bitmap, 0, 0, cellSize_, Layer::Plain);
            glyph.drawWidth = std::min(glyph.bitmapWidth, cellSize_);
            glyph.drawHeight = std::min(glyph.bitmapHeight, cellSize_);
        } else {
            // The em height in 64ths of a pixel, divided by 32, is one weight step: at 16 pixels
            // that is 1024 / 32 = 32, half a pixel. Weight 2 gives 64, and the doubled value below
            // widens the bitmap by 2 pixels.
            FT_Pos strength = weight * (FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 32);
            FT_Bitmap outline;
            FT_Bitmap_Init(&outline);
            // The slot's bitmap belongs to FreeType and is replaced by the next load, so a copy is
            // thickened.
            FT_Bitmap_Copy(g_library, &slot->bitmap, &outline);
            FT_Bitmap_Embolden(g_library, &outline, 2 * strength, static_cast<FT_Pos>(strength * 2.66));
            BlitBitmap(outline, 0, 0, cellSize_, Layer::Outline);
            glyph.drawWidth = std::min(static_cast<int32_t>(outline.width), cellSize_);
            glyph.drawHeight = std::min(static_cast<int32_t>(outline.rows), cellSize_);
            // The sizes are saved for the centring below, since FT_Bitmap_Done clears the bitmap.
            int outlineWidth = static_cast<int>(outline.width);
            int outlineRows = static_cast<int>(outline.rows);
            FT_Bitmap_Done(g_library, &outline);
            FT_UInt index = FT_Get_Char_Index(face_, charCode);
            if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP) == 0 &&
                FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                // Half the difference in size centres the glyph on its outline: 12 pixels over 14
                // start at 1.
                BlitBitmap(slot->bitmap, (outlineWidth - static_cast<int>(slot->bitmap.width)) / 2,
                           (outlineRows - static_cast<int>(slot->bitmap.rows)) / 2, cellSize_,
                           Layer::OverOutline);
            }
        }
        // The whole cell is copied, blank pixels included, which wipes a glyph that held this cell
        // before. Without an image the placement is still recorded.
        if (image_) image_->BlitFromMemory(g_scratch, glyph.cellX, glyph.cellY, cellSize_, cellSize_);
        glyph.advance = static_cast<int32_t>(slot->advance.x / 64);
        auto bx = static_cast<int32_t>(slot->metrics.horiBearingX / 64);
        auto by = static_cast<int32_t>(slot->metrics.horiBearingY / 64);
        // An outline grows to both sides, so the bearing moves back by half the growth: bearing 1
        // with a bitmap of 12 drawn as 14 gives 0. The vertical offset is counted down from the
        // top of the line.
        glyph.offsetX = static_cast<float>(bx - (glyph.drawWidth - glyph.bitmapWidth) / 2);
        glyph.offsetY = ascender_ - static_cast<float>(by) -
                        static_cast<float>((glyph.drawHeight - glyph.bitmapHeight) / 2);
        glyphHeight = static_cast<int32_t>(slot->metrics.height / 64);
    }
    FillSpecialCodes(code, glyph, glyphHeight);
    out = glyph;
    out.offsetY *= scale;
    return true;
}

// Measures without drawing or taking a cell; the use count is left alone, so RenderGlyph still
// renders the glyph later. A character that fails to load answers true with the cleared record.
bool V3dFreeTypeTexture::GetGlyphMetrics(uint32_t code, GlyphRecord& out) {
    out = GlyphRecord{};
    if (!face_ || cellSize_ == 0) return false;
    if (code >= static_cast<uint32_t>(kCodes)) {
        sbase::LogMsg("glyph cache: code %u is outside the cache", code);
        return false;
    }
    // The bare code is the index of weight 0, so measuring shares its records with plain
    // rendering.
    GlyphRecord& glyph = Glyph(code);
    if (code == '\n' || code == '\r' || code == '&') {
        glyph.advance = glyph.bitmapWidth = glyph.bitmapHeight = 0;
        glyph.offsetX = glyph.offsetY = 0.0f;
        out = glyph;
        return true;
    }
    // Any nonzero size or advance means the glyph was measured or rendered before; one with all
    // three at zero is loaded again at each call.
    if (glyph.bitmapWidth != 0 || glyph.bitmapHeight != 0 || glyph.advance != 0) {
        out = glyph;
        return true;
    }
    FT_GlyphSlot slot = face_->glyph;
    if (FT_Load_Char(face_, CharCode(code), FT_LOAD_RENDER) != 0) return true;
    glyph.bitmapWidth = static_cast<int32_t>(slot->bitmap.width);
    glyph.bitmapHeight = static_cast<int32_t>(slot->bitmap.rows);
    glyph.advance = static_cast<int32_t>(slot->advance.x / 64);
    glyph.offsetY = ascender_ - static_cast<float>(slot->metrics.horiBearingY / 64);
    glyph.offsetX = static_cast<float>(slot->metrics.horiBearingX / 64);
    if (code == '\t') {
        glyph.bitmapWidth = glyph.bitmapHeight = 0;
        glyph.offsetX = glyph.offsetY = 0.0f;
    } else if (code == '*') {
        FillSpecialCodes(code, glyph, static_cast<int32_t>(slot->metrics.height / 64));
    }
    out = glyph;
    return true;
}

}  // namespace UI
