#pragma once
#include "platform/d3d9/direct3d_device9.h"
#include "platform/d3dx9/font_face.h"
#include "platform/d3dx9/sprite.h"

struct D3DXFONT_DESCA {
    INT Height;
    UINT Width;
    UINT Weight;
    UINT MipLevels;
    BOOL Italic;
    BYTE CharSet;
    BYTE OutputPrecision;
    BYTE Quality;
    BYTE PitchAndFamily;
    char FaceName[32];
};

// Text drawn as sprites from glyph pages the font fills as characters come up. Every face name
// is drawn with the one installed font (platform::d3dx9::DefaultFontFile); the width is not used.
class ID3DXFont : public IUnknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual HRESULT GetDescA(D3DXFONT_DESCA* desc) = 0;
    // count -1: the text up to its zero. DT_CALCRECT measures into rect and draws nothing.
    // Without a sprite the font draws through one of its own. Answers the text's height, 0 on
    // failure.
    virtual INT DrawTextW(ID3DXSprite* sprite, const wchar_t* text, INT count, RECT* rect, DWORD format,
                          D3DCOLOR colour) = 0;
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};

HRESULT D3DXCreateFontIndirectA(IDirect3DDevice9* device, const D3DXFONT_DESCA* desc, ID3DXFont** font);
