#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/d3d9/format_info.h"
#include "platform/d3d9/null_device_fixture.h"
#include "platform/d3dx9/d3dx9.h"
#include "platform/d3dx9/pixel_codec.h"
#include "support/temp_dir.h"
#include "support/testdata.h"
#include "texture_images.h"

namespace {

using texturetest::DdsFile;

std::filesystem::path TextureFiles() { return testsupport::TestdataDir() / "textures"; }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int value : values) out.push_back(static_cast<char>(value));
    return out;
}

class TextureFileTest : public NullDeviceTest {
protected:
    HRESULT Load(const std::string& bytes, IDirect3DTexture9** texture, UINT size = D3DX_DEFAULT_NONPOW2,
                 UINT levels = D3DX_FROM_FILE, D3DFORMAT format = D3DFMT_FROM_FILE,
                 D3DXIMAGE_INFO* info = nullptr) {
        return D3DXCreateTextureFromFileInMemoryEx(device_, bytes.data(), static_cast<UINT>(bytes.size()),
                                                   size, size, levels, 0, format, D3DPOOL_MANAGED,
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, info, nullptr, texture);
    }
    // A level of the texture as ARGB words.
    static std::vector<uint32_t> Pixels(IDirect3DTexture9* texture, UINT level = 0) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked{};
        if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return {};
        platform::d3dx9::ImageLevel copy{desc.Width, desc.Height, {}};
        const UINT row = platform::d3d9::FormatRowPitch(desc.Format, desc.Width);
        for (UINT y = 0; y < platform::d3d9::FormatRowCount(desc.Format, desc.Height); ++y) {
            const auto* from = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch;
            copy.bits.insert(copy.bits.end(), from, from + row);
        }
        texture->UnlockRect(level);
        return platform::d3dx9::DecodeToArgb(copy, desc.Format);
    }
};

// The files another encoder wrote from the PNG sources beside them: each loads with the levels
// it holds, and its level 0 decodes to the source (exactly, or within a mean error of 2% of
// full scale per channel for the lossy formats). The two Targa files store their top row first
// while their descriptor says the first row is the bottom one; read by the format's rule they
// come out upside down (which, for this source, is also red and blue exchanged).
TEST_F(TextureFileTest, FilesOfAnotherEncoderDecodeToTheirSources) {
    struct Case {
        const char* file;
        const char* source;
        D3DXIMAGE_FILEFORMAT kind;
        UINT levels;
        bool exact;
        bool upside_down = false;
    } const cases[] = {
        {"dxt1_64.dds", "source_rgb_64.png", D3DXIFF_DDS, 1, false},
        {"dxt1_64_mips.dds", "source_rgb_64.png", D3DXIFF_DDS, 7, false},
        {"dxt5_64.dds", "source_rgba_64.png", D3DXIFF_DDS, 1, false},
        {"dxt5_64_mips.dds", "source_rgba_64.png", D3DXIFF_DDS, 7, false},
        {"none_64.dds", "source_rgba_64.png", D3DXIFF_DDS, 1, true},
        {"none_64_mips.dds", "source_rgba_64.png", D3DXIFF_DDS, 7, true},
        {"none_100x60.dds", "source_rgb_100x60.png", D3DXIFF_DDS, 1, true},
        {"rgba_64.tga", "source_rgba_64.png", D3DXIFF_TGA, 1, true, true},
        {"rgba_64_rle.tga", "source_rgba_64.png", D3DXIFF_TGA, 1, true, true},
        {"rgba_64.bmp", "source_rgba_64.png", D3DXIFF_BMP, 1, true},
        {"rgb_100x60.bmp", "source_rgb_100x60.png", D3DXIFF_BMP, 1, true},
        {"rgb_100x60.jpg", "source_rgb_100x60.png", D3DXIFF_JPG, 1, false},
    };
    ASSERT_TRUE(testsupport::TestdataFound());
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        int width = 0, height = 0;
        std::vector<uint32_t> source =
            texturetest::DecodeWithStb(ReadFile(TextureFiles() / row.source), &width, &height);
        ASSERT_FALSE(source.empty());
        if (row.upside_down) {
            for (int y = 0; y < height / 2; ++y)
                std::swap_ranges(source.begin() + y * width, source.begin() + (y + 1) * width,
                                 source.begin() + (height - 1 - y) * width);
        }
        const bool opaque = std::string(row.source).find("rgba") == std::string::npos;
        IDirect3DTexture9* texture = nullptr;
        D3DXIMAGE_INFO info{};
        const std::string path = (TextureFiles() / row.file).string();
        ASSERT_EQ(
            D3DXCreateTextureFromFileExA(device_, path.c_str(), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                                         D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                         D3DX_DEFAULT, 0, &info, nullptr, &texture),
            D3D_OK);
        EXPECT_EQ(info.ImageFileFormat, row.kind);
        EXPECT_EQ(texture->GetLevelCount(), row.levels);
        EXPECT_EQ(info.Width, static_cast<UINT>(width));
        EXPECT_EQ(info.Height, static_cast<UINT>(height));
        const std::vector<uint32_t> decoded = Pixels(texture);
        texture->Release();
        ASSERT_EQ(decoded.size(), source.size());
        double error[4] = {0, 0, 0, 0};
        int differing = 0;
        for (size_t i = 0; i < source.size(); ++i) {
            for (int c = 0; c < 4; ++c) {
                if (c == 3 && opaque) continue;
                const int a = (decoded[i] >> (8 * c)) & 0xFF, b = (source[i] >> (8 * c)) & 0xFF;
                error[c] += std::abs(a - b);
                differing += a != b;
            }
        }
        if (row.exact) {
            EXPECT_EQ(differing, 0);
        } else {
            for (double channel : error) EXPECT_LE(channel / source.size(), 0.02 * 255);
        }
    }
}

