/*
 * Creates Direct3D 9 textures from a file or from memory, saves them, and copies pixel blocks into
 * their top level. Both load paths turn a usage code into Direct3D flags, let D3DX build the
 * texture and pass it on to be attached, which drops the texture held before. The copies check
 * formats and rectangles before they lock anything, as rows are moved byte for byte with no
 * conversion or scaling. Errors come back as negative codes or as the failing HRESULT, while
 * success is 0 for a load and 1 for a copy.
 */
#include "v3d/d3d9/d3d9_texture.h"

#include <cstring>

#include "platform/d3d9/format_info.h"
#include "platform/d3dx9/texture_file.h"
#include "v3d/core/exceptor.h"

namespace v3d {

namespace {

// The rectangle lies inside a texture of that size and is not empty.
bool inside(const Rect& rect, uint32_t width, uint32_t height) {
    // The order matters: right and bottom are cast to unsigned only after they are known to exceed
    // a left and top of at least 0, so a negative value cannot turn into a huge one.
    return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
           static_cast<uint32_t>(rect.right) <= width && static_cast<uint32_t>(rect.bottom) <= height;
}

// Accepts a null texture and answers D3DFMT_UNKNOWN, so the copy between textures may call it
// before its own null check.
D3DFORMAT level_format(IDirect3DTexture9* texture) {
    D3DSURFACE_DESC desc{};
    if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc))) return D3DFMT_UNKNOWN;
    return desc.Format;
}

}  // namespace

// For an unknown code both outputs stay as they were. Dynamic textures and render targets land in
// the default pool, whose resources Direct3D 9 requires to be released before a device reset;
// managed and system-memory ones survive it.
bool translate_texture_usage(int32_t code, DWORD* usage, D3DPOOL* pool) {
    switch (code) {
        case kTextureUsageManaged:
            *usage = 0;
            *pool = D3DPOOL_MANAGED;
            return true;
        case kTextureUsageDynamic:
            *usage = D3DUSAGE_DYNAMIC;
            *pool = D3DPOOL_DEFAULT;
            return true;
        case kTextureUsageSystemMemory:
            *usage = D3DUSAGE_DYNAMIC;
            *pool = D3DPOOL_SYSTEMMEM;
            return true;
        case kTextureUsageRenderTarget:
            *usage = D3DUSAGE_RENDERTARGET;
            *pool = D3DPOOL_DEFAULT;
            return true;
        default:
            return false;
    }
}

D3D9Texture::D3D9Texture(IDirect3DDevice9* device) : device_(device) {
    if (device_ == nullptr) {
        Exceptor(0, "Invalidate parameters.", "D3D9Texture::D3D9Texture", __FILE__, __LINE__, true);
    }
}

D3D9Texture::~D3D9Texture() { release(); }

// Clearing the pointer makes a second call harmless, which attach and the destructor rely on.
// Size, kind and usage keep their last values, so test texture_ and not the size to learn whether
// a texture is held.
void D3D9Texture::release() {
    if (texture_ != nullptr) {
        texture_->Release();
        texture_ = nullptr;
    }
    loaded_ = 0;
}

// Takes over the caller's reference without adding one. The texture must not be null, since its
// description is read at once.
void D3D9Texture::attach(IDirect3DTexture9* texture, int32_t usage, int32_t extra_levels) {
    release();
    texture_ = texture;
    D3DSURFACE_DESC desc{};
    texture_->GetLevelDesc(0, &desc);
    // The size is read back from the texture because D3DX may have chosen another than the
    // image's, for instance by rounding up to a power of two.
    width_ = desc.Width;
    height_ = desc.Height;
    loaded_ = 1;
    extra_levels_ = extra_levels;
    kind_ = 1;
    usage_ = usage;
}

int32_t D3D9Texture::finish_load(HRESULT result, IDirect3DTexture9* texture, int32_t usage) {
    // Anything but D3D_OK counts as failure, and the texture held before then stays in place.
    if (result != D3D_OK) return result;
    attach(texture, usage, 0);
    return 0;
}

