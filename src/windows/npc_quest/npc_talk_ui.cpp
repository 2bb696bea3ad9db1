/*
 * Turns an NPC's two mask values into a list of option lines and carries out the line the player
 * clicks. SetOptions clears the old talk, fills options_ from the masks and the quest lists, then
 * writes the lines and sizes the list. Entry i of options_ stands on row i, and RunOption relies
 * on that to turn a clicked row back into an option. The scripted bit of functionMask_ splits the
 * work in two: with it the kinds are script bits, without it they are the NPC_FUNCTION flags.
 */
#include "windows/npc_quest/npc_talk_ui.h"

#include <string>

#include "data/constant_tables.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "protocol/identify_desig_request.h"
#include "protocol/message_id.h"
#include "protocol/quest_view_request.h"
#include "protocol/request.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_container.h"
#include "ui/gui_list_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/social/prentice.h"
#include "windows/social/special_msg_ui.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

// The quest states a hand-in line lists, and the one that shows as failed.
constexpr int32_t kQuestComplete = 3;
constexpr int32_t kQuestIncomplete = 4;
constexpr int32_t kQuestFailed = 5;
constexpr const wchar_t* kWhiteEscape = L"|cffffffff";
// The strip beside the list is one pixel tall in the layout and stretched to the list's height.
constexpr float kScrollStripScale = 470.0f;
constexpr float kTextInset = 5.0f;
constexpr float kLineInset = 10.0f;

// A std::wstring must not be built from a null pointer, so a null text becomes an empty string
// here.
std::wstring TalkText(const wchar_t* text) { return text != nullptr ? text : L""; }

void TalkNotice(const char* errorKey) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
        notices->AddMessage(PERSONAL_MSG_OTHER, TextTable::Instance()->GetErrorMessage(errorKey));
}

// The quest's name colour; a colour index outside the table falls back to white.
const Color& QuestColour(const QuestInfo& info) {
    const bool known = info.nameColor >= 0 && info.nameColor < kColorTableCount;
    return ColorTable[known ? info.nameColor : 0];
}

// A quest without text is logged and gets the table's "WStringNull" message, so its line can still
// be built.
std::wstring QuestTitle(int32_t questId) {
    TextTable* texts = TextTable::Instance();
    if (const QuestText* text = texts->GetQuestText(questId)) return text->title;
    sbase::LogMsg("NPC talk: quest %d has no text", questId);
    return TalkText(texts->GetMessage("WStringNull"));
}

// Null means either that the player does not hold the quest or that there is no main player;
// callers treat both alike.
const QuestEntry* HeldQuest(int32_t questId) {
    return MainPlayer != nullptr ? MainPlayer->FindQuest(questId) : nullptr;
}

}  // namespace

// The bond closes the talk through Show(false), so the body is hidden and the selection cleared
// along with the window.
NPCTalkUI::NPCTalkUI() : bond_(false, [this] { Show(false); }) {}

