/*
 * Sends every message box through one replaceable service pointer. The two entry points convert
 * their texts to UTF-8 and call the installed service; the built-in one draws an SDL box, or
 * writes to standard error and answers at once when there is no visible display. An installed
 * service is held by plain pointer and not owned, so it must stay alive until another one, or
 * null, replaces it.
 */
#include "platform/win/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/win/code_page.h"

namespace platform {
namespace {

bool HasDisplay() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The low four bits hold the button set: MB_YESNO with MB_ICONERROR is 0x14, and 0x14 & 0xF leaves
// 4, so the answer is IDYES.
int DefaultAnswer(unsigned type) { return (type & 0xF) == MB_YESNO ? IDYES : IDOK; }

class DefaultMessageBoxService : public MessageBoxService {
public:
    int Show(const std::string& caption, const std::string& text, unsigned type) override {
        if (!HasDisplay()) {
            std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
            return DefaultAnswer(type);
        }
        Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
        // The icon sits in the next four bits; a question, information or absent icon keeps the
        // information look.
        if ((type & 0xF0) == MB_ICONERROR) flags = SDL_MESSAGEBOX_ERROR;
        if ((type & 0xF0) == MB_ICONWARNING) flags = SDL_MESSAGEBOX_WARNING;
        SDL_MessageBoxButtonData buttons[2];
        int count = 1;
        switch (type & 0xF) {
            case MB_OKCANCEL:
                buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
                buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
                count = 2;
                break;
            case MB_YESNO:
                buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
                buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
                count = 2;
                break;
            default:
                buttons[0] = {
                    SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
                    "OK"};
        }
        SDL_MessageBoxData data{flags, nullptr, caption.c_str(), text.c_str(), count, buttons, nullptr};
        int pressed = DefaultAnswer(type);
        if (SDL_ShowMessageBox(&data, &pressed) != 0) return DefaultAnswer(type);
        // SDL reports -1 when the box is closed without a button. That counts as the second
        // button, Cancel or No, or as OK when there is just one.
        return pressed < 0 ? (count == 2 ? buttons[1].buttonid : IDOK) : pressed;
    }
};

DefaultMessageBoxService g_default;
MessageBoxService* g_service = &g_default;

}  // namespace

int MessageBoxRecorder::Show(const std::string& caption, const std::string& text, unsigned type) {
    boxes.push_back({caption, text, type});
    return answer_;
}

void SetMessageBoxService(MessageBoxService* service) { g_service = service ? service : &g_default; }

MessageBoxService& GetMessageBoxService() { return *g_service; }

// An installed service counts as able to show a box even with no display.
bool CanShowMessageBox() { return g_service != &g_default || HasDisplay(); }

int MessageBoxAnsi(const char* text, const char* caption, unsigned type) {
    return g_service->Show(AnsiToUtf8Text(caption ? caption : ""), AnsiToUtf8Text(text ? text : ""), type);
}

int MessageBoxWide(const wchar_t* text, const wchar_t* caption, unsigned type) {
    return g_service->Show(WideToUtf8Text(caption ? caption : L""), WideToUtf8Text(text ? text : L""), type);
}

}  // namespace platform
