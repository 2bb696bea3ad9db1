/*
 * Runs the master and apprentice page of the relation window: it sends the player's requests,
 * shows the partners the server lists and posts notices about them. The constructor ties clicks to
 * actions by id, and Init binds the elements they work on. Refresh reads a list message into
 * partners_, from which ShowList fills rows_ and the list box, and the abandon button follows
 * rows_. An invitation received and a wish to abandon share one buffer, pendingRequest_, while a
 * message box asks the player. Messages that arrive before ready_ is set are ignored.
 */
#include "windows/social/prentice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "data/text_table.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/message_reader.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "ui/color.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"
#include "world/prentice_request.h"
#include "world/team_requests.h"

namespace {

// Byte offsets into received messages. The operation, the list's count and the notice code all lie
// at 4 without clashing, because each belongs to a different message.
constexpr size_t kOperation = 4;
constexpr size_t kFirstName = 8;
constexpr int32_t kInvitationBox = 26;
constexpr int32_t kAbandonBox = 27;
constexpr int32_t kOkAndCancel = 3;
constexpr size_t kCount = 4;
constexpr size_t kPartnerRecords = 8;
constexpr size_t kPartnerSize = 38;
// The list's layout follows from the sizes: 8 + 6 * 38 = 236 for the head record, 236 + 38 = 274
// for the text, 274 + 34 = 308 for the two numbers. Changing one size moves everything after it.
constexpr size_t kHeadRecord = 236;
constexpr size_t kListTextAt = 274;
constexpr size_t kListTextWidth = 34;
constexpr size_t kListNumbers = 308;
constexpr size_t kNoticeCode = 4;
constexpr size_t kNoticeNumber = 8;
constexpr size_t kNoticeName = 12;
// Names this long or longer are not sent: the server keeps shorter ones.
constexpr size_t kSentNameLimit = 30;
// The notices a master/apprentice partner's work posts to the feed.
constexpr int32_t kOtherNotice = 6;

// A row's texts: where they lie (top, bottom, left, right) and their colours.
constexpr UI::GUIRect kPartnerNameRect{8.0f, 27.0f, 60.0f, 220.0f};
constexpr UI::GUIRect kPartnerLevelRect{31.0f, 50.0f, 200.0f, 300.0f};
constexpr UI::GUIRect kPartnerLineRect{31.0f, 50.0f, 70.0f, 220.0f};
const Color kPartnerOfflineColour(0.5f, 0.5f, 0.5f, 1.0f);
const Color kPartnerOnlineColour(1.0f, 0.6f, 0.0f, 1.0f);
constexpr int kRowTexts = 3;

// The fields are read relative to the record's start, so one reader serves the partners and the
// head record. The name lies before offset 32; line and level take two bytes each and the online
// flag one.
CPrentice::Partner ReadPartner(const MessageReader& m, size_t at) {
    CPrentice::Partner partner;
    m.Text(at, CPrentice::kNameSize, partner.name, sizeof partner.name);
    partner.line = m.U16(at + 32);
    partner.level = m.U16(at + 34);
    partner.online = m.U8(at + 36);
    return partner;
}

// Without a player the name is empty, and ShowList then takes no named partner for the player
// himself.
std::string OwnName() { return MainPlayer ? MainPlayer->GetName() : std::string(); }

void StripLine(const char* key) {
    if (CChatUI* chat = CChatUI::Find()) chat->AddSystemLine(MessageText(key));
}

void PostNotice(const std::wstring& text) {
    if (CSpecialMsgUI* feed = CSpecialMsgUI::Find()) feed->AddMessage(kOtherNotice, text.c_str());
}

MsgPrentice MakeRecord(int32_t operation) {
    MsgPrentice record = MakeRequest<MsgPrentice>(MSG_PRENTICE);
    record.operation = operation;
    return record;
}

// The invitation's record carries the player's own name when it is short enough.
MsgPrentice InvitationRecord() {
    MsgPrentice record = MakeRecord(kPrenticeInvite);
    const std::string own = OwnName();
    if (own.size() < kSentNameLimit) platform::CopyAnsiField(record.first, sizeof record.first, own);
    return record;
}

// The pieces of a notice in order: a text key, the partner's name or the number.
struct NoticePiece {
    // kKey has to stay the first kind: pieces a layout leaves out are zeroed, which makes them a
    // key piece with a null key, and OnNotice skips those.
    enum Kind { kKey, kName, kNumber } kind;
    const char* key;
};
struct NoticeLayout {
    int32_t code;
    NoticePiece pieces[4];
};
constexpr NoticePiece Key(const char* key) { return {NoticePiece::kKey, key}; }
constexpr NoticePiece kName{NoticePiece::kName, nullptr};
constexpr NoticePiece kNumber{NoticePiece::kNumber, nullptr};

// Found by code, not by position, so entries may stand in any order. A layout holds four pieces at
// most; a fifth needs a larger array in NoticeLayout.
constexpr NoticeLayout kNotices[] = {
    {8, {Key("YourPrentice"), kName, Key("Prentice_Upgrade"), kNumber}},
    {9, {Key("YourPrentice"), kName, Key("Prentice_Graduated")}},
    {10, {Key("Prentice_Graduated")}},
    {11, {Key("Prentice_GetExp"), kNumber}},
    {12, {Key("Prentice_GetSkillPoint"), kNumber}},
    {13, {Key("Prentice_GetMoney"), kNumber}},
    {14, {Key("Prentice_GetPrestige"), kNumber}},
    {15, {Key("Prentice_GetUntradeStone"), kNumber}},
    {16, {Key("Prentice_GetMasterValue"), kNumber}},
    {17, {Key("Prentice_DecMasterValue"), kNumber}},
    {18, {Key("Prentice_ExpendMasterValue"), kNumber}},
    {19, {Key("Prentice_AbandonMaster")}},
    {20, {Key("Prentice_AbandonPrentice"), kName}},
    {21, {Key("Prentice_BeAbandonedByMaster")}},
    {22, {Key("YourPrentice"), kName, Key("Prentice_BeAbandonedByPrentice")}},
};

}  // namespace

