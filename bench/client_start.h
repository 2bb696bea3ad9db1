#pragma once
// The client started as main() starts it, for the benchmarks of its whole frame; they run from
// the content folder under SDL's offscreen driver (scripts/run-benchmarks).
#include <cstdlib>

#include "app/application.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "ui/igui_manager.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"

namespace benchsupport {

// The client between StartClient and ReleaseApplication, on OpenGL, with boxes recorded
// instead of shown.
class ClientRun {
public:
    ClientRun() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SetMessageBoxService(&boxes_);
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Gl);
        int failure = 0;
        started_ = StartClient(&failure);
    }
    ~ClientRun() {
        if (started_) ReleaseApplication();
        platform::SetMessageBoxService(nullptr);
    }
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    bool Started() const { return started_; }

    // Runs the message loop until the login page shows; false when it does not within the
    // frames given.
    bool RunToLoginPage(int maxFrames = 600) {
        for (int frames = 0; started_ && frames < maxFrames;) {
            if (LoginPageShown()) return true;
            switch (RunMessageLoopTurn()) {
                case LoopTurn::Quit:
                    return false;
                case LoopTurn::Frame:
                    ++frames;
                    break;
                case LoopTurn::Message:
                    break;
            }
        }
        return false;
    }

    IDirect3DDevice9* Device() const {
        return static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system())->get_device();
    }

private:
    static bool LoginPageShown() {
        const UI::IGUIElement* element =
            g_pGUIManager ? g_pGUIManager->GetElementByName("LoginWin", true) : nullptr;
        if (!element) return false;
        for (; element; element = element->parent)
            if (!element->visible) return false;
        return true;
    }

    platform::MessageBoxRecorder boxes_;
    bool started_ = false;
};

}  // namespace benchsupport
