/*
 * Runs the quest log window: it binds the layout, keeps the held quests in step with world events
 * and sorts them into category lists beside a detail pane. Init binds and checks the elements
 * before using them, then attaches the handlers. Three records describe the list and must change
 * together: rows_, the set listed_ and the ids in categoryQuests_, whose positions match the rows
 * of the list boxes. Quests enter through ListQuests and leave through RemoveListed or
 * RefreshQuests. Selecting a row looks the quest up on the player and hands it to ShowDetail.
 */
#include "windows/npc_quest/quest_info_ui.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/quest_manager.h"
#include "data/text_table.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_container.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/npc_quest/quest_reward_slots.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

// Indexed by category number, the same number QuestInfo::category holds, so the order here must
// match the quest data.
constexpr const char* kCategoryKeys[QuestInfoUI::kCategories] = {
    "QuestSortStory", "QuestSortLoop", "QuestSortFaction", "QuestSortDays", "QuestSortConsortia"};
constexpr float kCategoryTop = 5.0f;
// A category list's room while its row is built, as the list pane gives it.
constexpr UI::GUIRect kCategoryRect{30.0f, 415.0f, 5.0f, 233.0f};
// A row's quest line and its status, beside each other.
constexpr UI::GUIRect kQuestLineRect{0.0f, 30.0f, 5.0f, 175.0f};
constexpr UI::GUIRect kStatusRect{0.0f, 30.0f, 177.0f, 233.0f};

// Gives -1 for an entry without a record, the same value selectedQuest holds when nothing is
// selected.
int32_t QuestIdOf(const QuestEntry& quest) { return quest.record != nullptr ? quest.record->questId : -1; }

void NoMouseNoTexture(UI::IGUIElement* element) {
    if (element == nullptr) return;
    element->SetTexture(nullptr);
    element->SetIgnoreMouse(true);
}

void HidePane(UI::GUIContainer* pane) {
    if (UI::GUIScrollBar* bar = pane->GetScrollBar()) {
        bar->SetTexture(nullptr);
        if (UI::IGUIElement* thumb = bar->GetThumb()) thumb->SetVisible(true);
    }
    pane->SetVisible(false);
    pane->SetTexture(nullptr);
}

void ScrollToTop(UI::GUIContainer* pane) {
    if (pane == nullptr) return;
    if (UI::GUIScrollBar* bar = pane->GetScrollBar()) bar->SetScrollPos(0.0f);
}

// Children are appended in call order, which SetStatus relies on to find the status text last. The
// text ignores the mouse so clicks fall through to the row.
UI::GUIText* AddRowText(UI::GUIListItem* row, const UI::GUIRect& rect, UI::GUIFont* font) {
    UI::GUIText* text = g_pGUIManager->AddText(rect, row, -1);
    text->Create(nullptr, font, Color(1.0f, 1.0f, 1.0f, 1.0f));
    text->SetIgnoreMouse(true);
    text->SetTexture(nullptr);
    return text;
}

}  // namespace

// The subscriptions are live from construction, so quests can arrive before Init has bound a
// layout. The handlers capture this, and the subscriptions are kept in questList_. The walk goes
// through startWalk_, which starts as StartAutoSeekWay.
QuestInfoUI::QuestInfoUI()
    : startWalk_(&StartAutoSeekWay),
      questList_{WorldEvents().Subscribe<QuestAccepted>(
                     [this](const QuestAccepted& taken) { AddQuest(taken.entry); }),
                 WorldEvents().Subscribe<QuestProgressed>(
                     [this](const QuestProgressed& progressed) { SetStatus(progressed.entry); }),
                 WorldEvents().Subscribe<QuestEnded>(
                     [this](const QuestEnded& ended) { RemoveListed(ended.questId); }),
                 WorldEvents().Subscribe<QuestsListed>([this](const QuestsListed&) { RefreshQuests(); })} {}