// All eight elements are looked up and checked before the first is listened to or changed, so a
// layout that misses one fails without a half-connected page.
bool CPrentice::Init() {
    if (!g_pGUIManager) return false;
    const auto find = [](int32_t id) { return g_pGUIManager->GetElementById(id, true); };
    whisperButton_ = UI::ElementRef<UI::IGUIElement>(find(kWhisperButton));
    teamButton_ = UI::ElementRef<UI::IGUIElement>(find(kTeamButton));
    inviteButton_ = UI::ElementRef<UI::IGUIElement>(find(kInviteButton));
    abandonButton_ = UI::ElementRef<UI::IGUIElement>(find(kAbandonButton));
    // An element of another type under this id becomes null in the cast and is reported below as
    // missing.
    list_ = UI::ElementRef<UI::GUIListBox>(dynamic_cast<UI::GUIListBox*>(find(kPartnerList)));
    // The three texts have consecutive ids: the list's text first, then its two numbers, in the
    // order Refresh writes them.
    for (int i = 0; i < 3; ++i) texts_[i] = UI::ElementRef<UI::IGUIElement>(find(kListText + i));
    for (const UI::IGUIElement* element :
         {whisperButton_.Get(), teamButton_.Get(), inviteButton_.Get(), abandonButton_.Get(),
          static_cast<UI::IGUIElement*>(list_.Get()), texts_[0].Get(), texts_[1].Get(), texts_[2].Get()}) {
        if (!element) {
            sbase::LogMsg("The master and apprentice page misses an element of the relation window");
            return false;
        }
    }
    texts_[2].Get()->SetVisible(false);
    Listen(inviteButton_.Get());
    inviteButton_.Get()->SetVisible(false);
    Listen(abandonButton_.Get());
    Listen(list_.Get());
    Listen(whisperButton_.Get());
    Listen(teamButton_.Get());
    return true;
}

CPrentice::CPrentice() {
    // Answered by id, before the page is bound as well.
    const auto click = [this](int32_t id, void (CPrentice::*action)()) {
        // The click counts as answered whatever the action did, even when it stopped early for
        // want of a target or a chosen row.
        OnIds(id, 1, UI::Clicked, [this, action](UI::GUIEvent&) {
            (this->*action)();
            return true;
        });
    };
    click(kInviteButton, &CPrentice::InviteTarget);
    click(kAbandonButton, &CPrentice::Abandon);
    // Without a chosen row the name is empty and the click does nothing more; the team button
    // below works the same way.
    OnIds(kWhisperButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        if (const std::string name = ActiveRowName(); !name.empty())
            if (CChatUI* chat = CChatUI::Find()) chat->BeginWhisper(platform::AnsiToWideText(name));
        return true;
    });
    OnIds(kTeamButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        if (const std::string name = ActiveRowName(); !name.empty()) SendTeamRequest(name.c_str());
        return true;
    });
    click(kListRequestElement, &CPrentice::SendListRequest);
}

