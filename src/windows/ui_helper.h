#pragma once

// The help window. Start-up makes it once the layouts are loaded and shutdown deletes it; its
// layout and pages come with the help window's own work.
class UIHelper {
public:
    // Made on first use.
    static UIHelper* GetInstance();
    // Deletes the instance (made first when there is none, as shutdown expects one).
    static void DestroyInstance();
    virtual ~UIHelper() = default;

private:
    UIHelper() = default;
    static UIHelper* instance_;
};
