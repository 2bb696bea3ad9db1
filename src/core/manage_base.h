#pragma once
#include <cstdint>

#include "ui/gui_event.h"

// The screens of the client. Id 7 has no module object: switching to it ends the process. Id 8
// tells the player the connection is gone, over the screen as it stood, until the player leaves.
enum ModuleId : int32_t {
    MODULE_NULL = 0,
    MODULE_LOGO = 1,
    MODULE_LOGIN = 2,
    MODULE_ADAPTER = 3,
    MODULE_MAIN = 4,
    MODULE_LOADING = 5,
    MODULE_WAITTING = 6,
    MODULE_QUIT = 7,
    MODULE_DISCONNECT = 8,
};

// A module: one screen of the client that the frame tick steps while it is current. The base
// behaviour is a module that is ready once entered and does nothing else.
class IManageBase : public UI::IEventReceiver {
public:
    // The GUI hands a module the events no element took; the base counts them as handled.
    bool OnEvent(UI::GUIEvent* event) override;
    ~IManageBase() override = default;
    virtual void Enter();
    virtual void Update20ms() {}
    virtual void Render() {}
    // The interface step, at most once per 40 ms; the place where modules pump the network.
    virtual void TickUI() {}
    virtual void Update40ms() {}
    virtual void Release();
    virtual bool IsReady();
    virtual void OnLButtonUp() {}
    virtual void OnLButtonDown() {}
    virtual void OnRButtonUp() {}
    virtual void OnRButtonDown() {}
    virtual void OnKeyDown(int32_t virtualKey);
    virtual void OnReserved(int32_t value);

    bool ready = false;
};