bool QuestInfoUI::Init() {
    if (!LoadLayout("QuestInfoUI.xml", kWindow)) return false;
    if (g_pGUIManager != nullptr) {
        UI::GUIScale scale = g_pGUIManager->GetScale();
        // Brings the GUI to scale 1 so that the sizes set below are in design units. A scale of 0
        // on either axis is skipped, as it cannot be inverted.
        if (scale.x != 0.0f && scale.y != 0.0f) g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);
    }
    UI::IGUIElement* window = GetFrame();
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window)) frame->SetUseEsc(true);
    UI::GUITabBar* tabs = Require(tabBar_, kTabBar);
    UI::GUIContainer* detail = Require(detailPane_, 360010);
    UI::GUIContainer* list = Require(listPane_, 360011);
    UI::GUIContainer* find = Require(findPane_, 361000);
    for (int c = 0; c < kCategories; ++c) {
        Require(categoryTitles_[static_cast<size_t>(c)], 360210 + c);
        Require(categoryLists_[static_cast<size_t>(c)], kFirstCategoryList + c);
    }
    UI::IGUIElement* caption = Require(countCaption_, 360017);
    Require(countText_, 360018);
    Require(refreshButton_, kRefreshButton);
    Require(cancelButton_, kCancelButton);
    findLines_.assign(kLayoutFoundLines, {});
    for (int i = 0; i < kLayoutFoundLines; ++i)
        Require(findLines_[static_cast<size_t>(i)], kFirstFindLine + i);
    // The pointers returned by Require above are not used until this check has passed.
    if (!RequireDetail() || IsInert()) return false;

    tabs->SetIgnoreMouse(true);
    tabs->SetTexture(nullptr);
    if (UI::IGUIElement* mine = tabs->FindChildByName("MyQuests")) {
        for (const char* name : {"UpTextmid", "DownTextmid"})
            if (UI::IGUIElement* slice = mine->FindChildByName(name)) slice->Scale(1.0f, 200.0f);
        for (const char* name : {"MidTextmid", "BtmTextmid"})
            if (UI::IGUIElement* slice = mine->FindChildByName(name)) slice->Scale(235.0f, 1.0f);
    }
    if (UI::IGUIElement* lookup = tabs->FindChildByName("LookupQuests")) {
        if (UI::IGUIElement* slice = lookup->FindChildByName("Textmid")) slice->Scale(1.0f, 370.0f);
        if (UI::IGUIElement* slice = lookup->FindChildByName("BtmTextmid")) slice->Scale(235.0f, 1.0f);
    }
    for (UI::GUIContainer* pane : {detail, list, find}) HidePane(pane);
    TextTable* texts = TextTable::Instance();
    for (int c = 0; c < kCategories; ++c) {
        categoryTitles_[static_cast<size_t>(c)].Get()->SetText(texts->GetMessage(kCategoryKeys[c]));
        UI::GUIListBox* category = categoryLists_[static_cast<size_t>(c)].Get();
        category->SetTexture(nullptr);
        // The list pane scrolls; the lists themselves are as tall as their rows.
        if (UI::GUIScrollBar* bar = category->GetScrollBar()) {
            bar->SetEnable(false);
            bar->SetVisible(false);
        }
        Listen(category);
    }
    LayOutCategories();
    caption->SetText(texts->GetMessage("QuestCount"));
    NoMouseNoTexture(caption);
    NoMouseNoTexture(countText_.Get());
    ShowCount();

    // One label per map of the map table, as far as the layout has them.
    const size_t maps = std::min<size_t>(g_vecMapNames.size(), kMaxMapLabels);
    // Sized to the smaller of the map table and kMaxMapLabels, so it may be shorter than
    // foundByMap_. Code that goes from a map to its label therefore checks the index, and also the
    // reference, which stays empty when the layout lacks the label.
    mapLabels_.assign(maps, {});
    for (size_t i = 0; i < maps; ++i) {
        UI::IGUIElement* label = window->GetChildById(kFirstMapLabel + static_cast<int32_t>(i), true);
        if (label == nullptr) {
            sbase::LogMsg("quest log: map %zu has no label; its found quests show without one", i);
            continue;
        }
        mapLabels_[i] = UI::ElementRef<UI::IGUIElement>(label);
        label->SetText(texts->GetMessage(g_vecMapNames[i].c_str()));
        NoMouseNoTexture(label);
        label->SetVisible(false);
    }
    foundByMap_.assign(std::min<size_t>(g_vecMapNames.size(), 256), {});
    for (auto& line : findLines_) {
        line.Get()->SetVisible(false);
        Listen(line.Get());
    }
    Listen(window);
    Listen(tabs);
    Listen(refreshButton_.Get());
    Listen(cancelButton_.Get());
    // Comes after the elements are bound, since the handlers are attached to the elements
    // themselves.
    AnswerNotices();
    ClearDetail();
    tabs->SetActiveTab(0);
    return true;
}