void CPrentice::SendListRequest() { SendRequest(MakeRecord(kPrenticeListRequest)); }

// The common end of both ways to invite. The caller has put the player's own name in the record
// and checked the length of the other name; a present partner gets a notice instead of a request.
void CPrentice::SendInvitation(MsgPrentice& record, const std::string& name) {
    if (FindPartner(name.c_str())) {
        PostNotice(MessageText("PrenticeExist"));
        return;
    }
    platform::CopyAnsiField(record.second, sizeof record.second, name);
    SendRequest(record);
    PostNotice(MessageText("PointTo") + platform::AnsiToWideText(name) + MessageText("Prentice_Invite"));
}

void CPrentice::InviteTarget() {
    MsgPrentice record = InvitationRecord();
    const CGameObject* target = MainPlayer ? MainPlayer->GetTarget() : nullptr;
    // Having no target and having one that is not a player give the same line. A player whose name
    // is too long is passed over without a line.
    if (!target || target->kind != OBJECT_PLAYER) {
        StripLine("NoTarget");
        return;
    }
    const std::string name = target->GetName();
    if (name.size() >= kSentNameLimit) return;
    SendInvitation(record, name);
}

// Invites from the team instead of the target: the first member, or the second when the first is
// the player. A team of the player and Ann gives Ann in either order; members further down are not
// considered.
void CPrentice::Invite() {
    MsgPrentice record = InvitationRecord();
    std::string name;
    if (MainPlayer) {
        const TeamMember* team = MainPlayer->team;
        name = team[0].name;
        if (name == MainPlayer->GetName()) name = team[1].name;
    }
    if (name.empty() || name.size() >= kSentNameLimit) {
        StripLine("NoTarget");
        return;
    }
    SendInvitation(record, name);
}

// The name is read back from the row's shown text, converted from wide characters. An empty result
// stands for no row, which the callers test for.
std::string CPrentice::ActiveRowName() const {
    UI::GUIListBox* list = list_.Get();
    UI::GUIListItem* row = list ? list->GetItem(list->GetActive()) : nullptr;
    // The name is the row's first text after its highlight.
    UI::IGUIElement* name = row ? row->GetChild(row->GetHighlight() ? 1 : 0) : nullptr;
    return name ? platform::WideToAnsiText(name->GetText()) : std::string();
}

// The level decides the side: from kMasterLevel up the player is a master and must choose the
// apprentice in the list, below it he is an apprentice and leaves his master without choosing. The
// operation set at first is replaced on both paths.
void CPrentice::Abandon() {
    MsgPrentice record = MakeRecord(kPrenticeInvite);
    if (MainPlayer && MainPlayer->GetLevel() >= kMasterLevel) {
        record.operation = kPrenticeAbandonApprentice;
        UI::GUIListBox* list = list_.Get();
        if (!list || list->GetActive() < 0 || !list->GetItem(list->GetActive())) {
            StripLine("NoChoice");
            return;
        }
        const std::string name = ActiveRowName();
        if (name.size() < kSentNameLimit + 1)
            platform::CopyAnsiField(record.second, sizeof record.second, name);
        platform::CopyAnsiField(record.first, sizeof record.first, OwnName());
    } else {
        // An empty list means there is no master to leave.
        if (rows_.empty()) return;
        record.operation = kPrenticeAbandonMaster;
    }
    // The request is not sent here but kept while the box asks. OnInvite writes to the same
    // buffer, so the later of the two replaces the earlier; the box's code tells which question
    // was put.
    std::memcpy(pendingRequest_, &record, sizeof record);
    AskInBox(kAbandonBox, MessageText("PrenticeDel"));
}

void CPrentice::AskInBox(int32_t code, const std::wstring& text) {
    if (MessageBoxUI* box = MessageBoxUI::Find()) box->Open(code, kOkAndCancel, text.c_str());
}

void CPrentice::OnInvite(const NetPacket& message) {
    const MessageReader m(message);
    if (!ready_ || m.I32(kOperation) != kPrenticeInvite) return;
    // The whole request is kept, not just the name shown in the question, and it takes the place
    // of an abandon request still waiting there.
    m.Bytes(0, kRequestSize, pendingRequest_);
    char inviter[kNameSize];
    m.Text(kFirstName, kNameSize, inviter, sizeof inviter);
    AskInBox(kInvitationBox, platform::AnsiToWideText(inviter) + MessageText("PrenticeInvt"));
}

