/*
 * Draws text as sprites cut from 512 x 512 glyph pages. FontFace lays the text out and renders the
 * glyphs; the font copies a glyph into a page the first time it is drawn, remembers its slot by
 * character and issues one sprite draw per visible glyph. Pages are only added, and the shelf
 * cursors describe the free space of the last one. The sprite is the caller's or, failing that,
 * one the font makes and keeps.
 */
#include "platform/d3dx9/font.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/device/ref_counted.h"

namespace {

constexpr UINT kPageSize = 512;
constexpr int kPadding = 1;  // keeps neighbouring glyphs out of each other's filtering

// Where one glyph's bitmap sits in the pages.
struct GlyphSlot {
    UINT page = 0;
    RECT area{};
};

class Font : public platform::d3d9::RefCounted<ID3DXFont> {
public:
    Font(IDirect3DDevice9* device, const D3DXFONT_DESCA& desc)
        : device_(device), desc_(desc), face_(desc.Height, static_cast<int>(desc.Weight), desc.Italic != 0) {
        // Taken even when the face failed to load, because the destructor gives it back in either
        // case.
        device_->AddRef();
    }

    bool valid() const { return face_.valid(); }

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        *device = device_;
        device_->AddRef();
        return D3D_OK;
    }

    HRESULT GetDescA(D3DXFONT_DESCA* desc) override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = desc_;
        return D3D_OK;
    }

    INT DrawTextW(ID3DXSprite* sprite, const wchar_t* text, INT count, RECT* rect, DWORD format,
                  D3DCOLOR colour) override {
        if (!text || !rect) return 0;
        const size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
        // Measuring leaves before any sprite or page is touched, and is the one path that writes
        // to rect.
        if (format & DT_CALCRECT) return face_.measure(text, length, rect, format);
        const int height = face_.place(text, length, *rect, format, &placements_);
        ID3DXSprite* drawing = sprite;
        if (!drawing) {
            // Made at the first call without a sprite and kept for later ones. The font brackets
            // its own sprite with Begin and End; a caller's sprite must already be between the
            // two.
            if (!own_sprite_ && FAILED(D3DXCreateSprite(device_, &own_sprite_))) return 0;
            if (FAILED(own_sprite_->Begin(D3DXSPRITE_ALPHABLEND))) return 0;
            drawing = own_sprite_;
        }
        for (const auto& placement : placements_) {
            const GlyphSlot* slot = slot_of(placement.character);
            // A glyph without a slot is skipped and the rest of the text still drawn.
            if (!slot) continue;
            RECT source = slot->area;
            D3DXVECTOR3 position{static_cast<float>(placement.x), static_cast<float>(placement.y), 0.0f};
            if (!(format & DT_NOCLIP) && !clip(*rect, &source, &position)) continue;
            drawing->Draw(pages_[slot->page], &source, nullptr, &position, colour);
        }
        if (!sprite) own_sprite_->End();
        return height;
    }

    // The pages need no handling here: they are in the managed pool, which Direct3D restores after
    // a reset.
    HRESULT OnLostDevice() override { return own_sprite_ ? own_sprite_->OnLostDevice() : D3D_OK; }
    HRESULT OnResetDevice() override { return own_sprite_ ? own_sprite_->OnResetDevice() : D3D_OK; }