// Counts the quests taken into the list, so one refused by TakeIntoList is not included. With 7
// listed the text is "7/" followed by kMaxListed.
void QuestInfoUI::ShowCount() {
    if (UI::IGUIElement* count = countText_.Get())
        count->SetText((std::to_wstring(rows_.size()) + L"/" + std::to_wstring(kMaxListed)).c_str());
}

// Without a bound layout only the base window is switched. Otherwise the panes follow the window,
// the list is brought up to date, and an opened window ends with a quest in the detail pane.
void QuestInfoUI::Show(bool show) {
    if (IsInert() || !tabBar_) {
        GameWindowBase::Show(show);
        return;
    }
    if (show) tabBar_.Get()->SetActiveTab(0);
    for (UI::GUIContainer* pane : {detailPane_.Get(), listPane_.Get(), findPane_.Get()})
        pane->SetVisible(show);
    GameWindowBase::Show(show);
    // A difference in size means the rows no longer match the player's quests. The rebuild empties
    // and hides the detail pane, so it has to run before ShowFirstDetail fills it again.
    if (MainPlayer != nullptr && MainPlayer->quests.size() != rows_.size()) RefreshQuests();
    LayOutCategories();
    if (show) ShowFirstDetail();
}

// Prefers a row that is already active, searching from the last category to the first, and
// otherwise takes the first quest of the first category that has one and marks its row active.
void QuestInfoUI::ShowFirstDetail() {
    if (MainPlayer == nullptr) return;
    for (int c = kCategories - 1; c >= 0; --c) {
        UI::GUIListBox* list = categoryLists_[static_cast<size_t>(c)].Get();
        const int32_t row = list->GetActive();
        const auto& ids = categoryQuests_[static_cast<size_t>(c)];
        // Active is -1 when nothing is chosen; the upper check keeps a row without a matching id
        // from being used as an index.
        if (row < 0 || static_cast<size_t>(row) >= ids.size()) continue;
        if (const QuestEntry* entry = MainPlayer->FindQuest(ids[static_cast<size_t>(row)]))
            ShowDetail(*entry);
        return;
    }
    for (int c = 0; c < kCategories; ++c) {
        const auto& ids = categoryQuests_[static_cast<size_t>(c)];
        if (ids.empty()) continue;
        if (const QuestEntry* entry = MainPlayer->FindQuest(ids.front())) ShowDetail(*entry);
        categoryLists_[static_cast<size_t>(c)].Get()->SetActive(0);
        return;
    }
}

// The pointer refers into rows_, so it must not be kept across a call that adds or removes quests.
QuestInfoUI::Row* QuestInfoUI::FindRow(int32_t questId) {
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.questId == questId; });
    return row != rows_.end() ? &*row : nullptr;
}

// The row found is valid for both categoryQuests_ and the list box of that category. The two
// outputs are written only when the result is true.
bool QuestInfoUI::FindListed(int32_t questId, int* category, int* row) const {
    for (int c = 0; c < kCategories; ++c) {
        const auto& ids = categoryQuests_[static_cast<size_t>(c)];
        auto at = std::find(ids.begin(), ids.end(), questId);
        if (at == ids.end()) continue;
        *category = c;
        *row = static_cast<int>(at - ids.begin());
        return true;
    }
    return false;
}

