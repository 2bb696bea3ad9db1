/*
 * Puts FontFace behind GDI's font and device context handles. Both handles are plain owning
 * pointers, freed by DeleteObject and ReleaseDC. A context merely points to its selected font, so
 * the font must outlive any measuring done through it.
 */
#include "platform/d3dx9/gdi_font.h"

#include <cwchar>

struct GdiFont {
    platform::d3dx9::FontFace face;
};

struct GdiDeviceContext {
    HFONT selected = nullptr;
};

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    // Built in place, since a FontFace can't be copied: two owners would free the same FreeType
    // face.
    auto* made = new GdiFont{platform::d3dx9::FontFace(font->lfHeight, font->lfWeight, font->lfItalic != 0)};
    if (!made->face.valid()) {
        delete made;
        return nullptr;
    }
    return made;
}

BOOL DeleteObject(HFONT font) {
    if (!font) return FALSE;
    delete font;
    return TRUE;
}

HDC GetDC(HWND window) { return window ? nullptr : new GdiDeviceContext; }

int ReleaseDC(HWND, HDC dc) {
    if (!dc) return 0;
    delete dc;
    return 1;
}

HFONT SelectObject(HDC dc, HFONT font) {
    if (!dc) return nullptr;
    HFONT previous = dc->selected;
    dc->selected = font;
    return previous;
}

int DrawTextW(HDC dc, const wchar_t* text, int count, RECT* rect, UINT format) {
    if (!dc || !dc->selected || !text || !rect || !(format & DT_CALCRECT)) return 0;
    const size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
    return dc->selected->face.measure(text, length, rect, format);
}
