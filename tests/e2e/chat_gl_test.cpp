// Chat and the social windows as a player meets them, against the peer's chat play around the
// Trader: Enter opens the chat line, a typed line with a forbidden word goes out starred on a
// second Enter and comes back as the own line; the Trader answers with a bubble over his head
// and a whisper; a click on the local switch stops local lines; a click on his name opens the
// menu, whose buttons befriend him and invite him into a team: his team frame shows and F shows
// him among the friends. The peer's records hold the requests byte for byte; the chat with his
// bubble looks as its picture. The server's own traffic: the greeting's channels, an enemy who
// is never heard, name lengths past their text, monster notices in the chat and the strip, the
// dungeon team in its three states, standing in its dungeon, on its own page, where its leader
// invites a player through its box, a game master's reminder in its window, the Trader's
// apprentice invitation taken through the box, and the master and apprentice notices, an unknown
// one adding nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/chat_messages.h"
#include "peer/chat_scenario.h"
#include "peer/combat_messages.h"
#include "peer/object_messages.h"
#include "peer/request_recorder.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "ui/gui_button.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_message_box.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_text_entry.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::PartOf;
using e2e::Put;
using e2e::Put32;
using e2e::Request;
using peer::ChatScenario;

constexpr uint16_t kPing = 10012;
constexpr uint16_t kTalk = 10029;
constexpr uint16_t kTalkChannel = 10030;
constexpr uint16_t kRelationRequest = 10083;
constexpr uint16_t kTeam = 10103;
constexpr uint16_t kPrentice = 10196;
// The master and apprentice operation that asks for the partner list.
constexpr uint32_t kPartnerList = 5;
// The answer that takes a received invitation.
constexpr uint32_t kAcceptInvitation = 6;
// The first member frame of the team window, its name, and the relation window's friend list.
constexpr int32_t kFirstMemberFrame = 200100;
constexpr int32_t kRelationWindow = 120200;
constexpr int32_t kFriendList = 120301;
// The dungeon team's list and the master and apprentice page's partner list.
constexpr int32_t kDungeonList = 450100;
// The relation window's dungeon-team page, the edit of its invitation box, and the request the
// box's OK sends.
constexpr int32_t kDungeonPage = 3;
constexpr int32_t kRepInviteEdit = 450202;
constexpr uint16_t kRepetitionInviteOk = 10186;
constexpr const char* kDungeonInvitee = "Ally";
constexpr int32_t kPartnerRows = 470006;
// What the player types: Chinese characters, a space and a forbidden word.
constexpr const char* kTyped = "你好 noob";
constexpr const char16_t* kSent = u"你好 ****";

// The first element under `root` (itself included) that the condition picks, depth first.
UI::IGUIElement* FindUnder(UI::IGUIElement* root, const std::function<bool(const UI::IGUIElement*)>& pick) {
    if (root == nullptr) return nullptr;
    if (pick(root)) return root;
    for (UI::IGUIElement* child : root->children)
        if (UI::IGUIElement* found = FindUnder(child, pick)) return found;
    return nullptr;
}

// The chat's lines (history and recent) whose text holds `part`.
int LinesHolding(const std::wstring& part) {
    int found = 0;
    for (const CChatUI::ChatLine& line : CChatUI::Find()->GetLines())
        if (line.text.find(part) != std::wstring::npos) ++found;
    return found;
}

bool StripHolds(const std::wstring& part) {
    const std::vector<std::wstring> lines = CChatUI::Find()->GetSystemLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::wstring& line) { return line.find(part) != std::wstring::npos; });
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring Wide(const char16_t* text) {
    return std::wstring(text, text + std::char_traits<char16_t>::length(text));
}

