#pragma once
#include <cstdint>

#include "core/seconds_interval.h"
#include "ui/gui_event.h"

namespace UI {
class IGUIElement;
}

// The answers OnLoginResult turns into the page's boxes.
enum LoginResult : int32_t {
    LOGIN_RESULT_ACCEPTED = 0,
    LOGIN_RESULT_WRONG = 1,
    LOGIN_RESULT_EMPTY = 2,
    LOGIN_RESULT_VERIFYING = 3,
    LOGIN_RESULT_ILLEGAL = 8,
};

// The page shown while the login server verifies the account: the answers become message
// boxes, and a verification that gets no answer in 15 seconds ends in "LinkTimeOut".
class CWaitLoginPageUI : public UI::IEventReceiver {
public:
    static constexpr int32_t kTimeOutSeconds = 15;

    // Made on first use.
    static CWaitLoginPageUI* GetInstance();
    static void DestroyInstance();

    // Nothing on the page takes events.
    bool OnEvent(UI::GUIEvent*) override { return false; }

    // Finds the hidden full-screen window "WaitLoginBackground"; true.
    bool Init();
    // Stops the time-out, then: 0 the server list (true), 1 "AccountError", 2 "AccountEmpty",
    // 3 "VerifyAccount" with the time-out running, 8 "AccountIllegal"; other codes nothing.
    bool OnLoginResult(int32_t code);
    // Leaves the wait: no time-out, the page hidden, the login page shown.
    void Cancel();
    // Once per interface step: an elapsed time-out shows "LinkTimeOut" and drops the connection.
    void Update();
    void Show(bool show);
    bool IsShown() const { return shown_; }
    void ClearTimeOut() { timeOut = SecondsInterval{}; }
    // Whether a verification is being waited for.
    bool IsTimeOutRunning() const { return timeOut.start != 0; }

    // A start of 0: no time-out runs.
    SecondsInterval timeOut;

private:
    CWaitLoginPageUI() = default;
    // The page owns what the wait's boxes do while it exists.
    ~CWaitLoginPageUI() override;

    UI::IGUIElement* window_ = nullptr;
    bool shown_ = false;

    static CWaitLoginPageUI* instance_;
};
