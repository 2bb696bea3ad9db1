#pragma once
#include <cstdint>

#include "state/module_request.h"
#include "ui/gui_event.h"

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