class ChatTest : public e2e::ClientFixture {
protected:
    // A recent row's text element that shows the line.
    UI::IGUIElement* RecentLineEndingWith(const std::wstring& end) const {
        return FindUnder(Element("RecentMessageListBox"),
                         [&](const UI::IGUIElement* e) { return Shown(e) && EndsWith(e->text, end); });
    }
    // The clickable name of a recent row.
    UI::IGUIElement* RecentName(const std::wstring& name) const {
        return FindUnder(Element("RecentMessageListBox"),
                         [&](const UI::IGUIElement* e) { return Shown(e) && e->text == name; });
    }
    // The Trader's speech bubble while it shows over his head, with the words it holds.
    static UI::IGUIElement* TraderBubble(const std::wstring& words) {
        const CChatBubbleUI* bubbles = CChatBubbleUI::Find();
        if (bubbles == nullptr) return nullptr;
        for (const CChatBubbleUI::ChatBubble& bubble : bubbles->GetBubbles())
            if (bubble.speakerId == peer::kScenarioPlayerId && Shown(bubble.frame.Get()) && bubble.text &&
                bubble.text.Get()->text == words)
                return bubble.frame.Get();
        return nullptr;
    }
    // MSG_TALK as the player's line: 16 bytes and the UTF-16 text rounded up to four.
    Bytes Said(uint8_t channel, const std::u16string& text, uint8_t speakerLength) const {
        const uint32_t textBytes = static_cast<uint32_t>(2 * (text.size() + 1));
        Bytes m = Request(kTalk, static_cast<uint16_t>(16 + ((textBytes + 3) & ~3u)));
        Put32(m, 4, static_cast<uint32_t>(MainPlayer->GetID()));
        Put32(m, 8, textBytes);
        m[12] = channel;
        m[13] = speakerLength;
        for (size_t i = 0; i < text.size(); ++i) {
            m[16 + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
            m[17 + 2 * i] = static_cast<uint8_t>(text[i] >> 8);
        }
        return m;
    }
};

TEST_F(ChatTest, APlayerChatsAndBefriendsAndInvitesTheTraderByClicks) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithChat());
    const size_t recordsBefore = Records().size();
    const std::string name = MainPlayer->GetName();
    const std::u16string name16(name.begin(), name.end());

    // Enter opens the line; the typed words go out on the second Enter, the forbidden one starred.
    auto* edit = dynamic_cast<UI::GUITextEntry*>(Element("NormalTaklEdit"));
    ASSERT_NE(edit, nullptr);
    Press(SDLK_RETURN);
    ASSERT_TRUE(edit->IsFocused());
    Type(kTyped);
    Press(SDLK_RETURN);
    EXPECT_FALSE(edit->IsFocused());
    ASSERT_TRUE(WaitUntil("the own line back", [&] {
        return Chat()->Lines() == 1 && RecentLineEndingWith(L"\uFF1A" + Wide(kSent)) != nullptr;
    }));

    // The Trader answers: his words over his head, and his whisper.
    ASSERT_TRUE(WaitUntil("the Trader's bubble",
                          [&] { return TraderBubble(Wide(ChatScenario::kTraderSays)) != nullptr; }));
    ASSERT_TRUE(RecentLineEndingWith(L"\uFF1A" + Wide(ChatScenario::kTraderWhispers)) != nullptr);
    Frames(5);
    UI::IGUIElement* bubbleFrame = TraderBubble(Wide(ChatScenario::kTraderSays));
    EXPECT_TRUE(testsupport::MatchesGolden(
        "e2e/golden/chat_with_bubble.png",
        PartOf(Capture(), {Element("HistoryMessageWin"), Element("RecentMessageWin"), Element("EditWinUI"),
                           bubbleFrame}),
        8));

    // The local switch clicked off: the mask without local lines goes to the server.
    Click(Element("NormalChannel"));
    ASSERT_TRUE(WaitUntil("the mask", [&] { return Chat()->MaskChanges() == 1; }));
    EXPECT_EQ(Chat()->LastMask(), 0xEF);

    // His name opens the menu; its buttons befriend him, then invite him.
    Click(RecentName(L"Trader"));
    ASSERT_TRUE(Shown(Element("ChatPopMenu")));
    Click(Element("RequestFriend"));
    ASSERT_TRUE(WaitUntil("the friend request", [&] { return Chat()->RelationRequests() == 1; }));
    EXPECT_FALSE(Shown(Element("ChatPopMenu")));
    Click(RecentName(L"Trader"));
    ASSERT_TRUE(Shown(Element("ChatPopMenu")));
    Click(Element("TeamInvite"));
    ASSERT_TRUE(WaitUntil("his team frame", [&] {
        return Chat()->TeamInvitations() == 1 && Shown(ById(kFirstMemberFrame)) &&
               FindUnder(ById(kFirstMemberFrame),
                         [](const UI::IGUIElement* e) { return e->text == L"Trader"; });
    }));

    // F shows the relation window with him among the friends.
    Press(SDLK_f);
    ASSERT_TRUE(Shown(ById(kRelationWindow)));
    ASSERT_TRUE(WaitUntil("his friend row", [&] {
        return FindUnder(ById(kFriendList),
                         [](const UI::IGUIElement* e) { return EndsWith(e->text, L"Trader"); });
    }));

    Bytes channel = Request(kTalkChannel, 6);
    channel[4] = 0xEF;
    Bytes befriend = Request(kRelationRequest, 70);
    Put(befriend, 4, name);
    Put(befriend, 36, "Trader");
    Bytes invite = Request(kTeam, 136);
    Put32(invite, 4, static_cast<uint32_t>(MainPlayer->GetID()));
    Put(invite, 8, name);
    Put(invite, 72, "Trader");
    Bytes partners = Request(kPrentice, 72);
    Put32(partners, 4, kPartnerList);
    const std::vector<std::string> records = Records();
    const std::vector<std::string> since(records.begin() + static_cast<std::ptrdiff_t>(recordsBefore),
                                         records.end());
    EXPECT_EQ(e2e::Besides(since, {kPing}),
              (std::vector<std::string>{
                  GameLine(Said(16, name16 + u"\uFF1A" + kSent, static_cast<uint8_t>(name.size()))),
                  GameLine(channel), GameLine(befriend), GameLine(invite), GameLine(partners)}));
    EXPECT_EQ(Chat()->Faults(), std::vector<std::string>{});
}

