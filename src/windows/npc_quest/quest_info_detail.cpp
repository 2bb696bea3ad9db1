// The quest log's detail pane: one held quest with its targets and the player's progress, where
// and to whom to report, its rewards; its lines walk the player to what they name.
#include <algorithm>
#include <string>

#include "data/constant_tables.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/color.h"
#include "ui/gui_container.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_reward_slots.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

constexpr float kDetailTitleTop = 4.0f;
constexpr float kDetailGap = 10.0f;
constexpr int kDetailProgressWidth = 6;
const Color kDetailGreen(0.0f, 1.0f, 0.0f, 1.0f);

// Looks the key up in the text table and shows it as a personal message; when no message window
// exists the notice is dropped and the caller is not told.
void DetailNotice(const char* key) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_OTHER, TextTable::Instance()->GetMessage(key));
}

// Accepts null so that callers can pass on the result of StatusChild, which is null when there is
// no GUI manager to build the text with.
void SetDetailText(UI::IGUIElement* element, const std::wstring& text) {
    if (element != nullptr) element->SetText(text.c_str());
}

// The lines are reused from quest to quest, so visibility, mouse response and colour are set again
// on each call. The line itself must not be null.
void ShowGreenLine(UI::IGUIElement* line, const std::wstring& text) {
    line->SetVisible(true);
    line->SetResponseMouse(true);
    line->SetFontColor(kDetailGreen);
    line->SetText(text.c_str());
}

// Capped at kSlots because the result bounds indexes into sharedLines_ and the status texts; a
// record with more points than that shows only its first kSlots.
int ExplorePoints(const QuestRecord& record) {
    return static_cast<int>(std::min<size_t>(record.explorerPoints.size(), QuestInfoUI::kSlots));
}

}  // namespace

// Binds the pane's elements first and touches them only after the inert check below, so a failed
// layout returns false to Init before a pointer is used. Lines, reward slots and the responder's
// name start hidden and are registered with Listen here; AnswerNotices attaches their handlers
// later.
bool QuestInfoUI::RequireDetail() {
    Require(title_, 360020);
    Require(questText_, 360021);
    Require(objectives_, 360022);
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        Require(sharedLines_[i], kFirstSharedLine + k);
        Require(monsterLines_[i], kFirstMonsterLine + k);
        Require(rewardSlots_[i], kFirstRewardSlot + k);
    }
    Require(respond_, 360031);
    Require(responderName_, kResponderName);
    Require(rewardCaption_, 360034);
    Require(acceptRewardLine_, 360035);
    Require(appendText_, 360036);
    if (IsInert()) return false;
    for (UI::IGUIElement* text : {title_.Get(), questText_.Get(), respond_.Get(), rewardCaption_.Get(),
                                  acceptRewardLine_.Get(), appendText_.Get()}) {
        text->SetTexture(nullptr);
        text->SetIgnoreMouse(true);
    }
    // Kept out of the loop above because the objectives text loses only its texture and is not
    // told to ignore the mouse.
    objectives_.Get()->SetTexture(nullptr);
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        for (UI::IGUIElement* line : {sharedLines_[i].Get(), monsterLines_[i].Get()}) {
            line->SetVisible(false);
            Listen(line);
        }
        rewardSlots_[i].Get()->SetVisible(false);
        Listen(rewardSlots_[i].Get());
    }
    responderName_.Get()->SetVisible(false);
    Listen(responderName_.Get());
    return true;
}

// Builds the status text of a shared line on first use and returns the same element from then on.
// The result is null if it was not built before and there is no GUI manager.
UI::IGUIElement* QuestInfoUI::StatusChild(int line) {
    auto& status = sharedStatus_[static_cast<size_t>(line)];
    if (status || g_pGUIManager == nullptr) return status.Get();
    UI::IGUIElement* parent = sharedLines_[static_cast<size_t>(line)].Get();
    const UI::GUIRect rect = parent->GetRelativeRect();
    // Made once for the life of the line: the right part of the line, over its own text.
    UI::GUIText* text = g_pGUIManager->AddText(
        UI::GUIRect{0.0f, rect.Height(), rect.Width() * 0.6f, rect.Width()}, parent, -1);
    // Borrows the line's font so both texts match, and below ignores the mouse so that a click on
    // the status still reaches the line, which carries the walk handler.
    text->Create(nullptr, parent->font, Color(1.0f, 1.0f, 1.0f, 1.0f));
    text->SetTexture(nullptr);
    text->SetIgnoreMouse(true);
    status = UI::ElementRef<UI::IGUIElement>(text);
    return text;
}

void QuestInfoUI::ShowStatusChildren(const QuestEntry& quest) {
    if (IsInert() || !title_ || quest.record == nullptr) return;
    const int explore = ExplorePoints(*quest.record);
    for (int k = 0; k < kSlots; ++k) {
        if (k < explore) {
            SetDetailText(StatusChild(k), questui::StatusText(quest.state));
        } else {
            sharedLines_[static_cast<size_t>(k)].Get()->SetVisible(false);
        }
    }
}