void QuestInfoUI::AddQuest(const QuestEntry& quest) { ListQuests({&quest, 1}); }

// Takes a quest into the records without touching the screen, so it works before the layout
// exists. The checks come first: a quest without data or with a category out of range leaves no
// trace, and a second copy is refused by the set.
bool QuestInfoUI::TakeIntoList(const QuestEntry& quest, int* category) {
    const int32_t questId = QuestIdOf(quest);
    const QuestInfo* info = QuestManager::Instance()->GetQuestInfo(questId);
    if (info == nullptr) {
        sbase::LogMsg("quest log: quest %d has no quest data; not listed", questId);
        return false;
    }
    const int c = info->category;
    if (c < 0 || c >= kCategories) {
        sbase::LogMsg("quest log: quest %d names category %d; not listed", questId, c);
        return false;
    }
    if (!listed_.insert(questId).second) {
        sbase::LogMsg("quest error: questinfo error (quest %d listed twice)", questId);
        return false;
    }
    rows_.push_back(Row{questId, quest.state});
    categoryQuests_[static_cast<size_t>(c)].push_back(questId);
    *category = c;
    return true;
}

// Adds any number of quests with one round of scaling, layout and drawing. Without a built window
// the records are still filled, and the part that makes rows is skipped.
void QuestInfoUI::ListQuests(std::span<const QuestEntry> quests) {
    const bool built = !IsInert() && tabBar_ && g_pGUIManager != nullptr;
    UI::IGUIElement* window = built ? GetFrame() : nullptr;
    const UI::GUIScale scale = window != nullptr ? window->GetScale() : UI::GUIScale{};
    // A scale of 1 needs no change and one of 0 cannot be inverted. At 0.8 the window is scaled by
    // 1.25 before the first row and by 0.8 after the last, which brings it back to where it was.
    const bool scaled = scale.x != 0.0f && scale.y != 0.0f && (scale.x != 1.0f || scale.y != 1.0f);
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    std::vector<const QuestEntry*> listed;
    // A list gets its room for building rows once, before its first new row.
    std::array<bool, kCategories> roomGiven{};
    bool counted = false;
    for (const QuestEntry& quest : quests) {
        int c = 0;
        if (!TakeIntoList(quest, &c)) continue;
        counted = true;
        if (!built) continue;
        // The rows are built at the design size, then take the window's scale with them.
        if (listed.empty() && scaled) window->Scale(1.0f / scale.x, 1.0f / scale.y);
        // Also serves as the sign that the window was scaled: a call in which no quest was
        // accepted leaves it empty and returns before scaling back.
        listed.push_back(&quest);
        UI::GUIListBox* list = categoryLists_[static_cast<size_t>(c)].Get();
        if (!roomGiven[static_cast<size_t>(c)]) {
            roomGiven[static_cast<size_t>(c)] = true;
            list->SetBaseRect(kCategoryRect);
            list->SetRect(kCategoryRect);
        }
        UI::GUIListItem* row = list->AddItem();
        row->Create(nullptr, atlas.c_str());
        row->SetHighlightPos(444.0f, 0.0f);
        UI::GUIFont* font = categoryTitles_[static_cast<size_t>(c)].Get()->font;
        const int32_t questId = QuestIdOf(quest);
        // Dereferenced without a test because TakeIntoList refuses quests that have no info.
        const QuestInfo& info = *QuestManager::Instance()->GetQuestInfo(questId);
        const QuestText& text = questui::TextOf(questId);
        // The title takes the quest's colour code, and the closing |cffffffff returns to white so
        // the colour does not run on.
        AddRowText(row, kQuestLineRect, font)
            ->SetText((questui::ColorEscape(info) + text.title + L"|cffffffff").c_str());
        AddRowText(row, kStatusRect, font)->SetText(questui::StatusText(quest.state).c_str());
        // Leaves no row chosen in a list that has just grown.
        list->SetActive(-1);
    }
    // Separate from the rows, because quests count as listed even when there is no window to show
    // them in.
    if (counted) ShowCount();
    if (listed.empty()) return;
    if (scaled) window->Scale(scale.x, scale.y);
    // The list is laid out, drawn and shown once for all the new rows.
    ScrollToTop(listPane_.Get());
    LayOutCategories();
    window->UpdateRenderBuffer();
    tabBar_.Get()->SetActiveTab(tabBar_.Get()->GetActiveTab());
    for (const QuestEntry* quest : listed) ShowStatusChildren(*quest);
}

