#pragma once
#include "platform/d3dx9/font_face.h"
#include "platform/win/win_types.h"

// The few GDI calls the engine's font cache makes: fonts are created, selected into a screen
// device context and used to measure text. They measure with FreeType over the same font file
// as the D3DX fonts; nothing is drawn through a device context.
struct LOGFONTA {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[32];
};

struct GdiFont;
struct GdiDeviceContext;
using HFONT = GdiFont*;
using HDC = GdiDeviceContext*;

// Null when the font file can't be opened.
HFONT CreateFontIndirectA(const LOGFONTA* font);
BOOL DeleteObject(HFONT font);
// A screen device context; window must be null.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// Answers the font selected before.
HFONT SelectObject(HDC dc, HFONT font);
// With DT_CALCRECT: the text's extent into rect, answering its height. Without it, or without a
// selected font: 0.
int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format);
