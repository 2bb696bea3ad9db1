#pragma once

#include "ui/gui_event.h"
#include "windows/window_singleton.h"

// The quest view window beside the quest log. The login module makes it when it is entered
// and deletes it when it is released; its layout and quest texts come with the quest windows, so until then
// it holds only what the game screen calls on it.
class QuestViewUI : public WindowSingleton<QuestViewUI>, public UI::IEventReceiver {
public:
    ~QuestViewUI() override = default;

    void Init() {}
    bool OnEvent(UI::GUIEvent*) override { return false; }
    void Show(bool show) { shown_ = show; }
    bool IsShown() const { return shown_; }

private:
    friend class WindowSingleton<QuestViewUI>;
    QuestViewUI() = default;

    bool shown_ = false;
};
