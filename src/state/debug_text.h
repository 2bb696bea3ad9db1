#pragma once

// One line of formatted text (system code page, at most 255 bytes) at a design-screen position
// in the main font, in the colour given by floats from 0 to 1.
void DrawDebugText(int x, int y, float r, float g, float b, float a, const char* format, ...)
    __attribute__((format(printf, 7, 8)));
