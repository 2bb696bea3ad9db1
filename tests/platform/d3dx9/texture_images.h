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
// The ARGB words of any image stb reads; empty when it can't.
std::vector<uint32_t> DecodeWithStb(const std::string& bytes, int* width, int* height);

}  // namespace texturetest
