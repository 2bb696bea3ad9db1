#pragma once

// The quest view window beside the quest log. The login module makes it when it is entered
// and deletes it when it is released; its layout and quest texts come with the quest windows.
class QuestViewUI {
public:
    // Made on first use.
    static QuestViewUI* GetInstance();
    // Deletes the instance; the next GetInstance makes a new one.
    static void DestroyInstance();
    static bool HasInstance();
    virtual ~QuestViewUI() = default;

    void Init();

private:
    QuestViewUI() = default;
    static QuestViewUI* instance_;
};