TEST_F(ChatTest, TheServersSocialMessagesReachTheChatTheStripAndTheRelationWindow) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithChat());
    const std::string name = MainPlayer->GetName();
    TextTable* texts = TextTable::Instance();

    // The greeting: the world line and the game-master call show, the call in the strip too;
    // the enemy's words never; the line whose name lengths run past its text shows cut to it.
    EXPECT_EQ(LinesHolding(L"\uFF1A" + Wide(ChatScenario::kWorldWords)), 1);
    EXPECT_EQ(LinesHolding(L"\uFF1A" + Wide(ChatScenario::kGmWords)), 1);
    EXPECT_TRUE(
        StripHolds(std::wstring(texts->GetMessage("Notice")) + L"\uFF1A" + Wide(ChatScenario::kGmWords)));
    EXPECT_EQ(LinesHolding(L"You will not pass."), 0);
    EXPECT_EQ(LinesHolding(L"Hm."), 1);

    // A monster says a phrase; another is announced for five minutes on, in the chat and the strip.
    ASSERT_NO_FATAL_FAILURE(
        PushMessage(peer::MonsterSpeech(ChatScenario::kPhraseGroup, ChatScenario::kMonsterKey)));
    ASSERT_NO_FATAL_FAILURE(
        PushMessage(peer::MonsterRefresh(ChatScenario::kMonsterKey, ChatScenario::kPlaceKey, 5)));
    ASSERT_TRUE(WaitUntil("the monster notices",
                          [] { return LinesHolding(L"灰狼") == 2 && StripHolds(L"奥林匹亚竞技场"); }));

    // F: the dungeon team listed in its three states, the partner list asked for.
    Press(SDLK_f);
    ASSERT_TRUE(Shown(ById(kRelationWindow)));
    auto* dungeon = dynamic_cast<UI::GUIListBox*>(ById(kDungeonList));
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(dungeon->GetItemCount(), 4);
    for (const char* key : {"Offline", "WaitSure"}) {
        const std::wstring state = texts->GetMessage(key);
        EXPECT_NE(FindUnder(dungeon, [&](const UI::IGUIElement* e) { return e->text == state; }), nullptr)
            << key;
    }
    ASSERT_TRUE(WaitUntil("the partner list", [&] { return Chat()->ListRequests() == 1; }));

    // The dungeon team's page chosen by its tab. The team the world gave stands in its dungeon,
    // so its leader invites a player through the box; the server lists him as invited.
    auto* tabs = dynamic_cast<UI::GUITabBar*>(ById(CRelationUI::kTabBar));
    ASSERT_NE(tabs, nullptr);
    Click(tabs->GetTabButton(kDungeonPage));
    ASSERT_EQ(tabs->GetActiveTab(), kDungeonPage);
    ASSERT_TRUE(ById(CRelationUI::kRepInvite)->IsEnable()) << "the player leads the dungeon team";
    Click(ById(CRelationUI::kRepInvite));
    ASSERT_TRUE(Shown(Element("RepInviteBox")));
    Click(ById(kRepInviteEdit));
    Type(kDungeonInvitee);
    Click(ById(CRelationUI::kRepInviteOk));
    ASSERT_TRUE(WaitUntil("the invitee listed",
                          [&] { return Chat()->DungeonInvitations() == 1 && dungeon->GetItemCount() == 5; }));
    EXPECT_FALSE(Shown(Element("RepInviteBox")));
    // His row shows him waiting for his answer.
    const UI::IGUIElement* invitee =
        FindUnder(dungeon, [](const UI::IGUIElement* e) { return e->text == L" Ally"; });
    ASSERT_NE(invitee, nullptr);
    const std::wstring waiting = texts->GetMessage("WaitSure");
    EXPECT_NE(FindUnder(invitee->parent, [&](const UI::IGUIElement* e) { return e->text == waiting; }),
              nullptr);
    Bytes invite = Request(kRepetitionInviteOk, 44);
    Put32(invite, 4, ChatScenario::kDungeonId);
    Put32(invite, 8, ChatScenario::kDungeonRoom);
    Put(invite, 12, kDungeonInvitee);
    EXPECT_EQ(e2e::OfTypes(Records(), {kRepetitionInviteOk}), std::vector<std::string>{GameLine(invite)});
    Click(tabs->GetTabButton(0));

    // A game master's reminder arrives: the reminder window opens with it at the top.
    peer::EventReminder reminder;
    reminder.isDay = 1;
    reminder.time = "20:00";
    reminder.name = "Siege";
    reminder.content = "Gather at the gate";
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::EventInfo(reminder)));
    ASSERT_TRUE(WaitUntil("the reminder", [&] { return Shown(Element("EventReminderWin")); }));
    EXPECT_EQ(Element("EventReminderLine1")->text, L"[\u6BCF\u65E5] 20:00 Siege");
    EXPECT_EQ(Element("EventReminderText")->text, L"Gather at the gate");
    // Closed, it comes back from its button above the system bar, which toggles it.
    Click(static_cast<UI::GUIWindow*>(Element("EventReminderWin"))->GetCloseButton());
    ASSERT_FALSE(Shown(Element("EventReminderWin")));
    ASSERT_TRUE(Shown(Element("EventReminderEntryBtn")));
    // It stands clear of the god-skill window: that window's live-support button, at the middle
    // of its place in the layout, still takes the mouse.
    const UI::IGUIElement* hit = g_pGUIManager->GetElementAt(984.0f, 706.0f);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "GmBtn");
    Click(Element("EventReminderEntryBtn"));
    ASSERT_TRUE(WaitUntil("the reminder again", [&] { return Shown(Element("EventReminderWin")); }));
    EXPECT_EQ(Element("EventReminderLine1")->text, L"[\u6BCF\u65E5] 20:00 Siege");
    Click(Element("EventReminderEntryBtn"));
    ASSERT_TRUE(WaitUntil("the reminder closed", [&] { return !Shown(Element("EventReminderWin")); }));

    // The Trader invites the player to be his apprentice; OK takes it and he heads the list.
    ASSERT_NO_FATAL_FAILURE(PushMessage(ChatScenario::TraderInvitesApprentice(name)));
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_TRUE(WaitUntil("the invitation's box", [&] { return box != nullptr && Shown(box->GetBox()); }));
    Click(box->GetBox()->GetOKButton());
    ASSERT_TRUE(WaitUntil("the Trader heading the partners", [&] {
        return Chat()->PrenticeRequests() == 1 &&
               FindUnder(ById(kPartnerRows), [](const UI::IGUIElement* e) { return e->text == L"Trader"; });
    }));

    // Every master and apprentice notice, then one of an unknown code, which adds nothing: the
    // feed ends with the last known one.
    for (std::vector<uint8_t>& notice : ChatScenario::PrenticeNotices("Pupil"))
        ASSERT_NO_FATAL_FAILURE(PushMessage(std::move(notice)));
    const std::wstring lastNotice = std::wstring(texts->GetMessage("YourPrentice")) + L"Pupil" +
                                    texts->GetMessage("Prentice_BeAbandonedByPrentice");
    ASSERT_TRUE(WaitUntil("the notices", [&] {
        const std::vector<std::wstring> feed = CSpecialMsgUI::Find()->GetLines();
        return !feed.empty() && feed.back() == lastNotice;
    }));

    Bytes partners = Request(kPrentice, 72);
    Put32(partners, 4, kPartnerList);
    Bytes accepted = Request(kPrentice, 72);
    Put32(accepted, 4, kAcceptInvitation);
    Put(accepted, 8, "Trader");
    Put(accepted, 40, name);
    EXPECT_EQ(e2e::OfTypes(Records(), {kPrentice}),
              (std::vector<std::string>{GameLine(partners), GameLine(accepted)}));
    EXPECT_EQ(Chat()->Faults(), std::vector<std::string>{});
}

}  // namespace