// Hand-made blocks decode as the block formulas say: DXT1 in its four- and three-colour modes,
// DXT5 with eight interpolated alphas.
TEST_F(TextureFileTest, CompressedBlocksDecodeByTheirFormulas) {
    // Red then blue (four colours), every row indexing 0, 1, 2, 3; then blue, red (three colours
    // and transparent black).
    const std::string four = Bytes({0x00, 0xF8, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    const std::string three = Bytes({0x1F, 0x00, 0x00, 0xF8, 0xE4, 0xE4, 0xE4, 0xE4});
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(DdsFile(8, 4, 1, D3DFMT_DXT1, four + three), &texture), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT1) << "kept compressed";
    texture->Release();
    ASSERT_EQ(Load(DdsFile(8, 4, 1, D3DFMT_DXT1, four + three), &texture, D3DX_DEFAULT_NONPOW2,
                   D3DX_FROM_FILE, D3DFMT_A8R8G8B8),
              D3D_OK);
    std::vector<uint32_t> pixels = Pixels(texture);
    texture->Release();
    const uint32_t first_row[8] = {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA,
                                   0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels[y * 8 + x], first_row[x]) << x << "," << y;

    // Alphas 255 and 0, texel i takes alpha index i % 8; colour white.
    std::string alpha = Bytes({0xFF, 0x00});
    uint64_t indexes = 0;
    for (int i = 0; i < 16; ++i) indexes |= static_cast<uint64_t>(i % 8) << (3 * i);
    for (int i = 0; i < 6; ++i) alpha.push_back(static_cast<char>((indexes >> (8 * i)) & 0xFF));
    const std::string white = Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    ASSERT_EQ(Load(DdsFile(4, 4, 1, D3DFMT_DXT5, alpha + white), &texture, D3DX_DEFAULT_NONPOW2,
                   D3DX_FROM_FILE, D3DFMT_A8R8G8B8),
              D3D_OK);
    pixels = Pixels(texture);
    texture->Release();
    const uint32_t alphas[8] = {255, 0, 218, 182, 145, 109, 72, 36};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixels[i], alphas[i % 8] << 24 | 0xFFFFFF) << i;
}