bool NPCTalkUI::Init() {
    if (!LoadLayout("NpcTalk.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    UI::IGUIElement* body = Require(body_, kBody);
    UI::IGUIElement* talk = Require(talkText_, kTalkText);
    UI::GUIListBox* list = Require(optionList_, kOptionList);
    Require(scrollMiddle_, "BscrollMidMy");
    for (int32_t i = 0; i < kRows; ++i) {
        Require(rows_[static_cast<size_t>(i)], kFirstRow + i);
        Require(lines_[static_cast<size_t>(i)], kFirstLine + i);
    }
    // The code below uses the window, the texts, the list and the rows without null tests, so this
    // return must stay ahead of it.
    if (IsInert()) return false;
    Listen(window);
    Listen(list);
    OnElement(window, UI::WindowMoved, [this](UI::GUIEvent&) {
        MoveBackOnScreen();
        return false;
    });
    // The rows of the option list, the one past the last included.
    OnIds(kFirstRow, kRows + 1, UI::ItemClicked, [this](UI::GUIEvent& event) {
        // An element with a fitting ID that is not a direct child of the option list is ignored.
        if (event.caller->parent != optionList_.Get()) return false;
        // The row index is the distance from the first row's ID: 170103 gives 3. The extra ID past
        // the last row gives 20, which RunOption answers without running anything.
        return RunOption(event.caller->GetID() - kFirstRow);
    });
    if (auto* frame = dynamic_cast<UI::GUIWindow*>(window)) frame->SetUseEsc(true);
    if (auto* box = dynamic_cast<UI::GUIContainer*>(body))
        if (UI::GUIScrollBar* bar = box->GetScrollBar()) {
            // The body never scrolls: its words and list are laid out to fit.
            bar->SetTexture(nullptr);
            bar->SetVisible(false);
        }
    body->SetTexture(nullptr);
    body->SetVisible(false);
    talk->SetTexture(nullptr);
    talk->SetVisible(true);
    talk->SetTextOffset(UI::GUIRect{kTextInset, 0.0f, kTextInset, 0.0f});
    list->SetTexture(nullptr);
    list->SetVisible(true);
    if (UI::GUIScrollBar* bar = list->GetScrollBar())
        if (UI::IGUIElement* thumb = bar->GetThumb()) thumb->SetVisible(false);
    for (int32_t i = 0; i < kRows; ++i) {
        UI::IGUIElement* row = rows_[static_cast<size_t>(i)].Get();
        UI::IGUIElement* line = lines_[static_cast<size_t>(i)].Get();
        row->SetTexture(nullptr);
        line->SetTexture(nullptr);
        line->SetTextOffset(UI::GUIRect{0.0f, 0.0f, kLineInset, 0.0f});
        line->SetVisible(false);
    }
    scrollMiddle_.Get()->OnScale(1.0f, kScrollStripScale);
    // Starts the window with no NPC, no options and every row hidden, the state SetOptions also
    // begins from.
    Clear();
    window->SetVisible(false);
    return true;
}

void NPCTalkUI::Show(bool show) {
    if (IsInert()) return;
    // The body has a visibility of its own, which Init switches off, so showing the window alone
    // would leave the talk's content hidden.
    if (UI::IGUIElement* body = body_.Get()) body->SetVisible(show);
    GameWindowBase::Show(show);
    // Runs on showing as well as hiding, so a reopened talk does not begin with an old row
    // selected.
    if (UI::GUIListBox* list = optionList_.Get()) list->SetActive(-1);
}

void NPCTalkUI::SetGreeting(const std::wstring& text) {
    // Kept apart from the element, so GetGreeting can answer even when the talk text is gone.
    // Clear leaves it alone, so a rebuild of the options does not lose the NPC's words.
    greeting_ = text;
    if (UI::IGUIElement* talk = talkText_.Get()) talk->SetText(greeting_.c_str());
}

std::wstring NPCTalkUI::GetLineText(int32_t index) const {
    if (index < 0 || index >= kRows) return {};
    const UI::IGUIElement* line = lines_[static_cast<size_t>(index)].Get();
    return line != nullptr ? line->text : std::wstring();
}

void NPCTalkUI::Clear() {
    npc_ = {};
    // The bond gets the emptied reference as well, so that it and npc_ stay in step.
    bond_.Bind(npc_);
    functionMask_ = 0;
    // Must be reset here because SetOptions writes it for scripted NPCs only; a leftover value
    // would make ShowOptions treat the next NPC's quest lines as scripted ones.
    scriptMask_ = 0;
    // Goes through all twenty rows and not just the current options, so nothing of a longer list
    // stays visible.
    for (int32_t i = 0; i < kRows; ++i) {
        if (UI::IGUIElement* row = rows_[static_cast<size_t>(i)].Get()) row->SetVisible(false);
        if (UI::IGUIElement* line = lines_[static_cast<size_t>(i)].Get()) {
            line->SetText(L"");
            line->SetVisible(false);
        }
    }
    options_.clear();
}

// The order of calls is the order of rows. The limit also keeps every index into options_ valid
// for rows_ and lines_, which ShowOptions depends on.
void NPCTalkUI::AddOption(int32_t kind, const char* key, int32_t questId) {
    if (static_cast<int32_t>(options_.size()) >= kRows) {
        // Rows and lines exist for twenty: a further option has no line to stand on.
        sbase::LogMsg("NPC talk: NPC %d offers more than %d options; option of kind %d (quest %d) left out",
                      npc_.id, kRows, kind, questId);
        return;
    }
    options_.push_back(NpcTalkOption{kind, key, questId});
}

void NPCTalkUI::AddServiceOptions(int32_t mask) {
    // MasterInvite comes before Storage: the order players know from the talk.
    static constexpr struct {
        int32_t kind;
        const char* key;
    } kServices[] = {
        {NPC_FUNCTION_SELL, "Sell"},           {NPC_FUNCTION_MASTER_INVITE, "MasterInvite"},
        {NPC_FUNCTION_STORAGE, "Storage"},     {NPC_FUNCTION_CONSORTIA, "Consortia"},
        {NPC_FUNCTION_DESIGNATE, "Designate"},
    };
    // Lines follow the table and not the bit values: a mask of 0x124 gives Sell, MasterInvite,
    // Storage. The quest ID of -1 marks a line without a quest.
    for (const auto& service : kServices)
        if ((mask & service.kind) != 0) AddOption(service.kind, service.key, -1);
}

void NPCTalkUI::AddQuestOptions(const CNPC& npc, int32_t mask) {
    QuestManager* quests = QuestManager::Instance();
    if ((mask & NPC_FUNCTION_QUEST_OFFER) != 0) {
        for (int32_t questId : npc.offeredQuests) {
            // An entry of -1 holds no quest and is passed over without a log line.
            if (questId == -1) continue;
            const QuestRecord* record = quests->GetQuest(questId);
            if (record == nullptr) {
                sbase::LogMsg("NPC talk: NPC %d offers quest %d, which the quest table has not", npc.GetID(),
                              questId);
                continue;
            }
            // A quest the player already holds is not offered again, and the record itself must be
            // marked as offered.
            if (HeldQuest(record->questId) == nullptr && record->offered != 0)
                AddOption(NPC_FUNCTION_QUEST_OFFER, "", questId);
        }
    }
    if ((mask & NPC_FUNCTION_QUEST_HAND_IN) != 0) {
        for (int32_t questId : npc.finishQuests) {
            if (questId == -1) continue;
            const QuestEntry* held = HeldQuest(questId);
            // Unfinished quests are listed too, and ShowQuestLine writes their status after the
            // title. A held quest in any other state gets no line.
            if (held != nullptr && (held->state == kQuestComplete || held->state == kQuestIncomplete))
                AddOption(NPC_FUNCTION_QUEST_HAND_IN, "", questId);
        }
    }
}

void NPCTalkUI::SetOptions(const CNPC& npc) {
    // Has to come first, since it wipes the NPC, the masks and the options that are filled in
    // below.
    Clear();
    ++optionsBuilt_;
    npc_ = ObjectRef::Of(&npc);
    bond_.Bind(npc_);
    // The talk answer's two values: the function mask and the scripted functions' own mask.
    functionMask_ = npc.values[0];
    if ((functionMask_ & NPC_FUNCTION_SCRIPTED) != 0) {
        scriptMask_ = npc.values[1];
        // Unsigned, so that a mask with the top bit set shifts down to zero; a negative signed
        // value would keep its sign bits.
        const auto bits = static_cast<uint32_t>(scriptMask_);
        // Each set bit becomes one option, lowest first, and the loop ends once no higher bit is
        // left. A mask of 0x6 gives kind 2 with key "2", then kind 4 with key "4", and stops at b
        // = 3.
        for (uint32_t b = 0; b < 32 && (bits >> b) != 0; ++b) {
            if (((bits >> b) & 1U) == 0) continue;
            const uint32_t kind = 1U << b;
            // The temporary string lives until the call returns, and AddOption stores its own copy
            // of the key.
            AddOption(static_cast<int32_t>(kind), std::to_string(kind).c_str(), -1);
        }
    } else {
        AddServiceOptions(functionMask_);
        AddQuestOptions(npc, functionMask_);
    }
    ShowOptions();
    // Needs the final number of options, because the list's height is taken from it.
    Layout();
}

void NPCTalkUI::OnNpcQuestsChanged(const CNPC& npc) {
    // Hiding the window does not reset npc_ here, so a matching NPC alone does not prove that the
    // talk is open.
    if (IsShown() && ObjectRef::Of(&npc) == npc_) SetOptions(npc);
}

void NPCTalkUI::ShowQuestLine(int32_t index, const NpcTalkOption& option) {
    UI::IGUIElement* line = lines_[static_cast<size_t>(index)].Get();
    const QuestInfo* info = QuestManager::Instance()->GetQuestInfo(option.questId);
    const Color& colour = info != nullptr ? QuestColour(*info) : ColorTable[0];
    // The quest's colour applies to the title only; the white escape ends it, so a status added
    // behind the title is white.
    const std::wstring named = ItemViewUI::FormatColor(colour) + QuestTitle(option.questId) + kWhiteEscape;
    const QuestEntry* held = HeldQuest(option.questId);
    // A quest the player does not hold is an offer: title only, no status.
    if (held == nullptr) {
        line->SetText(named.c_str());
        line->SetImageColor(colour);
        return;
    }
    const char* status = held->state == kQuestComplete     ? "QuestStatusComplete"
                         : held->state == kQuestIncomplete ? "QuestStatusIncomplete"
                         : held->state == kQuestFailed     ? "QuestStatusFaild"
                                                           : nullptr;
    // A state without a label leaves the line's text as it is.
    if (status == nullptr) return;
    const std::wstring text = named + L" (" + TalkText(TextTable::Instance()->GetMessage(status)) + L")";
    line->SetText(text.c_str());
}

void NPCTalkUI::ShowOptions() {
    TextTable* texts = TextTable::Instance();
    for (size_t i = 0; i < options_.size(); ++i) {
        UI::IGUIElement* row = rows_[i].Get();
        UI::IGUIElement* line = lines_[i].Get();
        if (row == nullptr || line == nullptr) continue;
        const NpcTalkOption& option = options_[i];
        // A script bit can have the same value as a quest flag: script bit 0x1 equals
        // NPC_FUNCTION_QUEST_OFFER. Only a zero scriptMask_ makes the kind a quest line.
        const bool quest = scriptMask_ == 0 && (option.kind == NPC_FUNCTION_QUEST_OFFER ||
                                                option.kind == NPC_FUNCTION_QUEST_HAND_IN);
        if (quest) {
            ShowQuestLine(static_cast<int32_t>(i), option);
        } else {
            line->SetText(texts->GetNPCDescription(option.textKey.c_str()));
            line->SetImageColor(ColorTable[0]);
        }
        row->SetVisible(true);
        line->SetVisible(true);
    }
}

void NPCTalkUI::Layout() {
    UI::IGUIElement* talk = talkText_.Get();
    UI::GUIListBox* list = optionList_.Get();
    if (talk == nullptr || list == nullptr) return;
    UI::GUIRect text = talk->GetRelativeRect();
    // The height must be taken before top is changed. A text from 30 to 110 is moved to 0 to 80,
    // keeping its height.
    text.bottom = text.Height();
    text.top = 0.0f;
    talk->SetBaseRect(text);
    talk->SetRect(text);
    UI::GUIRect area = list->GetRelativeRect();
    // With a text 80 high, rows of 20 and three options, the list runs from 130 to 190. Without
    // options its height is zero.
    area.top = text.bottom + kListGap;
    area.bottom = area.top + static_cast<float>(list->GetRowHeight()) * static_cast<float>(options_.size());
    list->SetBaseRect(area);
    list->SetRect(area);
    if (UI::IGUIElement* body = body_.Get())
        if (UI::IGUIElement* window = body->GetTopLevel()) window->UpdateRenderBuffer();
}

void NPCTalkUI::CloseAfterChoice() {
    // Hides the frame directly and not through Show, so body_ keeps its own visibility.
    if (UI::IGUIElement* window = GetFrame()) window->SetVisible(false);
    if (UI::GUIListBox* list = optionList_.Get()) list->SetActive(-1);
}

void NPCTalkUI::RunConsortia() {
    // Comes before the checks, so the talk is closed even when the request is refused with a
    // notice.
    CloseAfterChoice();
    const CPlayer* player = MainPlayer;
    if (player == nullptr) return;
    if (player->consortia != nullptr) return TalkNotice("ERROR_0359");
    // Level 29 is refused and level 30 passes.
    if (player->level < kConsortiaLevel) return TalkNotice("ERROR_035B");
    int32_t bag = 0;
    int32_t slot = 0;
    // Only the presence of the charter matters here; the bag and slot it is found in are not used
    // further.
    if (MainPlayer->FindItemById(kConsortiaCharter, &bag, &slot) == nullptr) return TalkNotice("ERROR_035E");
    // The guild window's name box: until the guild's layout is loaded there is none to open.
    UI::IGUIElement* box = g_pGUIManager ? g_pGUIManager->GetElementByName("InputNameMsgBox", true) : nullptr;
    if (box == nullptr) {
        sbase::LogMsg("NPC talk: the guild's name box is not loaded");
        return;
    }
    box->SetVisible(true);
    // Empties the field so that a name typed earlier does not reappear.
    if (UI::IGUIElement* edit = box->GetChildByName("InputEdt", true)) edit->SetText(L"");
}

bool NPCTalkUI::RunOption(int32_t index) {
    // Covers the extra row ID past the last row and rows beyond the current options; nothing is
    // run or closed for them.
    if (index < 0 || index >= static_cast<int32_t>(options_.size())) return true;
    // A copy, so the choice stays intact should options_ be rebuilt during the calls below.
    const NpcTalkOption option = options_[static_cast<size_t>(index)];
    // Must be decided before the switch, because script kinds share values with the service flags:
    // a script kind of 4 would otherwise open the shop.
    if ((functionMask_ & NPC_FUNCTION_SCRIPTED) != 0) {
        if (CNpcFun* functions = CNpcFun::Find()) {
            // The path of choices starts afresh with this one. Both steps must precede
            // SendRequest, which sends the values chosen so far.
            functions->ClearChoices();
            functions->AddChoice(option.kind);
            functions->SendRequest(option.kind, npc_.id);
        }
        CloseAfterChoice();
        return false;
    }
    switch (option.kind) {
        case NPC_FUNCTION_SELL:
            if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Show(true);
            if (NPCTradeUI* shop = NPCTradeUI::Find()) {
                shop->Show(true);
                if (const UI::IGUIElement* window = GetFrame()) {
                    // The shop takes over the place on screen where the talk window stood.
                    const UI::GUIRect at = window->GetRelativeRect();
                    shop->MoveTo(at.left, at.top);
                }
            }
            CloseAfterChoice();
            return true;
        case NPC_FUNCTION_STORAGE:
            if (ItemBagsUI* bags = ItemBagsUI::Find()) bags->Show(true);
            if (StorageUI* storage = StorageUI::Find()) {
                // The storage is given its NPC before it is shown.
                storage->SetNpc(npc_);
                storage->Show(true);
            }
            CloseAfterChoice();
            return true;
        case NPC_FUNCTION_QUEST_OFFER: {
            CloseAfterChoice();
            // Set ahead of the branch below, so the quest view has the NPC whether the quest is
            // shown now or first requested.
            if (QuestViewUI* view = QuestViewUI::Find()) view->SetNpc(npc_);
            QuestRecord* record = QuestManager::Instance()->GetQuest(option.questId);
            if (record == nullptr) return true;
            // A record not yet known is requested from the server and nothing is opened here; a
            // known one is shown at once.
            if (record->known == 0) {
                auto request = MakeRequest<MsgQuestView>(MSG_NPC_QUESTVIEW);
                request.questId = option.questId;
                SendRequest(request);
            } else if (QuestViewUI* view = QuestViewUI::Find()) {
                view->SetQuest(record);
                view->Show(true);
            }
            return true;
        }
        case NPC_FUNCTION_QUEST_HAND_IN: {
            CloseAfterChoice();
            QuestRecord* record = QuestManager::Instance()->GetQuest(option.questId);
            QuestViewUI* view = QuestViewUI::Find();
            // Checked after the talk has closed, so with the record or the view absent the click
            // only closes the window.
            if (record == nullptr || view == nullptr) return true;
            view->SetNpc(npc_);
            view->SetCompleteQuest(record);
            view->Show(true);
            return true;
        }
        case NPC_FUNCTION_MASTER_INVITE:
            CloseAfterChoice();
            if (CPrentice* prentice = CPrentice::Find()) prentice->Invite();
            return true;
        case NPC_FUNCTION_CONSORTIA:
            RunConsortia();
            return true;
        case NPC_FUNCTION_DESIGNATE:
            SendRequest(MakeRequest<MsgIdentifyDesig>(_MSG_IDENTIFY_DESIG));
            CloseAfterChoice();
            return true;
        default:
            return true;
    }
}
