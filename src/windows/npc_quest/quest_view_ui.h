#pragma once
#include <array>
#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_list_box.h"
#include "windows/services/game_window_base.h"
#include "windows/services/npc_dialogue_bond.h"
#include "world/world_events.h"

struct QuestRecord;

// The quest dialogue: one quest's title, texts, targets and up to four reward items, either to
// accept the quest or to hand it in with the ticked reward. The login module makes it when it
// is entered, so that it exists before the game is.
class QuestViewUI : public GameWindowOf<QuestViewUI> {
public:
    static constexpr int32_t kWindow = 350000;
    static constexpr int32_t kBody = 350001;
    static constexpr int32_t kAccept = 350002;
    static constexpr int32_t kDecline = 350003;
    static constexpr int32_t kComplete = 350004;
    static constexpr int32_t kClose = 350005;
    static constexpr int32_t kFirstReward = 350032;
    static constexpr int kSlots = 4;
    // The quest list holds at most this many quests.
    static constexpr size_t kMaxHeldQuests = 20;

    bool Init() override;
    // The window and its body together; shown, it comes to the front.
    void Show(bool show) override;

    // Fills the dialogue to accept the quest (the quest manager's record, not owned).
    void SetQuest(const QuestRecord* quest);
    // Fills the dialogue to hand the quest in; a quest the player does not hold leaves the
    // dialogue showing no quest, so that its complete button sends nothing.
    void SetCompleteQuest(const QuestRecord* quest);
    // Asks the server for the quest shown, unless the quest list is full.
    void SendAccept();
    // The complete button: the shown quest with the ticked reward (the only one, or none).
    void HandIn();

    // The NPC whose quest is shown; none: the dialogue holds to the NPC the player targets.
    void SetNpc(const ObjectRef& npc) { bond_.Bind(npc); }

    const QuestRecord* GetQuest() const { return quest_; }
    int32_t GetQuestId() const { return questId_; }
    int32_t GetChosenReward() const { return chosenReward_; }

private:
    friend class GameWindowOf<QuestViewUI>;
    QuestViewUI();

    void ShowTitle(const QuestRecord& quest);
    // The target lines of a list take the quest's targets in order; the answer is how many.
    int ShowTargets(const std::array<UI::ElementRef<UI::IGUIElement>, kSlots>& lines, bool items,
                    const QuestRecord& quest);
    // The list and its first `shown` rows show.
    void ShowRows(UI::GUIListBox* list, int shown);
    void ShowRewards(const QuestRecord& quest, bool keepEnabling);
    // Stacks the body's texts, lists and slots; `gaps` puts 10 pixels above the reward caption
    // and the "AcceptReward" line, as the accepting view does.
    void Stack(const QuestRecord& quest, int itemTargets, int monsterTargets, bool gaps);
    void Tick(int slot);
    void ShowButtons(bool accepting);
    // The reward slots' tooltips and ticks, the buttons and the window kept on the screen.
    void AnswerNotices();
    UI::IGUIElement* RewardSlot(int k) const { return rewardSlots_[static_cast<size_t>(k)].Get(); }

    const QuestRecord* quest_ = nullptr;
    int32_t questId_ = -1;
    int32_t chosenReward_ = -1;

    UI::ElementRef<UI::GUIContainer> body_;
    UI::ElementRef<UI::IGUIElement> title_;
    UI::ElementRef<UI::IGUIElement> objectiveCaption_;
    UI::ElementRef<UI::IGUIElement> rewardCaption_;
    UI::ElementRef<UI::IGUIElement> details_;
    UI::ElementRef<UI::IGUIElement> objectives_;
    UI::ElementRef<UI::IGUIElement> acceptRewardLine_;
    UI::ElementRef<UI::IGUIElement> appendText_;
    UI::ElementRef<UI::GUIListBox> itemTargetList_;
    UI::ElementRef<UI::GUIListBox> monsterTargetList_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlots> itemTargetLines_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlots> monsterTargetLines_;
    std::array<UI::ElementRef<UI::GUICheckBox>, kSlots> rewardSlots_;
    UI::ElementRef<UI::IGUIElement> acceptButton_;
    UI::ElementRef<UI::IGUIElement> declineButton_;
    UI::ElementRef<UI::IGUIElement> completeButton_;
    UI::ElementRef<UI::IGUIElement> closeButton_;
    // The NPC it deals with, whose leaving or distance closes it.
    NpcDialogueBond bond_;
    // A quest's details from the server open it on that quest.
    Subscription detailsArrived_;
};