// PNG rows come back as stb reads them whatever filter they carry: stb's writer is made to use
// one filter for every row, for each kind of pixel (grey, grey and alpha, RGB, RGBA) and for
// sizes where a filter's left and upper neighbours run out. Files with alpha keep it.
TEST_F(TextureFileTest, PngFilesOfEveryFilterAndKindDecodeAsStbReadsThem) {
    struct Size {
        uint32_t width, height;
    } const sizes[] = {{1, 1}, {7, 5}, {33, 17}};
    uint32_t seed = 2463534242u;
    for (int channels = 1; channels <= 4; ++channels) {
        for (int filter = 0; filter <= 4; ++filter) {
            for (const Size& size : sizes) {
                SCOPED_TRACE(testing::Message() << channels << " channels, filter " << filter << ", "
                                                << size.width << " x " << size.height);
                // Noise in some samples and smooth ramps in the rest, so that every predictor wins
                // somewhere and sums wrap past 255.
                std::vector<uint8_t> samples(size_t{size.width} * size.height * channels);
                for (size_t i = 0; i < samples.size(); ++i) {
                    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
                    samples[i] = static_cast<uint8_t>(i % 3 == 0 ? seed >> 24 : i * 37 / 5);
                }
                const std::string png =
                    texturetest::FilteredPngFile(size.width, size.height, channels, samples, filter);
                int width = 0, height = 0;
                const std::vector<uint32_t> expected = texturetest::DecodeWithStb(png, &width, &height);
                ASSERT_FALSE(expected.empty());
                IDirect3DTexture9* texture = nullptr;
                ASSERT_EQ(Load(png, &texture), D3D_OK);
                D3DSURFACE_DESC desc{};
                texture->GetLevelDesc(0, &desc);
                EXPECT_EQ(desc.Format, channels % 2 == 0 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
                EXPECT_EQ(Pixels(texture), expected);
                texture->Release();
            }
        }
    }
}

// Sizes: D3DX_DEFAULT rounds each side up to a power of two (resampling), the other two keep
// the file's. Levels: D3DX_FROM_FILE keeps the file's, D3DX_DEFAULT makes a full chain, each
// made level the mean of the four texels above it.
TEST_F(TextureFileTest, SizesAndLevels) {
    std::vector<uint32_t> argb(100 * 60);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    const std::string png = texturetest::PngFile(100, 60, argb);
    struct {
        UINT size;
        UINT levels;
        UINT width, height, level_count;
    } const cases[] = {
        {D3DX_DEFAULT, D3DX_FROM_FILE, 128, 64, 1},
        {0, D3DX_FROM_FILE, 128, 64, 1},
        {D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, 100, 60, 1},
        {D3DX_FROM_FILE, D3DX_DEFAULT, 100, 60, 7},
        {32, 2, 32, 32, 2},
    };
    for (const auto& row : cases) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(Load(png, &texture, row.size, row.levels), D3D_OK);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, row.width);
        EXPECT_EQ(desc.Height, row.height);
        EXPECT_EQ(texture->GetLevelCount(), row.level_count);
        EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8) << "an opaque PNG";
        if (row.width == 100) {
            EXPECT_EQ(Pixels(texture), argb) << "kept as it is";
        }
        if (row.level_count == 7) {
            const std::vector<uint32_t> top = Pixels(texture, 0), next = Pixels(texture, 1);
            for (int c = 0; c < 32; c += 8) {
                const uint32_t sum = ((top[0] >> c) & 0xFF) + ((top[1] >> c) & 0xFF) +
                                     ((top[100] >> c) & 0xFF) + ((top[101] >> c) & 0xFF);
                EXPECT_EQ((next[0] >> c) & 0xFF, (sum + 2) / 4);
            }
        }
        texture->Release();
    }
}

// A DDS of uncompressed masks keeps a format of the same masks; masks no format has, and
// formats the device can't sample, become ARGB.
TEST_F(TextureFileTest, UncompressedDdsFormats) {
    struct {
        uint32_t bits, red, green, blue, alpha;
        std::string pixel;
        D3DFORMAT format;
        uint32_t argb;
    } const cases[] = {
        {16, 0xF800, 0x7E0, 0x1F, 0, Bytes({0x1F, 0xF8}), D3DFMT_R5G6B5, 0xFFFF00FF},
        {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, Bytes({0x10, 0x20, 0x30, 0x40}), D3DFMT_A8B8G8R8,
         0x40102030},
        {24, 0xFF0000, 0xFF00, 0xFF, 0, Bytes({0x30, 0x20, 0x10}), D3DFMT_R8G8B8, 0xFF102030},
        {16, 0xF, 0xF0, 0xF00, 0xF000, Bytes({0x21, 0x43}), D3DFMT_A8R8G8B8, 0x44112233},
    };
    for (const auto& row : cases) {
        std::string pixels;
        for (int i = 0; i < 4; ++i) pixels += row.pixel;
        const std::string file =
            texturetest::MaskedDdsFile(2, 2, row.bits, row.red, row.green, row.blue, row.alpha, pixels);
        IDirect3DTexture9* texture = nullptr;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(Load(file, &texture, D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE, D3DFMT_FROM_FILE, &info),
                  D3D_OK);
        EXPECT_EQ(info.Format, row.format);
        EXPECT_EQ(Pixels(texture)[3], row.argb) << std::hex << row.argb;
        texture->Release();
    }
}