// Forgets the selection before the layout check, so selectedQuest is right even when there is no
// pane to empty. RefreshQuests can get here before the layout is bound, hence the test of title_.
void QuestInfoUI::ClearDetail() {
    selectedQuest = -1;
    if (IsInert() || !title_) return;
    detailPane_.Get()->SetVisible(false);
    for (UI::IGUIElement* text :
         {title_.Get(), questText_.Get(), objectives_.Get(), appendText_.Get(), rewardCaption_.Get(),
          acceptRewardLine_.Get(), respond_.Get(), responderName_.Get()})
        text->SetText(L"");
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        sharedLines_[i].Get()->SetVisible(false);
        monsterLines_[i].Get()->SetVisible(false);
        rewardSlots_[i].Get()->SetVisible(false);
    }
}

// Fills the pane in three stages: texts, then targets and rewards, then positions. Also called by
// SetStatus for the quest already shown, so it must be able to overwrite its own earlier output.
void QuestInfoUI::ShowDetail(const QuestEntry& quest) {
    if (quest.record == nullptr) return;
    selectedQuest = quest.record->questId;
    if (IsInert() || !title_) return;
    const QuestRecord& record = *quest.record;
    const QuestInfo* info = QuestManager::Instance()->GetQuestInfo(selectedQuest);
    const QuestText& text = questui::TextOf(selectedQuest);
    TextTable* texts = TextTable::Instance();

    SetDetailText(title_.Get(), text.title);
    if (info != nullptr) {
        // The colour index comes from quest data and is checked against the table before use; a
        // value such as -1 or kColorTableCount falls back to white.
        const bool listed = info->nameColor >= 0 && info->nameColor < kColorTableCount;
        title_.Get()->SetFontColor(listed ? ColorTable[info->nameColor] : ColorWhite);
    }
    SetDetailText(questText_.Get(), text.questText);
    SetDetailText(objectives_.Get(), text.objectives);
    SetDetailText(appendText_.Get(), text.append);
    SetDetailText(rewardCaption_.Get(), texts->GetMessage("QuestReward"));
    SetDetailText(acceptRewardLine_.Get(), texts->GetMessage("AcceptReward"));
    // Becomes the caption, a line break, then the map with whole coordinates: a responder at
    // 120.7, 88.2 reads "(120,88)", since the cast drops the fraction. Without quest info only the
    // caption is written.
    std::wstring respond = std::wstring(texts->GetMessage("Respond")) + L"\n";
    if (info != nullptr) {
        respond += std::wstring(GetMapNameText(info->responderMap)) + L" (" +
                   std::to_wstring(static_cast<int32_t>(info->responder.x)) + L"," +
                   std::to_wstring(static_cast<int32_t>(info->responder.y)) + L")\n";
        UI::IGUIElement* responder = responderName_.Get();
        responder->SetText(texts->GetNPCName(info->responderName.c_str()));
        responder->SetFontColor(kDetailGreen);
        responder->SetVisible(true);
    }
    SetDetailText(respond_.Get(), respond);
    FillTargets(quest);
    for (int k = 0; k < kSlots; ++k)
        questui::ShowReward(rewardSlots_[static_cast<size_t>(k)].Get(), record.rewardItems[k]);
    // Has to follow FillTargets, because the stacking reads which target lines that call left
    // visible.
    StackDetail(quest);
    UI::GUIContainer* pane = detailPane_.Get();
    pane->SetVisible(true);
    if (UI::GUIScrollBar* bar = pane->GetScrollBar()) bar->SetScrollPos(0.0f);
    GetFrame()->UpdateRenderBuffer();
}

// Monster targets own their lines, while explore points and item targets share one set. The shared
// lines are therefore written in two passes, explore points first, and an item target takes over
// the line of the same index.
void QuestInfoUI::FillTargets(const QuestEntry& quest) {
    const QuestRecord& record = *quest.record;
    TextTable* texts = TextTable::Instance();
    const QuestText& text = questui::TextOf(record.questId);
    for (int k = 0; k < kSlots; ++k) {
        UI::IGUIElement* line = monsterLines_[static_cast<size_t>(k)].Get();
        const QuestRecord::Objective& target = record.monsterObjectives[k];
        if (!questui::IsTarget(target.key)) {
            line->SetVisible(false);
            continue;
        }
        ShowGreenLine(line, questui::TargetLine(texts->GetQuestMonster(target.key), quest.counters[k],
                                                target.count, kDetailProgressWidth));
    }
    const int explore = ExplorePoints(record);
    for (int k = 0; k < kSlots; ++k) {
        UI::IGUIElement* line = sharedLines_[static_cast<size_t>(k)].Get();
        if (k >= explore) {
            line->SetVisible(false);
            continue;
        }
        ShowGreenLine(line, text.explorerStatus[k]);
        const bool explored = record.explorerPoints[static_cast<size_t>(k)]->explored != 0;
        // The explored flag picks one of two fixed messages; explore points have no counter of
        // their own here.
        SetDetailText(StatusChild(k),
                      texts->GetMessage(explored ? "ExplorerComplete" : "ExplorerIncomplete"));
    }
    // Skips empty targets without hiding the line, since the pass above may have put an explore
    // point on it.
    for (int k = 0; k < kSlots; ++k) {
        const QuestRecord::Objective& target = record.itemObjectives[k];
        if (!questui::IsTarget(target.key)) continue;
        // The status text outlives the quest it was written for, so it is blanked here; otherwise
        // "explored" wording would lie over the item's progress.
        SetDetailText(StatusChild(k), L"");
        ShowGreenLine(
            sharedLines_[static_cast<size_t>(k)].Get(),
            questui::TargetLine(texts->GetQuestItem(target.key), quest.counters[QuestEntry::kUseCounters + k],
                                target.count, kDetailProgressWidth));
    }
}