int32_t D3D9Texture::load(const std::string& path, int32_t usage, bool full_mip_chain) {
    DWORD d3d_usage = 0;
    D3DPOOL pool = D3DPOOL_MANAGED;
    if (!translate_texture_usage(usage, &d3d_usage, &pool)) {
        Exceptor(0, "Unknown texture usage", "D3D9Texture::load", __FILE__, __LINE__, true);
        return -1;
    }
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileExA(
        device_, path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, full_mip_chain ? D3DX_DEFAULT : D3DX_FROM_FILE,
        d3d_usage, D3DFMT_FROM_FILE, pool, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    return finish_load(hr, texture, usage);
}

int32_t D3D9Texture::load(const void* bytes, uint32_t size, int32_t usage, bool full_mip_chain) {
    if (bytes == nullptr) return -1;
    DWORD d3d_usage = 0;
    D3DPOOL pool = D3DPOOL_MANAGED;
    if (!translate_texture_usage(usage, &d3d_usage, &pool)) {
        Exceptor(0, "Unknown texture usage", "D3D9Texture::load", __FILE__, __LINE__, true);
        return -1;
    }
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
        device_, bytes, size, D3DX_DEFAULT, D3DX_DEFAULT, full_mip_chain ? D3DX_DEFAULT : D3DX_FROM_FILE,
        d3d_usage, D3DFMT_FROM_FILE, pool, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    return finish_load(hr, texture, usage);
}

int32_t D3D9Texture::save(const std::string& path) {
    // Writes TGA whatever extension the path has, and returns the HRESULT of D3DX unchanged.
    return D3DXSaveTextureToFileA(path.c_str(), D3DXIFF_TGA, texture_, nullptr);
}

// The pixels are packed without gaps, width of them to a row. The codes are -1 for no pixels, -3
// for another kind of texture, -2 for an unsuitable format, -5 for no texture or a block that does
// not fit, and -6 for a failed lock.
int32_t D3D9Texture::blt_from(const uint32_t* pixels, int32_t x, int32_t y, uint32_t width, uint32_t height) {
    if (pixels == nullptr) return -1;
    if (kind_ != 1) return -3;
    D3DSURFACE_DESC desc{};
    if (texture_ == nullptr || FAILED(texture_->GetLevelDesc(0, &desc))) return -5;
    // The block is copied as it is: only a texture of 32-bit pixels can take it.
    if (platform::d3d9::FormatUnitBytes(desc.Format) != 4 || platform::d3d9::IsCompressedFormat(desc.Format))
        return -2;
    if (desc.Width < width || desc.Height < height) return -5;
    // An x so large that the sum passes the signed range gives a negative right edge, which the
    // check on the next line rejects.
    const Rect area(x, y, static_cast<int32_t>(x + width), static_cast<int32_t>(y + height));
    if (!inside(area, desc.Width, desc.Height)) return -5;
    RECT rect{area.left, area.top, area.right, area.bottom};
    D3DLOCKED_RECT locked{};
    HRESULT hr = texture_->LockRect(0, &locked, &rect, 0);
    if (FAILED(hr)) {
        Exceptor(hr, "Lock destination texture failed.", "D3D9Texture::blt_from", __FILE__, __LINE__, true);
        return -6;
    }
    for (uint32_t row = 0; row < height; ++row) {
        // The locked pointer already starts at the rectangle's corner, so x and y are not added
        // again. Rows are a pitch apart, which can exceed their own length: 100 pixels fill 400
        // bytes, but with a pitch of 512 the next row starts at byte 512.
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                    pixels + static_cast<size_t>(row) * width, static_cast<size_t>(width) * 4);
    }
    texture_->UnlockRect(0);
    if (texture_->GetLevelCount() > 1) texture_->GenerateMipSubLevels();
    return 1;
}

// A null rectangle stands for the whole texture. Kind and usage must match on both sides, and a
// pair of another kind than 1 returns 1 with nothing copied.
int32_t D3D9Texture::blt_from(const Rect* source_rect, Texture* source, const Rect* dest_rect) {
    if (source == nullptr) return -1;
    if (source->get_kind() != kind_ || source->get_usage() != usage_) return -2;
    if (source->get_kind() != 1) return 1;
    IDirect3DTexture9* from = source->get_d3d_texture();
    const D3DFORMAT format = level_format(texture_);
    // No conversion takes place: both sides must hold the same uncompressed pixels.
    if (from == nullptr || texture_ == nullptr || format != level_format(from) ||
        platform::d3d9::FormatUnitBytes(format) == 0 || platform::d3d9::IsCompressedFormat(format))
        return -2;
    const Rect whole_source(0, 0, static_cast<int32_t>(source->get_width()),
                            static_cast<int32_t>(source->get_height()));
    const Rect from_rect = source_rect != nullptr ? *source_rect : whole_source;
    if (!inside(from_rect, source->get_width(), source->get_height())) return -3;
    const Rect to_rect = dest_rect != nullptr
                             ? *dest_rect
                             : Rect(0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_));
    // A larger destination is not filled: the block goes to its top left corner. A source from x
    // 10 to 42 is 32 wide and fits a destination 40 wide, leaving 8 columns as they were.
    const int32_t width = from_rect.right - from_rect.left, height = from_rect.bottom - from_rect.top;
    // The source's rows are written into the destination rectangle: it must be large enough.
    if (!inside(to_rect, width_, height_) || to_rect.right - to_rect.left < width ||
        to_rect.bottom - to_rect.top < height)
        return -4;

    RECT lock_from{from_rect.left, from_rect.top, from_rect.right, from_rect.bottom};
    D3DLOCKED_RECT locked_from{};
    HRESULT hr = from->LockRect(0, &locked_from, &lock_from, 0);
    if (FAILED(hr)) {
        Exceptor(hr, "Lock source texture failed.", "D3D9Texture::blt_from", __FILE__, __LINE__, true);
        return -1;
    }
    RECT lock_to{to_rect.left, to_rect.top, to_rect.right, to_rect.bottom};
    D3DLOCKED_RECT locked_to{};
    hr = texture_->LockRect(0, &locked_to, &lock_to, 0);
    if (FAILED(hr)) {
        Exceptor(hr, "Lock destination texture failed.", "D3D9Texture::blt_from", __FILE__, __LINE__, true);
        // The source is already locked here and would stay so without this call.
        from->UnlockRect(0);
        return -1;
    }
    // Only the bytes of the block are copied, 128 for 32 pixels of 4 bytes. The two pitches are
    // applied separately, as the textures may differ in width.
    const size_t row_bytes = static_cast<size_t>(width) * platform::d3d9::FormatUnitBytes(format);
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(
            static_cast<uint8_t*>(locked_to.pBits) + static_cast<size_t>(row) * locked_to.Pitch,
            static_cast<const uint8_t*>(locked_from.pBits) + static_cast<size_t>(row) * locked_from.Pitch,
            row_bytes);
    }
    from->UnlockRect(0);
    texture_->UnlockRect(0);
    texture_->GenerateMipSubLevels();
    return 1;
}

}  // namespace v3d
