/*
 * Runs the dialogue in which the player is offered a quest or hands one in. SetQuest fills it for
 * an offer and SetCompleteQuest for a hand-in; both share the title, reward, stacking and button
 * helpers, and both set quest_ and questId_, which the tooltips and requests read later. Ticking a
 * reward slot records the choice in chosenReward_, and HandIn checks it before sending. World
 * events open the dialogue on an offer, while the button handlers set up by Init send the requests
 * and close it.
 */
#include "windows/npc_quest/quest_view_ui.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "data/constant_tables.h"
#include "data/quest_manager.h"
#include "data/quest_record.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/quest_dialogue_requests.h"
#include "protocol/request.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_container.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_reward_slots.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

// Separates the reward caption and the line under it in an offer, and the closing text in both
// layouts.
constexpr float kDialogueGap = 10.0f;
constexpr float kDialogueTitleTop = 5.0f;
// The target lines print the progress right-aligned in this many characters.
constexpr int kDialogueProgressWidth = 8;
// Line k of a target list has this id plus k, so the ids in the layout must run on without holes.
constexpr int32_t kFirstItemTargetLine = 350101;
constexpr int32_t kFirstMonsterTargetLine = 350201;

std::wstring DialogueMessage(const char* key) { return TextTable::Instance()->GetMessage(key); }

// The notice is dropped when the message window does not exist.
void DialogueNotice(const char* key) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_OTHER, DialogueMessage(key).c_str());
}

void BlankDialogueText(UI::IGUIElement* element, bool mouse) {
    if (element == nullptr) return;
    element->SetTexture(nullptr);
    // With mouse true the element's mouse handling is left as it was; it is not switched on here.
    if (!mouse) element->SetIgnoreMouse(true);
}

void ShowDialogueElement(UI::IGUIElement* element, bool shown) {
    if (element != nullptr) element->SetVisible(shown);
}

// A known quest the world shows opens the dialogue on it. The login module's dialogue is gone in
// the game screen, so the first such quest makes the dialogue there: the class listens for as
// long as the program runs, not only while a dialogue exists.
const Subscription kShownQuests = WorldEvents().Subscribe<QuestsChanged>([](const QuestsChanged& change) {
    QuestViewUI* view = QuestViewUI::GetInstance();
    view->SetNpc({});
    // Filled before it is shown, so the dialogue does not open on the previous quest's texts.
    view->SetQuest(&change.quest);
    view->Show(true);
});

}  // namespace

QuestViewUI::QuestViewUI()
    : bond_(false, [this] { Show(false); }),
      detailsArrived_(
          WorldEvents().Subscribe<QuestDetailsArrived>([this](const QuestDetailsArrived& arrived) {
              // SetNpc is not called here, unlike in the kShownQuests handler: only the quest is
              // replaced.
              SetQuest(&arrived.quest);
              Show(true);
          })) {}

bool QuestViewUI::Init() {
    if (!LoadLayout("QuestViewUI.xml", kWindow)) return false;
    if (g_pGUIManager != nullptr) {
        UI::GUIScale scale = g_pGUIManager->GetScale();
        // Passes the reciprocal of the current scale, so 1.25 gives 0.8. A zero on either axis
        // skips the call, as it would be divided by.
        if (scale.x != 0.0f && scale.y != 0.0f) g_pGUIManager->Scale(1.0f / scale.x, 1.0f / scale.y);
    }
    UI::IGUIElement* window = GetFrame();
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window)) frame->SetUseEsc(true);
    UI::GUIContainer* body = Require(body_, kBody);
    Require(title_, 350020);
    Require(details_, 350021);
    Require(objectiveCaption_, 350022);
    Require(objectives_, 350023);
    Require(rewardCaption_, 350024);
    Require(acceptRewardLine_, 350025);
    Require(appendText_, 350026);
    Require(itemTargetList_, 350028);
    Require(monsterTargetList_, 350029);
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        Require(itemTargetLines_[i], kFirstItemTargetLine + k);
        Require(monsterTargetLines_[i], kFirstMonsterTargetLine + k);
        Require(rewardSlots_[i], kFirstReward + k);
    }
    Require(acceptButton_, kAccept);
    Require(declineButton_, kDecline);
    Require(completeButton_, kComplete);
    Require(closeButton_, kClose);
    UI::IGUIElement* backdrop = window != nullptr ? window->FindChildByName("Textmid") : nullptr;
    // One test after all the Require calls covers them together; the code below uses those
    // elements without null checks. The backdrop is found by name instead and is tested where it
    // is used.
    if (IsInert()) return false;

    if (UI::GUIScrollBar* bar = body->GetScrollBar()) {
        bar->SetTexture(nullptr);
        if (UI::IGUIElement* thumb = bar->GetThumb()) thumb->SetVisible(true);
    }
    // The body starts hidden, and Show makes it visible together with the window.
    body->SetVisible(false);
    if (backdrop != nullptr) backdrop->Scale(1.0f, 390.0f);
    for (UI::IGUIElement* text : {title_.Get(), details_.Get(), objectiveCaption_.Get(), objectives_.Get(),
                                  rewardCaption_.Get(), acceptRewardLine_.Get(), appendText_.Get()})
        BlankDialogueText(text, false);
    objectiveCaption_.Get()->SetText(DialogueMessage("QuestObjective").c_str());
    rewardCaption_.Get()->SetText(DialogueMessage("QuestReward").c_str());
    acceptRewardLine_.Get()->SetText(DialogueMessage("AcceptReward").c_str());
    for (UI::GUIListBox* list : {itemTargetList_.Get(), monsterTargetList_.Get()}) {
        BlankDialogueText(list, true);
        // The lists are as tall as their rows: nothing to scroll.
        if (UI::GUIScrollBar* bar = list->GetScrollBar()) {
            bar->SetEnable(false);
            bar->SetVisible(false);
        }
        for (int32_t row = 0; row < list->GetItemCount(); ++row) BlankDialogueText(list->GetItem(row), true);
    }
    for (int k = 0; k < kSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        BlankDialogueText(itemTargetLines_[i].Get(), true);
        BlankDialogueText(monsterTargetLines_[i].Get(), true);
        RewardSlot(k)->SetResponseMouse(true);
        Listen(RewardSlot(k));
    }
    // The window, the four buttons and the reward slots are the elements AnswerNotices attaches
    // handlers to; keep the two in step when adding one.
    Listen(window);
    for (UI::IGUIElement* button :
         {acceptButton_.Get(), declineButton_.Get(), completeButton_.Get(), closeButton_.Get()})
        Listen(button);
    AnswerNotices();
    return true;
}

