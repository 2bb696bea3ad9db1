#pragma once
#include <cstdint>

// The Windows base types that the window procedure, the graphics device and the game code
// were written against, with their original widths.

struct SDL_Window;

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using ULONG = uint32_t;
using BOOL = int32_t;
using HRESULT = int32_t;
using HANDLE = void*;
// The game window is an SDL window; its handle stands where a window handle was.
using HWND = SDL_Window*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
