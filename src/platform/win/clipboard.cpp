/*
 * Sends clipboard text through one replaceable service pointer, by default to an SDL-backed
 * service that converts between the system code page and SDL's UTF-8.
 */
#include "platform/win/clipboard.h"

#include <SDL.h>

#include "platform/win/code_page.h"

namespace platform {
namespace {

class SdlClipboardService : public ClipboardService {
public:
    bool SetText(const std::string& ansiText) override {
        return SDL_SetClipboardText(AnsiToUtf8Text(ansiText).c_str()) == 0;
    }
    std::optional<std::string> GetText() override {
        if (!SDL_HasClipboardText()) return std::nullopt;
        char* utf8 = SDL_GetClipboardText();
        if (!utf8) return std::nullopt;
        std::string ansi = Utf8ToAnsiText(utf8);
        // SDL hands over an allocated string the caller must free, here once the conversion has
        // made its own copy.
        SDL_free(utf8);
        return ansi;
    }
};

SdlClipboardService g_sdlClipboard;
ClipboardService* g_clipboard = &g_sdlClipboard;

}  // namespace

bool ClipboardRecorder::SetText(const std::string& ansiText) {
    if (failing) return false;
    puts.push_back(ansiText);
    text = ansiText;
    return true;
}

std::optional<std::string> ClipboardRecorder::GetText() {
    if (failing) return std::nullopt;
    return text;
}

// The pointer is borrowed, not owned: an installed service must live until another one, or null,
// replaces it.
void SetClipboardService(ClipboardService* service) { g_clipboard = service ? service : &g_sdlClipboard; }

ClipboardService& GetClipboardService() { return *g_clipboard; }

}  // namespace platform