// The steps depend on each other: ShowList reads partners_, and ShowAbandonButton reads the rows_
// that ShowList made. A message dropped for its count leaves the earlier list in place.
void CPrentice::Refresh(const NetPacket& message) {
    if (!ready_) return;
    const MessageReader m(message);
    const int32_t claimed = m.I32(kCount);
    // Refused before the casts to size_t below, where -1 would turn into a huge count.
    if (claimed < 0) {
        sbase::LogMsg("MSG_PRENTICE_LIST lists %d partners; dropped", claimed);
        return;
    }
    // Six records lie before the head record; a count past them, or past the message, would
    // read the head and the texts as partners.
    const size_t count = m.BoundCount(claimed, kPartnerRecords, kPartnerSize, kPartners);
    if (count != static_cast<size_t>(claimed))
        sbase::LogMsg("MSG_PRENTICE_LIST lists %d partners; %zu read", claimed, count);
    // Collected apart first, so partners_ is replaced in one go after the whole message has been
    // read.
    std::vector<Partner> listed;
    for (size_t i = 0; i < count; ++i) {
        Partner partner = ReadPartner(m, kPartnerRecords + kPartnerSize * i);
        // A record without a name (the zeroes of a count past the records filled) is nobody.
        if (partner.name[0] == '\0') {
            sbase::LogMsg("MSG_PRENTICE_LIST record %zu names nobody; not shown", i);
            continue;
        }
        listed.push_back(partner);
    }
    partners_.clear();
    // Two passes put those online first and keep the message's order within each group: A offline,
    // B online, C online becomes B, C, A.
    for (bool online : {true, false})
        for (const Partner& partner : listed)
            if ((partner.online != 0) == online) partners_.push_back(partner);
    // The head record has its fixed place after the six partner slots, however many of them are
    // filled.
    ShowList(ReadPartner(m, kHeadRecord));

    char text[kListTextWidth];
    m.Text(kListTextAt, kListTextWidth, text, sizeof text);
    listText_ = text;
    listNumbers_[0] = m.I32(kListNumbers);
    listNumbers_[1] = m.I32(kListNumbers + 4);
    if (UI::IGUIElement* element = texts_[0].Get())
        element->SetText(platform::AnsiToWideText(listText_).c_str());
    // The numbers go one place further on than their index, since texts_[0] holds the list's text.
    for (int i = 0; i < 2; ++i)
        if (UI::IGUIElement* element = texts_[i + 1].Get())
            element->SetText(std::to_wstring(listNumbers_[i]).c_str());
    ShowAbandonButton();
}

void CPrentice::ShowList(const Partner& head) {
    // The head first unless it is the player or nobody, then the partners other than the player:
    // one row each, however many the message counted.
    const std::string own = OwnName();
    // These point into partners_ and the caller's head record, so neither may change before the
    // rows are filled.
    std::vector<const Partner*> shown;
    if (head.name[0] != '\0' && own != head.name) shown.push_back(&head);
    for (const Partner& partner : partners_)
        if (own != partner.name) shown.push_back(&partner);
    // Sized before any row is filled, because FillRow writes by index. The names are kept even
    // when there is no list box.
    rows_.assign(shown.size(), std::string());
    if (UI::GUIListBox* list = list_.Get()) {
        const auto wanted = static_cast<int32_t>(rows_.size());
        // Rows are reused: five rows for three partners lose two, and three for five gain two. The
        // loop also ends when AddRow fails, or it would never finish. Which rows go does not
        // matter, as the ones left are filled anew.
        while (list->GetItemCount() < wanted && AddRow()) {
        }
        while (list->GetItemCount() > wanted) list->RemoveItem(0);
    }
    for (size_t row = 0; row < shown.size(); ++row) FillRow(static_cast<int>(row), *shown[row]);
}

