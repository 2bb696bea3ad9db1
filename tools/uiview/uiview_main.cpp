// uiview LAYOUT [--events FILE --shot PNG]
// Starts the client's window, engine and GUI as the client does (run it from the content
// folder, where config.ini is), loads one layout file and shows it until the window is closed.
// With --events it replays the file's lines as window messages instead and, with --shot, writes
// the frame after them to a PNG:
//   click X Y     a left click at client pixel X, Y
//   rclick X Y    a right click
//   move X Y      the mouse moved there
//   text WORDS    the UTF-8 words typed, one character message each
//   key CODE      a key pressed and released (virtual-key code; 8, 9, 13 and 27 also type)
//   frames N      N frames drawn
//   show NAME     the element of that name (a window the layout starts hidden) made visible
// Lines starting with "#" and empty lines are skipped.
#include <SDL.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window_procedure.h"
#include "platform/d3d9/render_target_pixels.h"
#include "platform/win/code_page.h"
#include "platform/win/message_loop.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"

extern HWND g_hMainWnd;

namespace {

float g_time = 0.0f;

void DrawFrame() {
    g_pGUIManager->Render();
    g_time += 0.016f;
    if (v3d::vela3DLib* root = v3d::get_root()) root->update(g_time);
}

void Send(UINT message, platform::WPARAM w, platform::LPARAM l) { MainWndProc(g_hMainWnd, message, w, l); }

void Click(int x, int y, bool right) {
    platform::LPARAM at = platform::MAKELPARAM(x, y);
    Send(platform::WM_MOUSEMOVE, 0, at);
    Send(right ? platform::WM_RBUTTONDOWN : platform::WM_LBUTTONDOWN, 0, at);
    Send(right ? platform::WM_RBUTTONUP : platform::WM_LBUTTONUP, 0, at);
}

void Type(const std::string& utf8) {
    for (wchar_t c : platform::Utf8ToWideText(utf8))
        Send(c < 128 ? platform::WM_CHAR : platform::WM_IME_CHAR, static_cast<platform::WPARAM>(c), 0);
}

void Key(int code) {
    Send(platform::WM_KEYDOWN, static_cast<platform::WPARAM>(code), 0);
    if (code == 8 || code == 9 || code == 13 || code == 27)
        Send(platform::WM_CHAR, static_cast<platform::WPARAM>(code), 0);
    Send(platform::WM_KEYUP, static_cast<platform::WPARAM>(code), 0);
}

// Answers false at a line it cannot read, naming it.
bool Replay(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "uiview: cannot read %s\n", file.c_str());
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        int x = 0;
        int y = 0;
        bool ok = true;
        if (verb == "click" || verb == "rclick" || verb == "move") {
            ok = static_cast<bool>(words >> x >> y);
            if (ok && verb == "move")
                Send(platform::WM_MOUSEMOVE, 0, platform::MAKELPARAM(x, y));
            else if (ok)
                Click(x, y, verb == "rclick");
        } else if (verb == "text") {
            std::string rest;
            std::getline(words >> std::ws, rest);
            Type(rest);
        } else if (verb == "key") {
            ok = static_cast<bool>(words >> x) && x > 0 && x < 256;
            if (ok) Key(x);
        } else if (verb == "show") {
            std::string name;
            UI::IGUIElement* element = nullptr;
            ok = static_cast<bool>(words >> name) && g_pGUIManager &&
                 (element = g_pGUIManager->GetElementByName(name, true)) != nullptr;
            if (ok) element->SetVisible(true);
        } else if (verb == "frames") {
            ok = static_cast<bool>(words >> x) && x >= 0 && x <= 1000;
            for (int i = 0; ok && i < x; ++i) DrawFrame();
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "uiview: %s:%d: cannot read \"%s\"\n", file.c_str(), number, line.c_str());
            return false;
        }
    }
    return true;
}

bool WriteShot(const std::string& png) {
    auto* system = dynamic_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system());
    const platform::d3d9::RenderTargetPixels frame =
        platform::d3d9::ReadRenderTarget(system ? system->get_device() : nullptr);
    if (frame.pixels.empty()) return false;
    // 0xAARRGGBB words to RGBA bytes; the window keeps no alpha.
    std::vector<uint8_t> rgba(frame.pixels.size() * 4);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(frame.pixels[i] >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(frame.pixels[i] >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(frame.pixels[i]);
        rgba[i * 4 + 3] = 255;
    }
    return stbi_write_png(png.c_str(), frame.width, frame.height, 4, rgba.data(), frame.width * 4) != 0;
}

void ShowUntilClosed() {
    platform::WindowMessage message{};
    for (;;) {
        if (platform::PeekMessage(message)) {
            if (message.message == platform::WM_QUIT) return;
            platform::DispatchMessage(message);
        } else {
            DrawFrame();
            SDL_Delay(16);
        }
    }
}

}  // namespace

// The OpenGL driver keeps a few allocations of its own until the process ends; the sanitizer
// build would report them as leaks of this program.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
    std::string layout;
    std::string events;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--events") == 0 && i + 1 < argc) {
            events = argv[++i];
        } else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) {
            shot = argv[++i];
        } else if (layout.empty() && argv[i][0] != '-') {
            layout = argv[i];
        } else {
            layout.clear();
            break;
        }
    }
    if (layout.empty()) {
        std::fprintf(stderr, "usage: uiview LAYOUT [--events FILE --shot PNG]\n");
        return 2;
    }
    if (!InitApplication()) return 1;
    int result = 0;
    if (!InterfaceMgr::GetInstance()->LoadUI(layout, false)) {
        std::fprintf(stderr, "uiview: %s did not load\n", layout.c_str());
        result = 1;
    } else {
        g_pGUIManager->Rebuild();
        DrawFrame();
        if (events.empty() && shot.empty()) {
            ShowUntilClosed();
        } else {
            if (!events.empty() && !Replay(events)) result = 1;
            DrawFrame();
            if (!shot.empty() && !WriteShot(shot)) {
                std::fprintf(stderr, "uiview: cannot write %s\n", shot.c_str());
                result = 1;
            }
        }
    }
    ReleaseApplication();
    SDL_Quit();
    return result;
}
