/*
 * Checks the texture manager and the textures it hands out: loading by name, sharing of one file
 * between names, creation with usage and format codes, copying and saving. The tests write small
 * Targa files into a temporary directory, or fill textures with known numbers, and read the pixels
 * back through Level. Textures belong to the manager and are found by name, so many checks ask
 * what a name gives after a failure or a removal. Refused calls are also checked for leaving names
 * and pixels as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3dx9/d3dx9.h"
#include "render_system_support.h"
#include "v3d/d3d9/d3d9_texture.h"
#include "v3d/d3d9/d3d9_texture_manager.h"

namespace {

using namespace v3d;

// An uncompressed 32-bit Targa image, first row at the top.
std::string TargaFile(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb) {
    // The header is 18 bytes, zero where not set below. Type 2 means uncompressed true colour, and
    // width and height are stored low byte first.
    std::string out(18, '\0');
    out[2] = 2;
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 32;
    // 32 bits per pixel. The 0x28 that follows declares 8 alpha bits and a first row at the top.
    out[17] = 0x28;
    // On a little-endian machine the bytes of an ARGB word lie as blue, green, red, alpha, which
    // is the order Targa uses.
    for (uint32_t pixel : argb) out.append(reinterpret_cast<const char*>(&pixel), 4);
    return out;
}

// Reads one level as a tight list of pixels, leaving out any padding at the end of a row. It
// expects a 32-bit format and a texture that can be locked; a failed lock gives an empty list, so
// callers that index the result rely on success.
std::vector<uint32_t> Level(Texture* texture, UINT level = 0) {
    IDirect3DTexture9* native = texture->get_d3d_texture();
    D3DSURFACE_DESC desc{};
    native->GetLevelDesc(level, &desc);
    D3DLOCKED_RECT locked{};
    if (FAILED(native->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return {};
    std::vector<uint32_t> out;
    for (UINT y = 0; y < desc.Height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
        out.insert(out.end(), row, row + desc.Width);
    }
    native->UnlockRect(level);
    return out;
}

class TextureManagerTest : public ::testing::Test, public v3dtest::RenderSystemFixture {
protected:
    // The fixture base already has its device when the manager is built. The second file holds
    // Targa data under another extension, so loading it depends on the contents and not on the
    // ending.
    TextureManagerTest() : manager(device()) {
        std::vector<uint32_t> red(4 * 4, 0xFFFF0000), green(4 * 4, 0xFF00FF00);
        directory.Write("red.tga", TargaFile(4, 4, red));
        directory.Write("Textures/green.rvo", TargaFile(4, 4, green));
    }
    // A 4 x 4 texture of the usage, every pixel its index plus the base.
    Texture* numbered(const std::string& name, int32_t usage, uint32_t base, int32_t extra_levels = 0) {
        // Kind 1 and format 12 make a 2D texture with 32-bit ARGB pixels. Usage and extra levels
        // are left to the test.
        Texture* texture = manager.create_texture(name, 1, 4, 4, 0, extra_levels, 12, usage);
        std::vector<uint32_t> pixels(16);
        // Pixel (x, y) holds base + 4 * y + x, so a copied value tells where it came from.
        for (uint32_t i = 0; i < 16; ++i) pixels[i] = base + i;
        EXPECT_EQ(texture->blt_from(pixels.data(), 0, 0, 4, 4), 1);
        return texture;
    }

    D3D9TextureManager manager;
};

TEST_F(TextureManagerTest, NamesAndLoading) {
    // Building the manager also makes it the one that get_singleton returns.
    EXPECT_EQ(TextureManager::get_singleton(), &manager);
    Texture* red = manager.load_texture("red.tga", "red.tga", 0, false);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->get_width(), 4u);
    EXPECT_TRUE(red->is_loaded());
    EXPECT_EQ(red->get_kind(), 1);
    EXPECT_EQ(Level(red)[0], 0xFFFF0000u);
    EXPECT_EQ(red->get_d3d_texture()->GetLevelCount(), 1u) << "levels as the file holds them";
    // The name is taken already, so the red texture comes back and the other path is not used.
    EXPECT_EQ(manager.load_texture("red.tga", "Textures\\GREEN.rvo", 0, false), red) << "the name decides";
    Texture* green = manager.load_texture("green", "Textures\\GREEN.rvo", 0, true);
    ASSERT_NE(green, nullptr);
    // A 4 x 4 image has levels of 4, 2 and 1 pixels.
    EXPECT_EQ(green->get_d3d_texture()->GetLevelCount(), 3u) << "a full chain";

    const std::string bytes = directory.Read("red.tga");
    Texture* in_memory = manager.load_texture_from_memory("memory", bytes.data(),
                                                          static_cast<uint32_t>(bytes.size()), 1, false);
    ASSERT_NE(in_memory, nullptr);
    EXPECT_EQ(in_memory->get_usage(), 1);

    EXPECT_EQ(manager.load_texture("missing", "missing.tga", 0, false), nullptr);
    EXPECT_EQ(manager.load_texture("cut", "red.tga", 3, false), nullptr) << "usage 3 is refused";
    // 30 bytes hold the 18 byte header and three of the sixteen pixels.
    EXPECT_EQ(manager.load_texture_from_memory("truncated", bytes.data(), 30, 0, false), nullptr);
    EXPECT_EQ(manager.load_texture_from_memory("none", nullptr, 10, 0, false), nullptr);
    // A failed load must not leave its name behind, or a later lookup would find a texture that
    // was not loaded.
    for (const char* name : {"missing", "cut", "truncated", "none"})
        EXPECT_EQ(manager.get_texture(name), nullptr);
    EXPECT_TRUE(boxes.any_contains("Unknown texture usage"));

    // Drops the messages of the failed loads, so the next check sees those of the removal.
    boxes.clear();
    EXPECT_FALSE(manager.remove_2d_texture("never"));
    EXPECT_TRUE(boxes.any_contains("Can not destroy the specify texture [never]"));
    EXPECT_TRUE(manager.remove_2d_texture("red.tga"));
    EXPECT_EQ(manager.get_texture("red.tga"), nullptr);
}

// A file loaded again under another name (spelled with other slashes and letter case, as the
// GUI names a texture by its use) shares the first texture, which lives until its last name goes;
// then the file loads anew. The same file with another usage or level chain is a texture of its
// own.
TEST_F(TextureManagerTest, NamesOfOneFileShareItsTexture) {
    // Usage 0 and no mipmap chain. The "marks" load repeats both and shares; "chained" and
    // "dynamic" each change one of them and get a texture of their own.
    Texture* green = manager.load_texture("green", "Textures/green.rvo", 0, false);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(manager.load_texture("marks", "textures\\GREEN.RVO", 0, false), green);
    EXPECT_EQ(manager.get_texture("marks"), green);
    Texture* chained = manager.load_texture("chained", "Textures/green.rvo", 0, true);
    Texture* dynamic = manager.load_texture("dynamic", "Textures/green.rvo", 1, false);
    ASSERT_NE(chained, nullptr);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_NE(chained, green);
    EXPECT_NE(dynamic, green);

    // Removing one name leaves the texture alive for the other, which the pixel check below
    // confirms.
    EXPECT_TRUE(manager.remove_2d_texture("green"));
    EXPECT_EQ(manager.get_texture("marks"), green);
    EXPECT_EQ(Level(green)[0], 0xFF00FF00u) << "still whole";
    EXPECT_TRUE(manager.remove_2d_texture("marks"));
    EXPECT_EQ(manager.get_texture("marks"), nullptr);
    // The file turns blue once the last sharing name is gone. A texture remembered from before
    // would still be green.
    directory.Write("Textures/green.rvo", TargaFile(4, 4, std::vector<uint32_t>(16, 0xFF0000FF)));
    Texture* blue = manager.load_texture("blue", "Textures/green.rvo", 0, false);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(Level(blue)[0], 0xFF0000FFu);
    // Left shared for the manager to delete, once.
    EXPECT_EQ(manager.load_texture("blue again", "textures/green.rvo", 0, false), blue);
}

TEST_F(TextureManagerTest, CreatedTextures) {
    // A width of zero is refused, and so is kind 2 on the next line, which leaves no name behind.
    EXPECT_EQ(manager.create_texture("empty", 1, 0, 16, 0, 0, 12, 0), nullptr);
    EXPECT_EQ(manager.create_texture("volume", 2, 16, 16, 0, 0, 12, 0), nullptr);
    EXPECT_EQ(manager.get_texture("volume"), nullptr);
    // Kind 0 is accepted and reported as 1. Two extra levels on top of the base level make the
    // three that the device counts.
    Texture* skin = manager.create_texture("skin", 0, 64, 32, 0, 2, 12, 2);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->get_kind(), 1);
    EXPECT_EQ(skin->get_usage(), 2);
    EXPECT_EQ(skin->get_d3d_texture()->GetLevelCount(), 3u);
    EXPECT_EQ(static_cast<D3D9Texture*>(skin)->get_extra_levels(), 2);
    // An existing name wins over the new size and format: the 64 x 32 texture is returned as it
    // is.
    EXPECT_EQ(manager.create_texture("skin", 1, 8, 8, 0, 0, 6, 0), skin);
    EXPECT_EQ(manager.create_texture("odd", 1, 8, 8, 0, 0, 12, 3), nullptr);

    // A creation the device refuses stores nothing; the next attempt may succeed.
    platform::d3d9::NullAdapter().createTextureResult = D3DERR_OUTOFVIDEOMEMORY;
    boxes.clear();
    EXPECT_EQ(manager.create_texture("target", 1, 32, 32, 0, 0, 12, 512), nullptr);
    EXPECT_EQ(manager.get_texture("target"), nullptr);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_FALSE(manager.remove_2d_texture("target"));
    platform::d3d9::NullAdapter().createTextureResult = D3D_OK;
    Texture* target = manager.create_texture("target", 1, 32, 32, 0, 0, 12, 512);
    ASSERT_NE(target, nullptr);
    D3DSURFACE_DESC desc{};
    target->get_d3d_texture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    // A render target has to live in the default pool, as Direct3D 9 allows no other for it.
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);

    // Usage 1 needs dynamic textures, so taking away that ability makes the creation fail with its
    // own message.
    platform::d3d9::NullAdapter().dynamicTextures = false;
    EXPECT_EQ(manager.create_texture("dynamic", 1, 8, 8, 0, 0, 12, 1), nullptr);
    EXPECT_TRUE(boxes.any_contains("Can not create dynamic texture."));
}

TEST(TextureTables, UsageCodesAndClosestFormats) {
    struct {
        int32_t code;
        bool known;
        DWORD usage;
        D3DPOOL pool;
    } const usages[] = {{0, true, 0, D3DPOOL_MANAGED},
                        {1, true, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT},
                        {2, true, D3DUSAGE_DYNAMIC, D3DPOOL_SYSTEMMEM},
                        {512, true, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT},
                        {3, false, 0, D3DPOOL_DEFAULT},
                        {-1, false, 0, D3DPOOL_DEFAULT}};
    for (const auto& row : usages) {
        DWORD usage = 0;
        D3DPOOL pool = D3DPOOL_DEFAULT;
        ASSERT_EQ(translate_texture_usage(row.code, &usage, &pool), row.known) << row.code;
        // For an unknown code just the false result counts; usage and pool in such a row are
        // fillers and are not compared.
        if (!row.known) continue;
        EXPECT_EQ(usage, row.usage) << row.code;
        EXPECT_EQ(pool, row.pool) << row.code;
    }
    // Several codes share a format: 6 and 7 both give R5G6B5. Codes such as 34 and -5 end at
    // A8R8G8B8.
    struct {
        int32_t code;
        D3DFORMAT format;
    } const formats[] = {{0, D3DFMT_A8R8G8B8},       {1, D3DFMT_L8},
                         {6, D3DFMT_R5G6B5},         {7, D3DFMT_R5G6B5},
                         {10, D3DFMT_R8G8B8},        {11, D3DFMT_R8G8B8},
                         {12, D3DFMT_A8R8G8B8},      {14, D3DFMT_A8R8G8B8},
                         {17, D3DFMT_DXT1},          {22, D3DFMT_A16B16G16R16F},
                         {24, D3DFMT_A32B32G32R32F}, {26, D3DFMT_X8R8G8B8},
                         {28, D3DFMT_A8R8G8B8},      {29, D3DFMT_A8R8G8B8},
                         {33, D3DFMT_R32F},          {34, D3DFMT_A8R8G8B8},
                         {-5, D3DFMT_A8R8G8B8}};
    for (const auto& row : formats)
        EXPECT_EQ(D3D9TextureManager::closest_format(row.code), row.format) << row.code;
}

// Copies from memory: a block the size of the texture replaces level 0 and the smaller levels
// follow; anything reaching outside the texture, or a texture of other pixels, is refused and
// changes nothing.
TEST_F(TextureManagerTest, CopiesFromMemory) {
    Texture* texture = manager.create_texture("skin", 1, 4, 4, 0, 2, 12, 0);
    ASSERT_NE(texture, nullptr);
    // Twenty pixels, enough for the 5 x 4 request, so that copy is refused for its size and not
    // for want of data.
    std::vector<uint32_t> block(5 * 4, 0xFF204060);
    EXPECT_EQ(texture->blt_from(nullptr, 0, 0, 4, 4), -1);
    EXPECT_EQ(texture->blt_from(block.data(), 0, 0, 5, 4), -5);
    // Each of these passes an edge: 1 + 4 is past the width of 4, -1 lies before the left edge,
    // and 3 + 2 is past the right.
    EXPECT_EQ(texture->blt_from(block.data(), 1, 0, 4, 4), -5);
    EXPECT_EQ(texture->blt_from(block.data(), -1, 0, 2, 2), -5);
    EXPECT_EQ(texture->blt_from(block.data(), 3, 3, 2, 1), -5);
    // A new texture reads as zero here, so one stray write from the refused copies would be
    // noticed.
    EXPECT_EQ(Level(texture), std::vector<uint32_t>(16, 0)) << "nothing written";

    EXPECT_EQ(texture->blt_from(block.data(), 0, 0, 4, 4), 1);
    EXPECT_EQ(Level(texture), std::vector<uint32_t>(16, 0xFF204060));
    EXPECT_EQ(Level(texture, 1), std::vector<uint32_t>(4, 0xFF204060)) << "the smaller levels follow";
    const uint32_t corner[4] = {1, 2, 3, 4};
    // Fills the lower right quarter. Row 2 gets 1 and 2 in columns 2 and 3, and row 3 gets 3 and
    // 4, so index 11 holds 2 and index 14 holds 3.
    EXPECT_EQ(texture->blt_from(corner, 2, 2, 2, 2), 1);
    EXPECT_EQ(Level(texture)[2 * 4 + 3], 2u);
    EXPECT_EQ(Level(texture)[3 * 4 + 2], 3u);

    // Format 17 is DXT1, whose blocks cannot take plain 32-bit pixels, so the copy returns -2.
    Texture* compressed = manager.create_texture("compressed", 1, 4, 4, 0, 0, 17, 0);
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(compressed->blt_from(block.data(), 0, 0, 4, 4), -2);
    v3dtest::DeviceTexture volume(device(), 3);
    // Kind 3 is refused with -3, although the device texture inside is an ordinary 4 x 4 one.
    EXPECT_EQ(volume.blt_from(block.data(), 0, 0, 4, 4), -3);
}

// Copies between textures: same kind, usage and format, rectangles inside both textures and a
// destination as large as the source rectangle.
TEST_F(TextureManagerTest, CopiesBetweenTextures) {
    // Source holds 100 to 115 and dest 0 to 15, so no value occurs in both.
    Texture* source = numbered("source", 0, 100);
    Texture* dest = numbered("dest", 0, 0);
    Texture* dynamic = numbered("dynamic", 1, 0);
    Texture* opaque = manager.create_texture("opaque", 1, 4, 4, 0, 0, 26, 0);
    const Rect top_left(0, 0, 2, 2);
    // Null rectangles stand for the whole texture, which leaves the source texture itself as the
    // reason for each refusal.
    struct {
        const char* what;
        const Rect* source_rect;
        Texture* from;
        const Rect* dest_rect;
        int32_t result;
    } const refusals[] = {
        {"no source", nullptr, nullptr, nullptr, -1},
        {"managed from dynamic", nullptr, dynamic, nullptr, -2},
        {"other pixels", nullptr, opaque, nullptr, -2},
    };
    for (const auto& row : refusals)
        EXPECT_EQ(dest->blt_from(row.source_rect, row.from, row.dest_rect), row.result) << row.what;
    // Right and bottom are exclusive, so (1, 1, 1, 3) has no width and counts as empty. Bad source
    // rectangles return -3, bad destinations -4.
    const Rect wide(0, 0, 5, 4), outside(3, 3, 5, 5), negative(-1, 0, 1, 2), empty(1, 1, 1, 3),
        small(0, 0, 1, 1);
    EXPECT_EQ(dest->blt_from(&wide, source, nullptr), -3) << "one pixel wider than the source";
    EXPECT_EQ(dest->blt_from(&negative, source, nullptr), -3);
    EXPECT_EQ(dest->blt_from(&empty, source, nullptr), -3);
    EXPECT_EQ(dest->blt_from(&top_left, source, &outside), -4);
    EXPECT_EQ(dest->blt_from(&top_left, source, &small), -4) << "smaller than what is copied";
    EXPECT_EQ(Level(dest)[0], 0u) << "nothing written";

    // The source square starts at row 1, column 1, which holds 100 + 5 = 105. It lands at row 0,
    // columns 2 and 3, with 109 and 110 from the next source row below it.
    const Rect from(1, 1, 3, 3), to(2, 0, 4, 2);
    EXPECT_EQ(dest->blt_from(&from, source, &to), 1);
    const std::vector<uint32_t> pixels = Level(dest);
    EXPECT_EQ(pixels[0 * 4 + 2], 105u);
    EXPECT_EQ(pixels[0 * 4 + 3], 106u);
    EXPECT_EQ(pixels[1 * 4 + 2], 109u);
    EXPECT_EQ(pixels[1 * 4 + 3], 110u);
    EXPECT_EQ(pixels[2 * 4 + 2], 10u) << "outside the rectangle: kept";
    EXPECT_EQ(dest->blt_from(nullptr, source, nullptr), 1);
    EXPECT_EQ(Level(dest), Level(source));
}

TEST_F(TextureManagerTest, SavesAsTargaAndReleases) {
    // The base sets alpha to 0xFF, so the numbers run through the blue byte of opaque pixels.
    // Saving and loading again must give back the same words.
    Texture* texture = numbered("numbers", 0, 0xFF000000);
    ASSERT_EQ(texture->save("numbers.tga"), D3D_OK);
    Texture* loaded = manager.load_texture("loaded", "numbers.tga", 0, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Level(loaded), Level(texture));
    // Releasing drops the device texture but not the object, which the manager still holds. It can
    // be asked about its state, while saving fails for want of pixels.
    texture->release();
    EXPECT_EQ(texture->get_d3d_texture(), nullptr);
    EXPECT_FALSE(texture->is_loaded());
    EXPECT_NE(texture->save("again.tga"), D3D_OK);
}

}  // namespace
