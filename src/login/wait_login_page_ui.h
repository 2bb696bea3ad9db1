#pragma once
#include <cstdint>

#include "state/seconds_interval.h"
#include "windows/services/game_window_base.h"

// The answers OnLoginResult turns into the page's boxes.
enum LoginResult : int32_t {
    LOGIN_RESULT_ACCEPTED = 0,
    LOGIN_RESULT_WRONG = 1,
    LOGIN_RESULT_EMPTY = 2,
    LOGIN_RESULT_VERIFYING = 3,
    LOGIN_RESULT_ILLEGAL = 8,
};

// The page shown while the login server verifies the account: the answers become message
// boxes, and a verification that gets no answer in 15 seconds ends in "LinkTimeOut". Nothing
// on the page takes events: its event table is empty.
class CWaitLoginPageUI : public GameWindowOf<CWaitLoginPageUI> {
public:
    static constexpr int32_t kTimeOutSeconds = 15;

    // Finds the hidden full-screen window "WaitLoginBackground"; true.
    bool Init() override;
    // Stops the time-out, then: 0 the server list (true), 1 "AccountError", 2 "AccountEmpty",
    // 3 "VerifyAccount" with the time-out running, 8 "AccountIllegal"; other codes nothing.
    bool OnLoginResult(int32_t code);
    // Leaves the wait: no time-out, the page hidden, the login page shown.
    void Cancel();
    // Once per interface step: an elapsed time-out shows "LinkTimeOut" and drops the connection.
    void Update();
    void Show(bool show) override;
    bool IsShown() const override { return shown_; }
    void ClearTimeOut() { timeOut = SecondsInterval{}; }
    // Whether a verification is being waited for.
    bool IsTimeOutRunning() const { return timeOut.start != 0; }

    // A start of 0: no time-out runs.
    SecondsInterval timeOut;

private:
    friend class GameWindowOf<CWaitLoginPageUI>;
    CWaitLoginPageUI() = default;
    // The page owns what the wait's boxes do while it exists.
    ~CWaitLoginPageUI() override;

    bool shown_ = false;
};
