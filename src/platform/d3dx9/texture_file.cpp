/*
 * Turns image file bytes into a device texture, and writes level 0 of a texture back out as a
 * Targa file. Loading settles size, level count and format first, against both the file and the
 * device, then builds the levels in memory and creates the texture once they all exist. The
 * decoded image is used up on the way: level bytes are moved from it into the built list and from
 * there offered to the texture. Pixels that need converting go through 32-bit ARGB words, on load
 * as on save.
 */
#include "platform/d3dx9/texture_file.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/d3d9/device/texture_object.h"
#include "platform/d3d9/format_info.h"
#include "platform/d3d9/mip_halving.h"
#include "platform/d3dx9/pixel_codec.h"
#include "platform/win/data_file.h"

using platform::d3dx9::ImageLevel;
using platform::d3dx9::ImageLevels;

namespace {

// Settles one side before the device's limits apply: TargetSide(0, 300) is 512, TargetSide(0, 256)
// stays 256, TargetSide(D3DX_FROM_FILE, 300) is 300 and TargetSide(100, 300) is 100.
UINT TargetSide(UINT wanted, UINT from_file) {
    if (wanted == 0 || wanted == D3DX_DEFAULT) return std::bit_ceil(from_file);
    if (wanted == D3DX_DEFAULT_NONPOW2 || wanted == D3DX_FROM_FILE) return from_file;
    return wanted;
}

// The levels the texture gets: the file's where they fit as they are (taken from `image`), the
// rest converted, resampled or made from the level above.
std::vector<ImageLevel> BuildLevels(ImageLevels& image, UINT width, UINT height, UINT count,
                                    D3DFORMAT format) {
    using namespace platform::d3dx9;
    const ImageLevel& top = image.levels.front();
    // The file's smaller levels fit only under a top of unchanged size, so if either side differs
    // just the top is read and the others are made from it.
    const bool resized = width != top.width || height != top.height;
    // A level of ARGB words halves its own bytes: what the words of the level above would give.
    const bool halves_bytes = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
    std::vector<ImageLevel> out;
    out.reserve(count);
    std::vector<uint32_t> argb;  // the previous level as ARGB; empty when it was taken as it is
    UINT w = width, h = height, previous_w = width, previous_h = height;
    for (UINT level = 0; level < count; ++level) {
        // With three stored levels and a count of nine, levels 0 to 2 come from the file and 3 to
        // 8 are made.
        const bool from_file = !resized && level < image.levels.size();
        if (from_file && format == image.format) {
            // The move takes the bytes out of `image`, so the caller can't use them afterwards.
            // Clearing argb marks that a level made next has to be decoded from out.back().
            out.push_back(std::move(image.levels[level]));
            argb.clear();
        } else if (!from_file && level > 0 && halves_bytes) {
            ImageLevel next{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
            // out.back() is still the level above at this point, as `next` is pushed later. argb
            // isn't updated here and isn't read again, because all later levels take this branch
            // too.
            platform::d3d9::HalveTexels32(out.back().bits.data(), previous_w, previous_h,
                                          static_cast<size_t>(previous_w) * 4, next.bits.data(),
                                          static_cast<size_t>(w) * 4);
            // The fourth byte of each pixel is unused in this format; it is set to 0xFF so that it
            // doesn't carry averages of what the level above held there.
            if (format == D3DFMT_X8R8G8B8)
                for (size_t i = 3; i < next.bits.size(); i += 4) next.bits[i] = 0xFF;
            out.push_back(std::move(next));
        } else {
            if (from_file) {
                argb = DecodeToArgb(image.levels[level], image.format);
            } else if (level == 0) {
                // Resampling starts from the file's top level even when a smaller stored level is
                // nearer to the wanted size.
                argb = ResizeArgb(DecodeToArgb(top, image.format), top.width, top.height, w, h);
            } else {
                // After a level taken as it is there are no words yet, so they are decoded from
                // the finished level. They are then kept, and the next level halves them directly
                // instead of decoding what was just encoded.
                if (argb.empty()) argb = DecodeToArgb(out.back(), format);
                argb = HalveArgb(argb, previous_w, previous_h);
            }
            // A failed conversion is passed up as no levels at all, which the caller notices
            // because the number built differs from count.
            if (argb.empty()) return {};
            out.push_back(EncodeFromArgb(argb, w, h, format));
        }
        // The finished level's size is kept before halving, as the next level's source needs it.
        // Each side stops at 1 by itself: 8x2 goes to 4x1, 2x1 and 1x1.
        previous_w = w;
        previous_h = h;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return out;
}

// Each level's bytes become the texture's without a copy where the device allows it.
HRESULT FillTexture(IDirect3DTexture9* texture, std::vector<ImageLevel>& levels, D3DFORMAT format) {
    for (UINT level = 0; level < levels.size(); ++level) {
        ImageLevel& source = levels[level];
        // The copy below relies on source.bits still being intact when TakeLevelBits returns
        // false.
        if (platform::d3d9::TakeLevelBits(texture, level, std::move(source.bits))) continue;
        D3DLOCKED_RECT locked{};
        const HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
        if (FAILED(hr)) return hr;
        // Built levels are packed row after row while locked memory has its own pitch, so the rows
        // are copied one at a time.
        const size_t row = platform::d3d9::FormatRowPitch(format, source.width);
        const UINT rows = platform::d3d9::FormatRowCount(format, source.height);
        for (UINT y = 0; y < rows; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                        source.bits.data() + y * row, row);
        texture->UnlockRect(level);
    }
    return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD, DWORD, D3DCOLOR, D3DXIMAGE_INFO* source_info,
                                            PALETTEENTRY*, IDirect3DTexture9** texture) {
    if (!device || !data || size == 0 || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    ImageLevels image;
    D3DXIMAGE_FILEFORMAT kind;
    HRESULT hr = platform::d3dx9::DecodeImageFile(static_cast<const uint8_t*>(data), size, &image, &kind);
    if (FAILED(hr)) return hr;
    const ImageLevel& top = image.levels.front();
    // Filled before BuildLevels moves the levels away. It describes the file, not the texture, and
    // stays set when a later step fails.
    if (source_info)
        *source_info = {top.width,    top.height,       1,   static_cast<UINT>(image.levels.size()),
                        image.format, D3DRTYPE_TEXTURE, kind};

    // Special sizes and formats are resolved from the file here, because
    // D3DXCheckTextureRequirements would turn a size of 0 into 256 and an unknown format into
    // D3DFMT_A8R8G8B8. A level count of 0 is left for it to expand.
    UINT w = TargetSide(width, top.width), h = TargetSide(height, top.height);
    UINT count = levels == D3DX_FROM_FILE ? static_cast<UINT>(image.levels.size()) : levels;
    D3DFORMAT wanted = format == D3DFMT_FROM_FILE || format == D3DFMT_UNKNOWN ? image.format : format;
    hr = D3DXCheckTextureRequirements(device, &w, &h, &count, usage, &wanted, pool);
    if (FAILED(hr)) return hr;
    // True when stored bytes alone fill the texture, which also works for formats that can't be
    // encoded. If even one level must be made, as for a full chain from a one-level file, the
    // format has to be one that EncodesFromArgb accepts.
    const bool as_stored =
        wanted == image.format && w == top.width && h == top.height && count <= image.levels.size();
    if (!as_stored && !platform::d3dx9::EncodesFromArgb(wanted)) wanted = D3DFMT_A8R8G8B8;

    std::vector<ImageLevel> built = BuildLevels(image, w, h, count, wanted);
    if (built.size() != count) return D3DXERR_INVALIDDATA;
    hr = device->CreateTexture(w, h, count, usage, wanted, pool, texture, nullptr);
    if (FAILED(hr)) return hr;
    hr = FillTexture(*texture, built, wanted);
    // Releasing the texture and clearing the pointer means that a failed fill hands nothing to the
    // caller.
    if (FAILED(hr)) {
        (*texture)->Release();
        *texture = nullptr;
    }
    return hr;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* device, const char* file, UINT width, UINT height,
                                     UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mip_filter, D3DCOLOR colour_key, D3DXIMAGE_INFO* source_info,
                                     PALETTEENTRY* palette, IDirect3DTexture9** texture) {
    if (!device || !file || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::vector<unsigned char> bytes;
    // The upper limit is tested before the cast to UINT below, which would cut a longer length
    // short.
    if (!platform::ReadDataFile(file, bytes) || bytes.empty() || bytes.size() > UINT32_MAX)
        return D3DXERR_INVALIDDATA;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), width,
                                               height, levels, usage, format, pool, filter, mip_filter,
                                               colour_key, source_info, palette, texture);
}

HRESULT D3DXSaveTextureToFileA(const char* file, D3DXIMAGE_FILEFORMAT format, IDirect3DBaseTexture9* base,
                               const PALETTEENTRY*) {
    // The type has to be checked before the static_cast below, which does no check at run time.
    if (!file || !base || format != D3DXIFF_TGA || base->GetType() != D3DRTYPE_TEXTURE)
        return D3DERR_INVALIDCALL;
    auto* texture = static_cast<IDirect3DTexture9*>(base);
    D3DSURFACE_DESC desc;
    HRESULT hr = texture->GetLevelDesc(0, &desc);
    if (FAILED(hr)) return hr;
    if (!platform::d3dx9::DecodesToArgb(desc.Format)) return D3DERR_INVALIDCALL;

    // A render target keeps its pixels on the device: read them into memory first.
    IDirect3DSurface9* readable = nullptr;
    if (desc.Usage & D3DUSAGE_RENDERTARGET) {
        IDirect3DDevice9* device = nullptr;
        IDirect3DSurface9* level0 = nullptr;
        hr = texture->GetDevice(&device);
        if (SUCCEEDED(hr)) {
            // GetRenderTargetData needs a system memory surface of the same size and format as its
            // source.
            hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                     &readable, nullptr);
            if (SUCCEEDED(hr)) hr = texture->GetSurfaceLevel(0, &level0);
            if (SUCCEEDED(hr)) hr = device->GetRenderTargetData(level0, readable);
            // The Get calls each added a reference, so these are released on success and failure
            // alike. `readable` lives on until its pixels are copied.
            if (level0) level0->Release();
            device->Release();
        }
        if (FAILED(hr)) {
            if (readable) readable->Release();
            return hr;
        }
    }
    D3DLOCKED_RECT locked{};
    hr = readable ? readable->LockRect(&locked, nullptr, D3DLOCK_READONLY)
                  : texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(hr)) {
        if (readable) readable->Release();
        return hr;
    }
    ImageLevel level{desc.Width, desc.Height, {}};
    const size_t row = platform::d3d9::FormatRowPitch(desc.Format, desc.Width);
    const UINT rows = platform::d3d9::FormatRowCount(desc.Format, desc.Height);
    // Copying the rows out, without the padding of the pitch, lets the lock end before decoding
    // and file writing start.
    level.bits.resize(row * rows);
    for (UINT y = 0; y < rows; ++y)
        std::memcpy(level.bits.data() + y * row,
                    static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch, row);
    if (readable) {
        readable->UnlockRect();
        readable->Release();
    } else {
        texture->UnlockRect(0);
    }
    const std::vector<uint32_t> pixels = platform::d3dx9::DecodeToArgb(level, desc.Format);

    // Uncompressed true-colour, 8 bits of alpha, first row at the top.
    uint8_t header[18] = {};
    header[2] = 2;
    // Sizes go low byte first: a width of 640 is 0x280 and is stored as 0x80, 0x02.
    header[12] = desc.Width & 0xFF;
    header[13] = (desc.Width >> 8) & 0xFF;
    header[14] = desc.Height & 0xFF;
    header[15] = (desc.Height >> 8) & 0xFF;
    header[16] = 32;
    header[17] = 0x28;
    FILE* out = platform::OpenDataFile(file, "wb");
    if (!out) return D3DERR_INVALIDCALL;
    bool written = std::fwrite(header, sizeof header, 1, out) == 1;
    for (uint32_t pixel : pixels) {
        // The word 0xFF112233 is written as 33 22 11 FF: blue, green, red, alpha.
        const uint8_t bgra[4] = {static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8),
                                 static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 24)};
        written = written && std::fwrite(bgra, 4, 1, out) == 1;
    }
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered data may reach the disk only then.
    written = std::fclose(out) == 0 && written;
    return written ? D3D_OK : D3DERR_INVALIDCALL;
}
