#include "state/debug_text.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "ui/gui_font.h"
#include "ui/gui_rect.h"

void DrawDebugText(int x, int y, float r, float g, float b, float a, const char* format, ...) {
    if (!g_pMainFont || !format) return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (written < 0) return;
    // A text cut at the buffer's end must not end in half a double-byte character.
    std::string_view text(buffer, platform::AnsiPrefixLength(buffer, sizeof buffer - 1));
    std::wstring wide = platform::AnsiToWideText(text);
    if (wide.size() > 255) wide.resize(255);
    // The rectangle is as generous as the original's: 20 units per byte each way.
    auto extent = static_cast<float>(20 * text.size());
    UI::GUIRect rect{static_cast<float>(y), static_cast<float>(y) + extent, static_cast<float>(x),
                     static_cast<float>(x) + extent};
    g_pMainFont->SetColor(r, g, b, a);
    g_pMainFont->ClearClipRect();
    g_pMainFont->DrawText(wide.c_str(), rect, 0, 0, 1.0f);
}
