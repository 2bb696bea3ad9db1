#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_container.h"
#include "ui/gui_list_box.h"
#include "ui/gui_tab_bar.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

struct QuestEntry;
struct QuestInfo;

// The quest log: the quests the player holds in five categories with the selected one's details
// beside them, and on its second tab the quests the server says the player could take, under the
// maps of their givers. Lines and names in the details walk the player to what they name. The
// login module makes it when it is entered.
class QuestInfoUI : public GameWindowOf<QuestInfoUI> {
public:
    static constexpr int32_t kWindow = 360000;
    static constexpr int32_t kTabBar = 360001;
    static constexpr int32_t kCancelButton = 360016;
    static constexpr int32_t kFirstCategoryList = 360200;
    static constexpr int32_t kFirstMapLabel = 361100;
    static constexpr int32_t kFirstFindLine = 361200;
    static constexpr int32_t kRefreshButton = 361003;
    static constexpr int32_t kResponderName = 360032;
    static constexpr int32_t kFirstSharedLine = 360023;
    static constexpr int32_t kFirstMonsterLine = 360027;
    static constexpr int32_t kFirstRewardSlot = 360070;
    static constexpr int kCategories = 5;
    static constexpr int kSlots = 4;
    // The log lists at most this many held quests. The layout has this many found lines; more
    // found quests get lines like them, so that every one shows.
    static constexpr int32_t kMaxListed = 20;
    static constexpr int32_t kLayoutFoundLines = 20;
    // Map labels take the ids below the found lines: no more maps than that get one.
    static constexpr int32_t kMaxMapLabels = kFirstFindLine - kFirstMapLabel;

    // One held quest as the log lists it, in the order the quests were listed.
    struct Row {
        int32_t questId = -1;
        int32_t status = 0;
    };
    // How a click on a line walks the player: the game's automatic path unless replaced.
    using WalkStarter = void (*)(float x, float z);

    bool Init() override;
    // The wheel over a pane scrolls it.
    bool OnEvent(UI::GUIEvent* event) override;
    // Shown, the log opens on its first tab with the details of the selected quest, or of the
    // first quest of the first category that has one.
    void Show(bool show) override;

    // Lists the quest in its category; a quest listed there already is logged and not listed
    // again. A quest without quest data or with a category outside 0 to 4 is logged and skipped.
    void AddQuest(const QuestEntry& quest);
    // Takes the quest's line away; null or an unlisted quest changes nothing.
    void RemoveQuest(const QuestEntry* quest);
    // The line of the quest tells the quest's state; the details follow when it is selected.
    void SetStatus(const QuestEntry& quest);
    // The lines rebuilt from the main player's quest list, in its order.
    void RefreshQuests();
    // The quests a search found, in the server's order, shown under their givers' maps.
    void SetFindQuestList(const int32_t* questIds, int32_t count);
    // Asks the server for the quests the player could take; the found lines wait for the answer.
    void SendFindQuest();
    // Fills the detail pane with the held quest; ClearDetail empties and hides it.
    void ShowDetail(const QuestEntry& quest);
    void ClearDetail();

    const std::vector<Row>& GetRows() const { return rows_; }
    const std::vector<int32_t>& GetFoundQuests() const { return found_; }
    const std::vector<int32_t>& GetCategory(int c) const { return categoryQuests_[static_cast<size_t>(c)]; }
    int32_t GetFindCount() const { return findCount_; }
    // The k-th found line, or null where there is none.
    UI::IGUIElement* GetFoundLine(size_t k) const {
        return k < findLines_.size() ? findLines_[k].Get() : nullptr;
    }
    void SetWalkStarter(WalkStarter start) { startWalk_ = start; }

    // The quest whose details the log shows; -1 when none.
    int32_t selectedQuest = -1;
    // Asks the server to give up the selected quest (the confirmation box's OK); nothing while
    // none is selected. The quest leaves the log when the server answers.
    void SendCancel();

private:
    friend class GameWindowOf<QuestInfoUI>;
    QuestInfoUI();