// Damaged files fail with D3DXERR_INVALIDDATA: nothing is read outside the bytes given (the
// sanitizers watch) and no texture is made.
TEST_F(TextureFileTest, DamagedFilesFailTheirLoad) {
    std::vector<uint32_t> argb(16 * 16, 0xFF336699);
    const std::string png = texturetest::PngFile(16, 16, argb);
    const std::string dxt1 = DdsFile(8, 8, 4, D3DFMT_DXT1, std::string(4 * 8 + 8 + 8 + 8, '\x55'));
    ASSERT_TRUE(testsupport::TestdataFound());
    const std::string tga = ReadFile(TextureFiles() / "rgba_64.tga");
    const std::string rle = ReadFile(TextureFiles() / "rgba_64_rle.tga");
    const std::string bmp = ReadFile(TextureFiles() / "rgb_100x60.bmp");
    const std::string jpeg = ReadFile(TextureFiles() / "rgb_100x60.jpg");
    ASSERT_FALSE(tga.empty() || bmp.empty() || jpeg.empty() || rle.empty());
    std::string bad_header = dxt1;
    bad_header[4] = 100;
    struct {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"a PNG cut in half", png.substr(0, png.size() / 2)},
        {"a DDS one byte short of its levels", dxt1.substr(0, dxt1.size() - 1)},
        {"a DDS cut inside its header", dxt1.substr(0, 100)},
        {"a DDS claiming 16384 x 16384", DdsFile(16384, 16384, 1, D3DFMT_DXT5, std::string(64, '\0'))},
        {"a DDS with a wrong header size", bad_header},
        {"a DDS of an unknown code", DdsFile(4, 4, 1, 0x31495441, std::string(16, '\0'))},
        {"a TGA cut short", tga.substr(0, tga.size() / 2)},
        {"a run-length TGA cut short", rle.substr(0, rle.size() - 40)},
        {"a BMP cut short", bmp.substr(0, bmp.size() - 100)},
        {"a JPEG cut short", jpeg.substr(0, jpeg.size() / 3)},
        {"text", "this is not an image at all"},
        {"one byte", "B"},
    };
    for (const auto& row : cases) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(Load(row.bytes, &texture), D3DXERR_INVALIDDATA) << row.what;
        EXPECT_EQ(texture, nullptr) << row.what;
    }
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileExA(device_, "no/such/file.rvo", D3DX_DEFAULT, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DXERR_INVALIDDATA);
}

// A TGA, BMP or JPEG header can claim a huge image in a few bytes, and stb decodes all of it,
// going on with zeros, before the missing bytes are noticed: hundreds of megabytes from a 40-byte
// file. PNG image data is inflated by zlib first, bounded by what the image needs.
// Such a file is refused from its header.
TEST_F(TextureFileTest, HeadersClaimingMoreThanTheFileCanHoldAreRefused) {
    // 12800 x 8192, 32 bits, run-length: at least 409,600 bytes of packets.
    const std::string tga = Bytes({0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x32, 0x00, 0x20, 32, 0x08}) +
                            Bytes({0xFF, 1, 2, 3, 4});
    // 16000 x 16000, 24 bits, uncompressed.
    const std::string bmp = Bytes({'B', 'M',  0,    0, 0, 0,    0,    0, 0, 0, 54, 0,  0, 0, 40, 0, 0,
                                   0,   0x80, 0x3E, 0, 0, 0x80, 0x3E, 0, 0, 1, 0,  24, 0, 0, 0,  0, 0}) +
                            std::string(20 + 64, '\x7F');
    // 10754 x 1027: at least 21,688 bytes, one bit for each 8 x 8 block.
    const std::string jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x04, 0x03, 0x2A, 0x02, 0x03,
                                    0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9});
    // A 4 x 4 PNG whose damaged image data stb went on inflating, from zero bits past its end,
    // into gigabytes.
    const std::string png(
        "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04"
        "\x08\x06\x00\x00\x00\xA9\xF1\x9E\x00\x7E\x00\x00\x58\x49\x44\x41\x54\x78\x5E\x63\x60\x50\xCA\x9F"
        "\xB2\xF3\x1E\xB3\x86\x6F\xD1\xF4\x3D\x00\xA0\xB4\x19\x02\x4A\x67\xED\x7F\xC2\xA9\x17\x5C\x31\x95"
        "\x95\x95\x95\x95\x95\x95\x95\x40\x95\x00\x00\x00\x00\x00\x00\x00\x00\x00\x28\x28\x28\x00\x28\x28"
        "\x28\x28\x28\x56\x08\x00\x0A\x5C\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x31\x95\x95\x95\x95\x95\x00"
        "\x00\x00\x00\x00\x00\x00\xAE\x42\x60",
        129);
    for (const std::string& bytes : {tga, bmp, jpeg, png}) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(Load(bytes, &texture), D3DXERR_INVALIDDATA);
        EXPECT_EQ(texture, nullptr);
    }
}