private:
    ~Font() override {
        for (IDirect3DTexture9* page : pages_) page->Release();
        if (own_sprite_) own_sprite_->Release();
        device_->Release();
    }

    // Trims a glyph to the rectangle; false when nothing of it is left.
    static bool clip(const RECT& bounds, RECT* source, D3DXVECTOR3* position) {
        const int x = static_cast<int>(position->x), y = static_cast<int>(position->y);
        // How far the glyph sticks out on each side, 0 if it doesn't. With bounds.left 10, a glyph
        // 8 wide at x 7 loses 3 columns: the source starts 3 further right and the position moves
        // to 10, so the remaining pixels stay where they were.
        const int left = std::max(0, bounds.left - x), top = std::max(0, bounds.top - y);
        const int right = std::max(0, x + (source->right - source->left) - bounds.right);
        const int bottom = std::max(0, y + (source->bottom - source->top) - bounds.bottom);
        source->left += left;
        source->top += top;
        source->right -= right;
        source->bottom -= bottom;
        position->x += static_cast<float>(left);
        position->y += static_cast<float>(top);
        return source->left < source->right && source->top < source->bottom;
    }

    // The glyph's place in the pages, copied there the first time; null for a glyph without
    // pixels or when no page can be made.
    const GlyphSlot* slot_of(wchar_t character) {
        auto found = slots_.find(character);
        if (found != slots_.end()) return &found->second;
        const auto& glyph = face_.glyph(character);
        // With the padding a glyph may be at most 511 pixels on a side; a larger one would fit no
        // page.
        if (glyph.width <= 0 || glyph.height <= 0 || glyph.width + kPadding > static_cast<int>(kPageSize) ||
            glyph.height + kPadding > static_cast<int>(kPageSize))
            return nullptr;
        // Shelves: glyphs left to right, a new shelf below when the row is full, a new page
        // when the page is.
        if (pages_.empty() || shelf_x_ + glyph.width + kPadding > static_cast<int>(kPageSize)) {
            // At shelf_x_ 500 a glyph 12 wide needs 500 + 12 + 1 = 513 and starts a new shelf. The
            // shelf height already includes the padding.
            shelf_y_ += shelf_height_;
            shelf_x_ = 0;
            shelf_height_ = 0;
        }
        if (pages_.empty() || shelf_y_ + glyph.height + kPadding > static_cast<int>(kPageSize)) {
            IDirect3DTexture9* page = nullptr;
            if (FAILED(device_->CreateTexture(kPageSize, kPageSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                              &page, nullptr)))
                return nullptr;
            pages_.push_back(page);
            shelf_x_ = shelf_y_ = shelf_height_ = 0;
        }
        GlyphSlot slot;
        slot.page = static_cast<UINT>(pages_.size() - 1);
        slot.area = RECT{shelf_x_, shelf_y_, shelf_x_ + glyph.width, shelf_y_ + glyph.height};
        // The lock covers just the glyph's area, so pBits is its top-left pixel and rows and
        // columns count from 0.
        D3DLOCKED_RECT locked{};
        if (FAILED(pages_.back()->LockRect(0, &locked, &slot.area, 0))) return nullptr;
        for (int y = 0; y < glyph.height; ++y) {
            // Pitch is in bytes and spans the whole page row, hence the step before the cast.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < glyph.width; ++x)
                row[x] = static_cast<uint32_t>(glyph.coverage[static_cast<size_t>(y) * glyph.width + x])
                             << 24 |
                         0xFFFFFF;
        }
        pages_.back()->UnlockRect(0);
        // The cursors move and the slot is recorded only after the copy, so a failed lock leaves
        // the place free and the character is tried again at its next use.
        shelf_x_ += glyph.width + kPadding;
        shelf_height_ = std::max(shelf_height_, glyph.height + kPadding);
        return &(slots_[character] = slot);
    }

    IDirect3DDevice9* device_;
    D3DXFONT_DESCA desc_;
    platform::d3dx9::FontFace face_;
    std::vector<IDirect3DTexture9*> pages_;
    std::unordered_map<wchar_t, GlyphSlot> slots_;
    // Top-left corner of the next free place on the last page.
    int shelf_x_ = 0;
    int shelf_y_ = 0;
    int shelf_height_ = 0;
    ID3DXSprite* own_sprite_ = nullptr;
    // Refilled by each drawing call; a member so that its storage is reused.
    std::vector<platform::d3dx9::FontFace::Placement> placements_;
};

}  // namespace

HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font) {
    if (!device || !desc || !font) return D3DERR_INVALIDCALL;
    *font = nullptr;
    auto* made = new Font(device, *desc);
    if (!made->valid()) {
        // Released rather than deleted, as the destructor is private; it also returns the device
        // reference.
        made->Release();
        return D3DERR_NOTAVAILABLE;
    }
    *font = made;
    return D3D_OK;
}