void QuestInfoUI::RemoveQuest(const QuestEntry* quest) {
    if (quest != nullptr) RemoveListed(QuestIdOf(*quest));
}

// Works by id alone, so it does not need the quest entry itself. An id that is not listed is
// ignored, which makes a repeated call harmless to the records.
void QuestInfoUI::RemoveListed(int32_t questId) {
    int c = 0, row = 0;
    if (!FindListed(questId, &c, &row)) return;
    // Empties the detail pane when it shows the quest being removed; otherwise the pane and
    // selectedQuest would go on naming it.
    if (questId == selectedQuest) ClearDetail();
    auto& ids = categoryQuests_[static_cast<size_t>(c)];
    ids.erase(ids.begin() + row);
    listed_.erase(questId);
    std::erase_if(rows_, [&](const Row& r) { return r.questId == questId; });
    ShowCount();
    if (IsInert() || !tabBar_) return;
    // Uses the row number found before the id was erased. Taking the id and the item out at the
    // same position keeps later rows aligned: removing row 1 of three moves the old row 2 to 1 in
    // both.
    categoryLists_[static_cast<size_t>(c)].Get()->RemoveItem(row);
    LayOutCategories();
    GetFrame()->UpdateRenderBuffer();
    ScrollToTop(listPane_.Get());
}

// Updates the record first, then the detail pane if this quest is open there, and last the status
// text of its row. Quests not in the list are ignored.
void QuestInfoUI::SetStatus(const QuestEntry& quest) {
    const int32_t questId = QuestIdOf(quest);
    Row* listed = FindRow(questId);
    if (listed == nullptr) return;
    listed->status = quest.state;
    if (questId == selectedQuest) ShowDetail(quest);
    const std::wstring status = questui::StatusText(quest.state);
    int c = 0, row = 0;
    // An empty status text leaves the row's wording as it was, although the new state is already
    // stored.
    if (status.empty() || IsInert() || !tabBar_ || !FindListed(questId, &c, &row)) return;
    UI::GUIListItem* item = categoryLists_[static_cast<size_t>(c)].Get()->GetItem(row);
    // The row's children: its highlight when it has one, the quest line, then the status.
    UI::IGUIElement* statusText =
        item != nullptr && item->children.size() >= 1 ? item->children.back() : nullptr;
    if (statusText != nullptr) statusText->SetText(status.c_str());
}

// Throws the whole list away and builds it again from the player's quests. The records and the
// list boxes are emptied together, since positions in one stand for rows in the other. With no
// player the list stays empty.
void QuestInfoUI::RefreshQuests() {
    rows_.clear();
    listed_.clear();
    for (auto& ids : categoryQuests_) ids.clear();
    if (!IsInert() && tabBar_)
        for (auto& list : categoryLists_) list.Get()->Clear();
    ClearDetail();
    ShowCount();
    if (MainPlayer != nullptr) ListQuests(MainPlayer->quests);
    // ListQuests lays out only when it added a row, so this call is what shrinks the lists when
    // the player holds no quests.
    if (!IsInert() && tabBar_) LayOutCategories();
}

// Stacks the category titles and lists into one column, needed after each change in the number of
// rows. It uses the bound elements without testing them, so callers check the layout first.
void QuestInfoUI::LayOutCategories() {
    float y = kCategoryTop;
    for (int c = 0; c < kCategories; ++c) {
        y = questui::PlaceAt(categoryTitles_[static_cast<size_t>(c)].Get(), y);
        UI::GUIListBox* list = categoryLists_[static_cast<size_t>(c)].Get();
        UI::GUIRect rect = list->GetRelativeRect();
        rect.top = y;
        // The list is made exactly as tall as its rows: three rows of 30 starting at 40 end at
        // 130. An empty category gets no height, and the next title follows directly.
        rect.bottom = y + static_cast<float>(list->GetItemCount() * list->GetRowHeight());
        list->SetBaseRect(rect);
        list->SetRect(rect);
        y = rect.bottom;
    }
}