// stb keeps a JPEG's tables in memory it does not clear: a scan or a component naming a table
// the file never defined would be decoded from whatever that memory held, or trip an assertion
// inside stb. Each changed byte below names such a table in an otherwise sound file.
TEST_F(TextureFileTest, JpegScansNamingTablesNeverDefinedAreRefused) {
    ASSERT_TRUE(testsupport::TestdataFound());
    const std::string jpeg = ReadFile(TextureFiles() / "rgb_100x60.jpg");
    // The first segment of the marker: where its body begins (after the marker and length).
    auto body = [&jpeg](int marker) {
        const size_t at = jpeg.find(Bytes({0xFF, marker}));
        EXPECT_NE(at, std::string::npos);
        return at + 4;
    };
    const size_t frame = body(0xC0), scan = body(0xDA);
    // The frame lists id, sampling and quantisation table for each component; the scan its
    // component count, then id and DC << 4 | AC Huffman tables for each.
    struct {
        const char* what;
        size_t at;
        int value;
    } const cases[] = {
        {"AC table 3", scan + 2, 0x03},
        {"DC table 2", scan + 4, 0x21},
        {"quantisation table 3", frame + 8, 3},
    };
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(jpeg, &texture), D3D_OK);
    texture->Release();
    for (const auto& row : cases) {
        std::string bytes = jpeg;
        bytes[row.at] = static_cast<char>(row.value);
        texture = nullptr;
        EXPECT_EQ(Load(bytes, &texture), D3DXERR_INVALIDDATA) << row.what;
        EXPECT_EQ(texture, nullptr) << row.what;
    }
}