// Places the elements from top to bottom, each PlaceAt giving the bottom edge from which the next
// one starts. Target lines sit at fixed steps by index, and only visible ones push down what
// follows.
void QuestInfoUI::StackDetail(const QuestEntry& quest) {
    const QuestRecord& record = *quest.record;
    float y = questui::PlaceAt(title_.Get(), kDetailTitleTop);
    y = questui::PlaceAt(objectives_.Get(), y);
    // The shared lines hold an explore point or an item target each; the monster lines follow
    // the last one that shows.
    float targetsBottom = y;
    for (int k = 0; k < kSlots; ++k) {
        UI::IGUIElement* line = sharedLines_[static_cast<size_t>(k)].Get();
        const float bottom =
            questui::PlaceAt(line, y + static_cast<float>(k) * line->GetRelativeRect().Height());
        if (line->visible) targetsBottom = std::max(targetsBottom, bottom);
    }
    const float monstersTop = targetsBottom;
    for (int k = 0; k < kSlots; ++k) {
        UI::IGUIElement* line = monsterLines_[static_cast<size_t>(k)].Get();
        const float bottom =
            questui::PlaceAt(line, monstersTop + static_cast<float>(k) * line->GetRelativeRect().Height());
        if (line->visible) targetsBottom = std::max(targetsBottom, bottom);
    }
    y = questui::PlaceAt(respond_.Get(), targetsBottom + kDetailGap);
    y = questui::PlaceAt(responderName_.Get(), y);
    y = questui::PlaceAt(questText_.Get(), y + kDetailGap);
    y = questui::PlaceAt(rewardCaption_.Get(), y + kDetailGap);
    const bool rewarded = questui::RewardCount(record) > 0;
    acceptRewardLine_.Get()->SetVisible(rewarded);
    y = questui::PlaceAt(acceptRewardLine_.Get(), y);
    float slotsBottom = y;
    // The slots stand side by side on the same top edge, so the lowest bottom among them decides
    // where the next text may begin.
    for (auto& slot : rewardSlots_) slotsBottom = std::max(slotsBottom, questui::PlaceAt(slot.Get(), y));
    // Without rewards the closing text hangs from the reward caption instead, so the hidden accept
    // line and the slots leave no empty band.
    questui::PlaceAt(appendText_.Get(),
                     (rewarded ? slotsBottom : questui::BottomOf(rewardCaption_.Get())) + kDetailGap);
}

// Walking works only within the player's present map; on another map, or with no player, a notice
// is shown and startWalk_ is not called.
void QuestInfoUI::WalkTo(int32_t map, float x, float y) {
    if (MainPlayer != nullptr && static_cast<int32_t>(MainPlayer->mapId) == map) {
        startWalk_(x, y);
        return;
    }
    DetailNotice("FindPathError02");
}

// Reads the place from the quest selected at the time of the click, not the one shown when the
// handler was attached. For items and creatures k is the target's slot, which is also its index in
// the quest info; the responder ignores it.
bool QuestInfoUI::WalkFromDetail(DetailPlace place, int k) {
    const QuestInfo* info = QuestManager::Instance()->GetQuestInfo(selectedQuest);
    const QuestRecord* record = QuestManager::Instance()->GetQuest(selectedQuest);
    if (info == nullptr || record == nullptr) return true;
    switch (place) {
        case DetailPlace::kResponder:
            WalkTo(info->responderMap, info->responder.x, info->responder.y);
            break;
        case DetailPlace::kItem:
            // Shared line clicks arrive as kItem even when the line shows an explore point, so a
            // quest with explore points answers with a notice rather than walking to an item
            // position.
            if (!record->explorerPoints.empty()) {
                DetailNotice("FindPathError03");
                return true;
            }
            WalkTo(info->itemMap, info->items[k].x, info->items[k].y);
            break;
        case DetailPlace::kCreature:
            WalkTo(info->creatureMap, info->creatures[k].x, info->creatures[k].y);
            break;
    }
    return false;
}
