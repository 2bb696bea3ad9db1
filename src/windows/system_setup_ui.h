#pragma once

// The system settings window. Of it, the client core needs the exit request that closing the
// window in the game makes.
class CSystemSetupUI {
public:
    static CSystemSetupUI* GetInstance();
    virtual ~CSystemSetupUI() = default;

    // The player asked to leave the game. Until the exit countdown exists, the client quits at
    // once: the quit message is posted.
    void RequestExit();

private:
    CSystemSetupUI() = default;
};
