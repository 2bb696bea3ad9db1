#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/gui_texture.h"

typedef struct FT_FaceRec_* FT_Face;

namespace UI {

class GUIEngineImage;

// One cached glyph, or the measurements of one.
struct GlyphRecord {
    uint32_t code = 0;
    uint32_t useCount = 0;  // 0: not in the texture
    int32_t advance = 0;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    int32_t drawWidth = 0;
    int32_t drawHeight = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// Starts and stops the one FreeType library of the process. Faces opened before a stop are
// gone with it.
void InitFreeTypeLibrary();
void DoneFreeTypeLibrary();

// Whether FreeType opens a face from the file: it exists, can be read and is a font. Reports
// nothing and leaves the process's library alone.
bool CanOpenFontFace(const std::string& file);

// The glyph cache of one font file and size: glyphs are rasterised on first use into square
// cells of one 512 x 512 engine texture and kept until the cells run out, when the whole cache
// is dropped at once. Light glyphs are white; weighted ones sit on a dark outline.
class V3dFreeTypeTexture : public GUITexture {
public:
    static constexpr int32_t kTextureSize = 512;
    static constexpr int32_t kWeights = 4;
    static constexpr int32_t kCodes = 65535;  // codes 0 to 65534

    V3dFreeTypeTexture();
    ~V3dFreeTypeTexture() override;

    void SetClipRect(const GUIRect&) override {}
    void Reset() override;
    // Cells are uploaded through the engine texture as they are drawn.
    int32_t BlitFromMemory(const uint32_t*, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    bool HasEngineTexture() const override { return image_ != nullptr; }
    void RemoveEngineTexture() override;

    void SetImage(GUIEngineImage* image) { image_ = image; }
    // Opens the face of the file at the size in points and lays out the cells.
    void SetFont(const std::string& file, float size);
    // The glyph of the code at the weight (0 to 3), rasterised into a cell on first use;
    // false when there is none (no face, or a code outside the cache).
    bool RenderGlyph(uint32_t code, float scale, int32_t weight, GlyphRecord& out);
    // The measurements of the code at weight 0; takes no cell.
    bool GetGlyphMetrics(uint32_t code, GlyphRecord& out);

    bool HasFace() const { return face_ != nullptr; }
    int32_t CellSize() const { return cellSize_; }
    size_t FreeCellCount() const { return freeCells_.size() - nextFreeCell_; }
    float LineHeight() const { return lineHeight_; }
    float Ascender() const { return ascender_; }

private:
    void OpenFace();
    void CloseFace();
    void BuildFreeCells();
    uint32_t CharCode(uint32_t code) const;
    void FillSpecialCodes(uint32_t code, GlyphRecord& glyph, int32_t glyphHeight) const;

    GUIEngineImage* image_ = nullptr;
    FT_Face face_ = nullptr;
    uint64_t faceLibrary_ = 0;  // the library generation the face belongs to
    float pointSize_ = 10.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    // The records of weight w and code c at w * kCodes + c, in pages made on first use: a font
    // meets a few hundred codes of the 262,140 it could.
    static constexpr size_t kPageCodes = 256;
    using GlyphPage = std::array<GlyphRecord, kPageCodes>;
    GlyphRecord& Glyph(size_t index);
    std::vector<std::unique_ptr<GlyphPage>> glyphPages_;
    std::vector<std::pair<int32_t, int32_t>> freeCells_;
    size_t nextFreeCell_ = 0;
    std::string fontFile_;
    int32_t cellsPerRow_ = 0;
    int32_t cellSize_ = 0;
};

}  // namespace UI