UI::GUIListItem* CPrentice::AddRow() {
    UI::GUIListBox* list = list_.Get();
    if (!list || !g_pGUIManager) return nullptr;
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    UI::GUIListItem* row = list->AddItem();
    if (!row) return nullptr;
    row->Create(nullptr, atlas.c_str());
    row->SetHighlightPos(324.0f, 20.0f);
    row->SetTexturePos(0.0f, 0.0f);
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate("T_Friend");
    // The order of the rectangles makes the order of the row's children: name, level, line.
    // FillRow and ActiveRowName find the texts by that position.
    for (const UI::GUIRect& rect : {kPartnerNameRect, kPartnerLevelRect, kPartnerLineRect}) {
        UI::GUIText* text = g_pGUIManager->AddText(rect, row, -1);
        text->Create(atlas.c_str(), look ? look->GetFont() : nullptr, kPartnerOfflineColour);
        text->SetTexture(nullptr);
        // The texts let the mouse through, so a click on them reaches the row beneath.
        text->SetIgnoreMouse(true);
        text->SetVisible(true);
    }
    list->SetActive(-1);
    list->ScrollTo(0);
    if (UI::IGUIElement* top = list->GetTopLevel()) top->UpdateRenderBuffer();
    return row;
}

// The name goes into rows_ before the row's elements are looked at, so rows_ is right even when
// the row cannot be shown. The index must lie within the size ShowList gave rows_.
void CPrentice::FillRow(int row, const Partner& partner) {
    rows_[static_cast<size_t>(row)] = partner.name;
    UI::GUIListBox* list = list_.Get();
    UI::GUIListItem* item = list ? list->GetItem(row) : nullptr;
    if (!item) return;
    // A highlight takes the first child's place and moves the three texts up by one, to 1, 2 and 3
    // instead of 0, 1 and 2.
    const size_t first = item->GetHighlight() ? 1 : 0;
    UI::IGUIElement* texts[kRowTexts] = {item->GetChild(first), item->GetChild(first + 1),
                                         item->GetChild(first + 2)};
    if (!texts[0] || !texts[1] || !texts[2]) return;
    // The line names a map while the partner is online; otherwise the offline text stands in its
    // place.
    const std::wstring line = partner.online ? GetMapNameText(partner.line) : MessageText("Offline");
    texts[0]->SetText(platform::AnsiToWideText(partner.name).c_str());
    texts[1]->SetText((L"Lv. " + std::to_wstring(partner.level)).c_str());
    texts[2]->SetText(line.c_str());
    for (UI::IGUIElement* text : texts)
        text->SetFontColor(partner.online ? kPartnerOnlineColour : kPartnerOfflineColour);
    // Filling a row drops the selection, so after a new list the player has to choose again before
    // he can whisper or abandon an apprentice.
    list->SetActive(-1);
    list->ScrollTo(0);
    if (UI::IGUIElement* top = list->GetTopLevel()) top->UpdateRenderBuffer();
}

void CPrentice::ShowAbandonButton() {
    UI::IGUIElement* button = abandonButton_.Get();
    if (!button) return;
    // The same level test as in Abandon; the two must agree, or the button's label would name the
    // wrong side.
    const bool master = MainPlayer && MainPlayer->GetLevel() >= kMasterLevel;
    button->SetText(MessageText(master ? "AbandonPrenticeBtn" : "AbandonMasterBtn").c_str());
    button->SetEnable(!rows_.empty());
}

// Builds the notice piece by piece from its layout. Code 8 with the name Ann and the number 20
// gives the YourPrentice text, Ann, the Prentice_Upgrade text and 20, joined without separators. A
// code the table lacks posts nothing.
void CPrentice::OnNotice(const NetPacket& message) {
    if (!ready_) return;
    const MessageReader m(message);
    const int32_t code = m.I32(kNoticeCode);
    const auto layout = std::find_if(std::begin(kNotices), std::end(kNotices),
                                     [code](const NoticeLayout& notice) { return notice.code == code; });
    if (layout == std::end(kNotices)) return;
    char name[kNameSize];
    m.Text(kNoticeName, 0, name, sizeof name);
    std::wstring text;
    for (const NoticePiece& piece : layout->pieces) {
        if (piece.kind == NoticePiece::kKey && piece.key)
            text += MessageText(piece.key);
        else if (piece.kind == NoticePiece::kName)
            text += platform::AnsiToWideText(name);
        else if (piece.kind == NoticePiece::kNumber)
            text += std::to_wstring(m.I32(kNoticeNumber));
    }
    PostNotice(text);
}

// Compares at most kNameSize characters, with upper and lower case distinct. The pointer returned
// lasts until Refresh rebuilds partners_; a null name finds nobody.
const CPrentice::Partner* CPrentice::FindPartner(const char* name) const {
    if (!name) return nullptr;
    for (const Partner& partner : partners_)
        if (std::strncmp(partner.name, name, kNameSize) == 0) return &partner;
    return nullptr;
}
