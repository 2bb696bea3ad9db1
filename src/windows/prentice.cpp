/*
 * Handles the three master and apprentice messages, and only once the page is marked ready; before
 * that each handler returns without changing anything. An invitation is stored and then asked in
 * the confirmation box, a list replaces the partners, rows, text and numbers together, and a
 * notice is joined from a table entry and posted to the feed. Fields are read at fixed byte
 * offsets, so the constants below must match the message layout.
 */
#include "windows/prentice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/scene_registry.h"
#include "data/text_table.h"
#include "msg/message_reader.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "sbase/log.h"
#include "windows/message_box_ui.h"
#include "windows/special_msg_ui.h"
#include "world/player.h"

namespace {

constexpr size_t kOperation = 4;
constexpr size_t kFirstName = 8;
constexpr int32_t kInvitation = 0;
constexpr int32_t kInvitationBox = 26;
constexpr int32_t kOkAndCancel = 3;
constexpr size_t kCount = 4;
// Partner records start at byte 8 and take 38 bytes each, so six end at 8 + 6 * 38 = 236, where
// the head record begins. That one ends at 274, where the 34-byte list text starts, and the two
// numbers follow from 308.
constexpr size_t kPartnerRecords = 8;
constexpr size_t kPartnerSize = 38;
constexpr size_t kHeadRecord = 236;
constexpr size_t kListText = 274;
constexpr size_t kListTextWidth = 34;
constexpr size_t kListNumbers = 308;
constexpr size_t kNoticeCode = 4;
constexpr size_t kNoticeNumber = 8;
constexpr size_t kNoticeName = 12;
// The notices a master/apprentice partner's work posts to the feed.
constexpr int32_t kOtherNotice = 6;

CPrentice::Partner ReadPartner(const MessageReader& m, size_t at) {
    CPrentice::Partner partner;
    m.Text(at, CPrentice::kNameSize, partner.name, sizeof partner.name);
    partner.line = m.U16(at + 32);
    partner.level = m.U16(at + 34);
    partner.online = m.U8(at + 36);
    return partner;
}

std::string OwnName() { return MainPlayer ? MainPlayer->GetName() : std::string(); }

std::wstring Text(const char* key) {
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    // A null must not reach the wstring constructor, so a key without text gives an empty string.
    return text ? text : L"";
}

// The pieces of a notice in order: a text key, the partner's name or the number.
struct NoticePiece {
    // kKey has to stay the first kind: pieces a layout leaves out are zeroed, so they read as kKey
    // with a null key, which OnNotice skips.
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

void CPrentice::OnInvite(const NetPacket& message) {
    const MessageReader m(message);
    if (!ready_ || m.I32(kOperation) != kInvitation) return;
    // Stored before the box is looked up, so the request is kept even when there is no box; a
    // later invitation overwrites it.
    m.Bytes(0, kRequestSize, pendingRequest_);
    char inviter[kNameSize];
    m.Text(kFirstName, kNameSize, inviter, sizeof inviter);
    MessageBoxUI* box = MessageBoxUI::Find();
    if (!box) return;
    const std::wstring question = platform::AnsiToWideText(inviter) + Text("PrenticeInvt");
    box->Open(kInvitationBox, kOkAndCancel, question.c_str());
}

void CPrentice::Refresh(const NetPacket& message) {
    if (!ready_) return;
    const MessageReader m(message);
    const int32_t count = m.I32(kCount);
    // Checked before any record is read, so a bad count leaves the previous list untouched.
    if (count < 0 || count > kPartners) {
        sbase::LogMsg("MSG_PRENTICE_LIST lists %d partners, at most %d fit; dropped", count, kPartners);
        return;
    }
    std::vector<Partner> listed;
    for (int32_t i = 0; i < count; ++i) listed.push_back(ReadPartner(m, kPartnerRecords + kPartnerSize * i));
    partners_.clear();
    // Two passes keep message order within each group: A offline, B online, C online becomes B, C,
    // A.
    for (bool online : {true, false})
        for (const Partner& partner : listed)
            if ((partner.online != 0) == online) partners_.push_back(partner);

    // Rows for the count; the head first unless it is the player, then the partners other than
    // the player, as far as the rows go.
    rows_.assign(static_cast<size_t>(count), std::string());
    const std::string own = OwnName();
    size_t row = 0;
    const Partner head = ReadPartner(m, kHeadRecord);
    // With a count of 0 there is no row to write the head into.
    if (count > 0 && own != head.name) rows_[row++] = head.name;
    for (const Partner& partner : partners_) {
        // The head can take a row too, so names may outnumber rows: count 2 with head H and
        // partners A and B shows H and A.
        if (row == rows_.size()) break;
        if (own != partner.name) rows_[row++] = partner.name;
    }
    char text[kListTextWidth];
    m.Text(kListText, kListTextWidth, text, sizeof text);
    listText_ = text;
    listNumbers_[0] = m.I32(kListNumbers);
    listNumbers_[1] = m.I32(kListNumbers + 4);
}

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
    // Code 8 with the name Bob and the number 5 gives the YourPrentice text, Bob, the
    // Prentice_Upgrade text and 5, with no separators added.
    for (const NoticePiece& piece : layout->pieces) {
        if (piece.kind == NoticePiece::kKey && piece.key)
            text += Text(piece.key);
        else if (piece.kind == NoticePiece::kName)
            text += platform::AnsiToWideText(name);
        else if (piece.kind == NoticePiece::kNumber)
            text += std::to_wstring(m.I32(kNoticeNumber));
    }
    if (CSpecialMsgUI* feed = CSpecialMsgUI::Find()) feed->AddMessage(kOtherNotice, text.c_str());
}

const CPrentice::Partner* CPrentice::FindPartner(const char* name) const {
    if (!name) return nullptr;
    for (const Partner& partner : partners_)
        if (std::strncmp(partner.name, name, kNameSize) == 0) return &partner;
    return nullptr;
}