    Row* FindRow(int32_t questId);
    // Takes the quest's line away; an unlisted quest changes nothing.
    void RemoveListed(int32_t questId);
    // The quests into their categories and rows, in order; the lists are laid out and drawn once
    // at the end.
    void ListQuests(std::span<const QuestEntry> quests);
    // The quest's row and category entry, when it has quest data and a category and is not
    // listed already (each refusal is logged).
    bool TakeIntoList(const QuestEntry& quest, int* category);
    void ShowCount();
    void LayOutCategories();
    void LayOutFound();
    // The category and row index of a listed quest; false when it is not listed.
    bool FindListed(int32_t questId, int* category, int* row) const;
    void SelectListRow(int category);
    void ShowFirstDetail();
    // Asks the player to confirm giving up the selected quest.
    void AskCancel();
    // Walks to (x, y) when the player is on `map`; otherwise tells the player it cannot.
    void WalkTo(int32_t map, float x, float y);
    // A click on the responder's name or on the k-th item or creature line of the detail pane
    // walks there; true (handled) when it cannot.
    enum class DetailPlace : uint8_t { kResponder, kItem, kCreature };
    bool WalkFromDetail(DetailPlace place, int k);
    // The reward tooltips, the buttons, the detail and found lines, the lists, the tabs and the
    // window kept on the screen.
    void AnswerNotices();
    void WalkToFound(int32_t line);
    // The k-th found line, made like the layout's first one when the layout has no more.
    UI::IGUIElement* FoundLine(size_t k);
    void AnswerFoundLine(size_t k);
    // The detail pane's lines and their statuses are filled from ShowDetail.
    void FillTargets(const QuestEntry& quest);
    void StackDetail(const QuestEntry& quest);
    void ShowStatusChildren(const QuestEntry& quest);
    UI::IGUIElement* StatusChild(int line);
    bool RequireDetail();

    std::vector<Row> rows_;
    std::vector<int32_t> found_;
    std::array<std::vector<int32_t>, kCategories> categoryQuests_;
    // The quests listed in any category, so that a long log is not searched for each new one.
    std::unordered_set<int32_t> listed_;
    std::vector<std::vector<int32_t>> foundByMap_;
    int32_t findCount_ = 0;
    WalkStarter startWalk_;

    UI::ElementRef<UI::GUITabBar> tabBar_;
    UI::ElementRef<UI::GUIContainer> detailPane_;
    UI::ElementRef<UI::GUIContainer> listPane_;
    UI::ElementRef<UI::GUIContainer> findPane_;
    std::array<UI::ElementRef<UI::IGUIElement>, kCategories> categoryTitles_;
    std::array<UI::ElementRef<UI::GUIListBox>, kCategories> categoryLists_;
    UI::ElementRef<UI::IGUIElement> countCaption_;
    UI::ElementRef<UI::IGUIElement> countText_;
    UI::ElementRef<UI::IGUIElement> refreshButton_;
    UI::ElementRef<UI::IGUIElement> cancelButton_;
    std::vector<UI::ElementRef<UI::IGUIElement>> mapLabels_;
    std::vector<UI::ElementRef<UI::IGUIElement>> findLines_;

    // The detail pane's elements.
    UI::ElementRef<UI::IGUIElement> title_;
    UI::ElementRef<UI::IGUIElement> questText_;
    UI::ElementRef<UI::IGUIElement> objectives_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlots> sharedLines_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlots> sharedStatus_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlots> monsterLines_;
    UI::ElementRef<UI::IGUIElement> respond_;
    UI::ElementRef<UI::IGUIElement> responderName_;
    UI::ElementRef<UI::IGUIElement> rewardCaption_;
    UI::ElementRef<UI::IGUIElement> acceptRewardLine_;
    UI::ElementRef<UI::IGUIElement> appendText_;
    std::array<UI::ElementRef<UI::IGUIElement>, kSlots> rewardSlots_;
    // The server moving the player elsewhere, which closes it.
    Subscription sceneLeft_ = WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) { Show(false); });
    // The main player's quest list, as the world tells its changes.
    std::array<Subscription, 4> questList_;
};