// Shows the quest of the active row, after finding it anew on the player by id; if it is no longer
// there, the detail pane keeps what it had.
void QuestInfoUI::SelectListRow(int category) {
    UI::GUIListBox* list = categoryLists_[static_cast<size_t>(category)].Get();
    const auto& ids = categoryQuests_[static_cast<size_t>(category)];
    const int32_t row = list->GetActive();
    if (MainPlayer != nullptr && row >= 0 && static_cast<size_t>(row) < ids.size())
        if (const QuestEntry* entry = MainPlayer->FindQuest(ids[static_cast<size_t>(row)]))
            ShowDetail(*entry);
    // Each list box keeps its own active row, so the others are cleared to leave a single choice
    // across the categories. ShowFirstDetail would otherwise meet more than one.
    for (int c = 0; c < kCategories; ++c)
        if (c != category) categoryLists_[static_cast<size_t>(c)].Get()->SetActive(-1);
}

// Attaches the handlers once, at the end of Init. Those for repeated elements capture their index
// by value, and the quest is looked up when the event comes, so the handlers stay right as the
// selection changes.
void QuestInfoUI::AnswerNotices() {
    for (int slot = 0; slot < kSlots; ++slot)
        OnElement(rewardSlots_[static_cast<size_t>(slot)].Get(), UI::Hovered,
                  [this, slot](UI::GUIEvent& event) {
                      // The slot shows whichever quest is selected now. With none selected, or no
                      // record for it, the event is left unanswered.
                      const QuestRecord* record = QuestManager::Instance()->GetQuest(selectedQuest);
                      if (record == nullptr) return false;
                      questui::ShowRewardTooltip(record->rewardItems[slot], event.caller);
                      return true;
                  });
    OnAny(UI::Left, [](UI::GUIEvent&) {
        questui::HideTooltip();
        return false;
    });
    OnElement(refreshButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        SendFindQuest();
        return true;
    });
    OnElement(cancelButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        AskCancel();
        return true;
    });
    OnElement(responderName_.Get(), UI::Clicked,
              [this](UI::GUIEvent&) { return WalkFromDetail(DetailPlace::kResponder, 0); });
    for (int k = 0; k < kSlots; ++k)
        OnElement(sharedLines_[static_cast<size_t>(k)].Get(), UI::Clicked,
                  [this, k](UI::GUIEvent&) { return WalkFromDetail(DetailPlace::kItem, k); });
    for (int k = 0; k < kSlots; ++k)
        OnElement(monsterLines_[static_cast<size_t>(k)].Get(), UI::Clicked,
                  [this, k](UI::GUIEvent&) { return WalkFromDetail(DetailPlace::kCreature, k); });
    // Covers the lines that came with the layout; FoundLine attaches the handler to those it adds
    // later.
    for (size_t line = 0; line < findLines_.size(); ++line) AnswerFoundLine(line);
    for (int c = 0; c < kCategories; ++c)
        OnListAndRows(categoryLists_[static_cast<size_t>(c)].Get(), UI::ItemClicked,
                      [this, c](UI::GUIEvent&) {
                          SelectListRow(c);
                          return true;
                      });
    OnElement(tabBar_.Get(), UI::TabChanged, [this](UI::GUIEvent&) {
        if (tabBar_.Get()->GetActiveTab() == 0) {
            LayOutCategories();
            return false;
        }
        // Opening the second tab asks the server only while the refresh button is visible. Leaving
        // the tab and coming back before the answer arrives therefore sends no second request.
        if (tabBar_.Get()->GetActiveTab() == 1 && refreshButton_.Get()->visible) {
            SendFindQuest();
            return true;
        }
        return false;
    });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}