void QuestViewUI::AnswerNotices() {
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        OnElement(RewardSlot(slot), UI::Hovered, [this, slot](UI::GUIEvent& event) {
            // quest_ is read at the moment of hovering, so the handlers attached once in Init
            // serve whichever quest is showing, and none is described when it is null.
            if (quest_ != nullptr) questui::ShowRewardTooltip(quest_->rewardItems[slot], event.caller);
            return true;
        });
        OnElement(RewardSlot(slot), UI::CheckChanged, [this, slot](UI::GUIEvent&) {
            Tick(slot);
            return false;
        });
    }
    OnAny(UI::Left, [](UI::GUIEvent&) {
        questui::HideTooltip();
        return false;
    });
    OnElement(completeButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        HandIn();
        return true;
    });
    OnElement(acceptButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        // The request goes out first, then the dialogue closes, and last the log asks the server
        // again for the quests the player could take. The last two steps also run when SendAccept
        // refuses because the player holds too many quests.
        SendAccept();
        Show(false);
        if (QuestInfoUI* log = QuestInfoUI::Find()) log->SendFindQuest();
        return true;
    });
    for (UI::IGUIElement* button : {declineButton_.Get(), closeButton_.Get()})
        OnElement(button, UI::Clicked, [this](UI::GUIEvent&) {
            GameWindowBase::Show(false);
            return true;
        });
    OnElement(GetFrame(), UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
}

void QuestViewUI::Show(bool show) {
    GameWindowBase::Show(show);
    // Init hides the body separately, so showing the window alone would leave it empty.
    if (UI::GUIContainer* body = body_.Get()) body->SetVisible(show);
}

void QuestViewUI::ShowTitle(const QuestRecord& quest) {
    const QuestText& text = questui::TextOf(quest.questId);
    UI::IGUIElement* title = title_.Get();
    title->SetText(text.title.c_str());
    const QuestInfo* info = QuestManager::Instance()->GetQuestInfo(quest.questId);
    // A quest without quest data gets -1, which fails the range test below and so is drawn in
    // white.
    const int32_t colour = info != nullptr ? info->nameColor : -1;
    title->SetFontColor(colour >= 0 && colour < kColorTableCount ? ColorTable[colour] : ColorWhite);
}

int QuestViewUI::ShowTargets(const std::array<UI::ElementRef<UI::IGUIElement>, kSlots>& lines, bool items,
                             const QuestRecord& quest) {
    TextTable* texts = TextTable::Instance();
    const QuestRecord::Objective* targets = items ? quest.itemObjectives : quest.monsterObjectives;
    // The targets fill the first rows, so that a missing target leaves no hidden row inside the
    // list's height.
    int shown = 0;
    for (int k = 0; k < kSlots; ++k) {
        if (!questui::IsTarget(targets[k].key)) continue;
        const wchar_t* name =
            items ? texts->GetQuestItem(targets[k].key) : texts->GetQuestMonster(targets[k].key);
        // The progress is always printed as 0, since only an offered quest lists its targets here.
        lines[static_cast<size_t>(shown)].Get()->SetText(
            questui::TargetLine(name, 0, targets[k].count, kDialogueProgressWidth).c_str());
        ++shown;
    }
    return shown;
}