// The image data of a PNG must inflate, whole and with its check value right, to exactly what
// the image needs, with a known filter on every row, in a file whose chunks are whole. A PNG of
// a kind or layout the game's files do not use (16-bit samples, a palette, a transparent
// colour, interlacing) is left to stb, which reads it.
TEST_F(TextureFileTest, PngImageDataMustFitItsImage) {
    using texturetest::PngChunk;
    // 3 x 2 RGBA, rows filtered with Sub and then Up.
    std::string raw = Bytes({1, 10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8});
    raw += Bytes({2, 1, 1, 1, 1, 2, 2, 2, 2, 250, 250, 250, 250});
    const std::vector<uint32_t> pixels = {0x280A141E, 0x2C0B1621, 0x34101C28,
                                          0x290B151F, 0x2E0D1823, 0x2E0A1622};
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(Load(texturetest::RawPngFile(3, 2, 8, 6, 0, raw), &texture), D3D_OK);
    EXPECT_EQ(Pixels(texture), pixels);
    texture->Release();

    const std::string whole = texturetest::RawPngFile(3, 2, 8, 6, 0, raw);
    std::string chunk_first = whole;
    chunk_first.insert(8, std::string("\0\0\0\0teXt\0\0\0\0", 12));
    const std::string stream = texturetest::Deflated(raw);
    std::string wrong_check = stream;
    wrong_check.back() = static_cast<char>(wrong_check.back() ^ 1);
    std::string unknown_filter = raw;
    unknown_filter[13] = 5;
    struct {
        const char* what;
        std::string bytes;
    } const damaged[] = {
        {"a byte more", texturetest::RawPngFile(3, 2, 8, 6, 0, raw + '\0')},
        {"a byte less", texturetest::RawPngFile(3, 2, 8, 6, 0, raw.substr(0, raw.size() - 1))},
        {"a row more than the data", texturetest::RawPngFile(3, 3, 8, 6, 0, raw)},
        {"filter 5", texturetest::RawPngFile(3, 2, 8, 6, 0, unknown_filter)},
        {"a stream cut short",
         texturetest::PngFileOfStream(3, 2, 8, 6, 0, stream.substr(0, stream.size() - 5))},
        {"a wrong check value", texturetest::PngFileOfStream(3, 2, 8, 6, 0, wrong_check)},
        {"16384 x 16384 from a few bytes", texturetest::RawPngFile(16384, 16384, 8, 6, 0, raw)},
        {"a file ending inside its end chunk", whole.substr(0, whole.size() - 2)},
        {"a chunk before the header", chunk_first},
    };
    for (const auto& row : damaged) {
        EXPECT_EQ(Load(row.bytes, &texture), D3DXERR_INVALIDDATA) << row.what;
        EXPECT_EQ(texture, nullptr) << row.what;
    }

    // Grey 16-bit, 2 x 1; RGB with one colour transparent; two palette entries; RGB with a
    // suggested palette; the RGBA image interlaced (its four passes' rows written by hand).
    const std::string rgb = Bytes({0, 10, 20, 30, 11, 20, 30});
    const std::string palette = Bytes({255, 0, 0, 0, 0, 255});
    std::string interlaced = Bytes({0, 10, 20, 30, 40, 0, 1, 2, 3, 4, 0, 5, 6, 7, 8});
    interlaced += Bytes({0, 1, 1, 1, 1, 2, 2, 2, 2, 250, 250, 250, 250});
    const std::string others[] = {
        texturetest::RawPngFile(2, 1, 16, 0, 0, Bytes({0, 0x12, 0x34, 0xAB, 0xCD})),
        texturetest::RawPngFile(2, 1, 8, 2, 0, rgb, {{"tRNS", Bytes({0, 10, 0, 20, 0, 30})}}),
        texturetest::RawPngFile(3, 1, 8, 3, 0, Bytes({0, 0, 1, 1}), {{"PLTE", palette}}),
        texturetest::RawPngFile(2, 1, 8, 2, 0, rgb, {{"PLTE", palette}}),
        texturetest::RawPngFile(3, 2, 8, 6, 1, interlaced),
    };
    for (const std::string& bytes : others) {
        int width = 0, height = 0;
        const std::vector<uint32_t> expected = texturetest::DecodeWithStb(bytes, &width, &height);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(Load(bytes, &texture), D3D_OK);
        EXPECT_EQ(Pixels(texture), expected);
        texture->Release();
    }
}

// The engine's .rvo files are images of any kind: the bytes tell which. A texture saved as a
// Targa file loads back with the same pixels.
TEST_F(TextureFileTest, ContentDecidesTheKindAndSavedTexturesLoadBack) {
    testsupport::ScopedTempDir directory;
    std::vector<uint32_t> argb(4 * 2);
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0x80000000u | static_cast<uint32_t>(i * 0x1F2F3F);
    directory.Write("icon.rvo", texturetest::PngFile(4, 2, argb));
    IDirect3DTexture9* texture = nullptr;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(D3DXCreateTextureFromFileExA(device_, "icon.rvo", D3DX_FROM_FILE, D3DX_FROM_FILE,
                                           D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                           D3DX_DEFAULT, 0, &info, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    ASSERT_EQ(D3DXSaveTextureToFileA("saved.tga", D3DXIFF_TGA, texture, nullptr), D3D_OK);
    EXPECT_EQ(D3DXSaveTextureToFileA("saved.png", D3DXIFF_PNG, texture, nullptr), D3DERR_INVALIDCALL);
    texture->Release();
    const std::string saved = directory.Read("saved.tga");
    ASSERT_EQ(saved.size(), 18u + 4 * 2 * 4);
    ASSERT_EQ(Load(saved, &texture, D3DX_FROM_FILE), D3D_OK);
    EXPECT_EQ(Pixels(texture), argb);
    texture->Release();
}

}  // namespace
