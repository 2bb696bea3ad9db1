#pragma once

// The page shown while the login server verifies the account. Its answers, boxes and
// time-out come with the login pages; the login stage's modules already give it its step.
class CWaitLoginPageUI {
public:
    // Made on first use.
    static CWaitLoginPageUI* GetInstance();
    virtual ~CWaitLoginPageUI() = default;

    // The time-out check, once per interface step.
    void Update();

private:
    CWaitLoginPageUI() = default;
};