void QuestViewUI::ShowRows(UI::GUIListBox* list, int shown) {
    // The list shows its rows anew when it is shown, hidden or resized: the rows come last.
    list->SetVisible(shown > 0);
    for (int row = 0; row < list->GetItemCount(); ++row) ShowDialogueElement(list->GetItem(row), row < shown);
}

// Fills every slot from the record. With keepEnabling, each slot keeps the enabled state it had
// before the call and loses any old tick; without it, all slots end up disabled.
void QuestViewUI::ShowRewards(const QuestRecord& quest, bool keepEnabling) {
    for (int k = 0; k < kSlots; ++k) {
        UI::GUICheckBox* slot = rewardSlots_[static_cast<size_t>(k)].Get();
        // Read before ShowReward, which disables the slot whatever it shows.
        const bool enabled = slot->IsEnable();
        const bool shows = questui::ShowReward(slot, quest.rewardItems[k]);
        if (keepEnabling) {
            slot->SetEnable(enabled);
            if (shows) slot->SetChecked(false);
        }
    }
}

// Lays the elements out from top to bottom, each starting at the bottom of the one before, because
// text heights and target counts differ between quests. Without gaps the target lists are not
// placed at all, which suits a hand-in, where they are hidden.
void QuestViewUI::Stack(const QuestRecord& quest, int itemTargets, int monsterTargets, bool gaps) {
    const bool rewarded = questui::RewardCount(quest) > 0;
    float y = questui::PlaceAt(title_.Get(), kDialogueTitleTop);
    y = questui::PlaceAt(details_.Get(), y);
    y = questui::PlaceAt(objectiveCaption_.Get(), y);
    y = questui::PlaceAt(objectives_.Get(), y);
    for (auto [list, count] : {std::pair{itemTargetList_.Get(), itemTargets},
                               std::pair{monsterTargetList_.Get(), monsterTargets}}) {
        if (!gaps || count == 0) continue;
        UI::GUIRect rect = list->GetRelativeRect();
        rect.Offset(0.0f, y - rect.top);
        // The height follows the targets shown: 3 rows of 20 make the list 60 high, and the reward
        // caption moves up or down with it.
        rect.bottom = rect.top + static_cast<float>(count * list->GetRowHeight());
        list->SetBaseRect(rect);
        list->SetRect(rect);
        y = rect.bottom;
    }
    y = questui::PlaceAt(rewardCaption_.Get(), y + (gaps ? kDialogueGap : 0.0f));
    acceptRewardLine_.Get()->SetVisible(rewarded);
    y = questui::PlaceAt(acceptRewardLine_.Get(), y + (gaps ? kDialogueGap : 0.0f));
    float slotsBottom = y;
    // The slots stand side by side at the same top, so the text below must clear the lowest bottom
    // among them.
    for (int k = 0; k < kSlots; ++k) slotsBottom = std::max(slotsBottom, questui::PlaceAt(RewardSlot(k), y));
    // Without rewards the closing text goes straight under the caption, over the space of the
    // hidden line and slots.
    questui::PlaceAt(appendText_.Get(),
                     (rewarded ? slotsBottom : questui::BottomOf(rewardCaption_.Get())) + kDialogueGap);
    // Back to the top, or a quest opened after scrolling a longer one would start partway down.
    if (UI::GUIScrollBar* bar = body_.Get()->GetScrollBar()) bar->SetScrollPos(0.0f);
}

void QuestViewUI::ShowButtons(bool accepting) {
    ShowDialogueElement(acceptButton_.Get(), accepting);
    ShowDialogueElement(declineButton_.Get(), accepting);
    ShowDialogueElement(completeButton_.Get(), !accepting);
    ShowDialogueElement(closeButton_.Get(), !accepting);
}

void QuestViewUI::SetQuest(const QuestRecord* quest) {
    // Only the pointer is kept, and the tooltips and HandIn read through it later, so the record
    // must outlive its use here.
    quest_ = quest;
    // Without a quest or usable elements only the id is kept, -1 for null, and the elements are
    // left untouched.
    if (quest == nullptr || IsInert() || !title_) {
        questId_ = quest != nullptr ? quest->questId : -1;
        return;
    }
    questId_ = quest->questId;
    const QuestText& text = questui::TextOf(questId_);
    ShowTitle(*quest);
    details_.Get()->SetText(text.details.c_str());
    objectives_.Get()->SetText(text.objectives.c_str());
    appendText_.Get()->SetText(text.append.c_str());
    const int items = ShowTargets(itemTargetLines_, true, *quest);
    const int monsters = ShowTargets(monsterTargetLines_, false, *quest);
    // Nothing can be ticked while the quest is only offered.
    ShowRewards(*quest, false);
    // Stack comes before ShowRows because it resizes the lists, and a resized list shows all its
    // rows again.
    Stack(*quest, items, monsters, true);
    ShowRows(itemTargetList_.Get(), items);
    ShowRows(monsterTargetList_.Get(), monsters);
    ShowButtons(true);
}

