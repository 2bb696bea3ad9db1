#pragma once

// The quest log window. The login module makes it when it is entered and deletes it when it is
// released; its layout and quest rows come with the quest windows.
class QuestInfoUI {
public:
    // Made on first use.
    static QuestInfoUI* GetInstance();
    // Deletes the instance; the next GetInstance makes a new one.
    static void DestroyInstance();
    static bool HasInstance();
    virtual ~QuestInfoUI() = default;

    void Init();

private:
    QuestInfoUI() = default;
    static QuestInfoUI* instance_;
};
