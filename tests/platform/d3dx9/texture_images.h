#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Image files written by the tests themselves, byte by byte, so that the loaders are checked
// against files they did not write.
namespace texturetest {

// A DDS file: the header for the size, level count and either a four-character code or
// uncompressed masks, then the given pixel bytes.
std::string DdsFile(uint32_t width, uint32_t height, uint32_t levels, uint32_t four_cc,
                    const std::string& pixels);
std::string MaskedDdsFile(uint32_t width, uint32_t height, uint32_t bits, uint32_t red, uint32_t green,
                          uint32_t blue, uint32_t alpha, const std::string& pixels);
// A PNG of ARGB words (through stb's writer), without alpha when every pixel is opaque.
std::string PngFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);
// A PNG of 8-bit samples (1 to 4 channels) through stb's writer with every row filtered by
// `filter` (0 to 4).
std::string FilteredPngFile(uint32_t width, uint32_t height, int channels,
                            const std::vector<uint8_t>& samples, int filter);
// A PNG written chunk by chunk: the header fields, `before` chunks (type and body) ahead of the
// image data, and the raw image data (each row's filter byte, then the row) deflated by zlib.
struct PngChunk {
    std::string type;
    std::string body;
};
std::string RawPngFile(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace,
                       const std::string& raw, const std::vector<PngChunk>& before = {});
// A zlib stream of the bytes, as RawPngFile stores them.
std::string Deflated(const std::string& bytes);
// The PNG chunks around zlib data given as it is.
std::string PngFileOfStream(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, uint8_t interlace,
                            const std::string& stream, const std::vector<PngChunk>& before = {});
// The ARGB words of any image stb reads; empty when it can't.
std::vector<uint32_t> DecodeWithStb(const std::string& bytes, int* width, int* height);

}  // namespace texturetest