void QuestViewUI::SetCompleteQuest(const QuestRecord* quest) {
    // A reward picked for an earlier quest must not be sent for this one.
    chosenReward_ = -1;
    const QuestEntry* entry =
        quest != nullptr && MainPlayer != nullptr ? MainPlayer->FindQuest(quest->questId) : nullptr;
    if (entry == nullptr) {
        // Whatever the dialogue showed before must not be handed in in this quest's place.
        sbase::LogMsg("quest dialogue: quest %d is not held; nothing to hand in",
                      quest != nullptr ? quest->questId : -1);
        quest_ = nullptr;
        questId_ = -1;
        return;
    }
    quest_ = quest;
    questId_ = quest->questId;
    if (IsInert() || !title_) return;
    const QuestText& text = questui::TextOf(questId_);
    appendText_.Get()->SetText(text.append.c_str());
    ShowButtons(false);
    ShowRows(itemTargetList_.Get(), 0);
    ShowRows(monsterTargetList_.Get(), 0);
    const int rewards = questui::RewardCount(*quest);
    for (int k = 0; k < kSlots; ++k) {
        // Set before ShowRewards, which is told to preserve it. Two rewards enable slots 0 and 1,
        // so the rewards are taken to fill the record from its first slot.
        RewardSlot(k)->SetEnable(k < rewards);
        RewardSlot(k)->SetVisible(false);
    }
    ShowTitle(*quest);
    objectives_.Get()->SetText(text.objectives.c_str());
    // States 3 and 4 are the ones StatusText reports as complete and incomplete.
    if (entry->state == 3) details_.Get()->SetText(text.completionText.c_str());
    if (entry->state == 4) details_.Get()->SetText(text.incompleteText.c_str());
    ShowRewards(*quest, true);
    // Both target lists are hidden in a hand-in, so no rows are counted and no gaps are added for
    // them.
    Stack(*quest, 0, 0, false);
}

void QuestViewUI::SendAccept() {
    if (MainPlayer == nullptr) return;
    // The limit itself is already refused: a player holding exactly kMaxHeldQuests gets the notice
    // and no request is sent.
    if (MainPlayer->quests.size() >= kMaxHeldQuests) {
        DialogueNotice("QuestIsFull");
        return;
    }
    auto request = MakeRequest<MsgAcceptQuest>(MSG_NPC_ACCEPTQUEST);
    request.questId = questId_;
    const ItemData empty{};
    // An acceptance chooses no reward, so the four reward places in the request are filled with
    // default item data.
    for (size_t k = 0; k < 4; ++k) std::memcpy(request.rewards + k * sizeof empty, &empty, sizeof empty);
    SendRequest(request);
}

// Settles the reward before sending: a single reward is taken without a tick, none sends -1, and
// two or more need a ticked slot below the reward count. With 3 rewards and nothing ticked the
// choice is -1, so the player is told to choose and the dialogue stays open.
void QuestViewUI::HandIn() {
    // SetCompleteQuest clears both for a quest the player does not hold, so the button then does
    // nothing.
    if (quest_ == nullptr || questId_ == -1) return;
    const int rewards = questui::RewardCount(*quest_);
    if (rewards == 1) chosenReward_ = 0;
    if (rewards == 0) chosenReward_ = -1;
    if (rewards >= 2 && (chosenReward_ < 0 || chosenReward_ >= rewards)) {
        DialogueNotice("ChooseQuestReward");
        return;
    }
    auto request = MakeRequest<MsgCompleteQuest>(MSG_NPC_COMPLETEQUEST);
    request.questId = questId_;
    request.reward = chosenReward_;
    SendRequest(request);
    Show(false);
}

// Makes the check boxes act as one choice: ticking a slot unticks the others, and unticking one
// leaves no choice.
void QuestViewUI::Tick(int slot) {
    UI::GUICheckBox* box = rewardSlots_[static_cast<size_t>(slot)].Get();
    if (!box->IsChecked()) {
        chosenReward_ = -1;
        return;
    }
    for (int k = 0; k < kSlots; ++k)
        if (k != slot) rewardSlots_[static_cast<size_t>(k)].Get()->SetChecked(false);
    // Assigned last, so that the choice stands even if unticking another slot comes back into this
    // method and resets it.
    chosenReward_ = slot;
}
