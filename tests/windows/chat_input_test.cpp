// The chat's edit line: composing and sending talk messages, the throttle, the channels, whisper
// mode and the menu on a name.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "state/scene_registry.h"
#include "ui/gui_edit.h"
#include "windows/chat_input_fixture.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first: the bytes 0x24, 0x00 give 36. The caller makes sure that two bytes are there.
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
// Copies the bytes instead of casting the pointer, so the offset needs no alignment.
int32_t I32(const Bytes& b, size_t at) {
    int32_t value;
    std::memcpy(&value, b.data() + at, 4);
    return value;
}
// The UTF-16 units of the text field up to its terminator.
std::u16string Text16(const Bytes& b) {
    std::u16string text;
    // The text starts after the 16-byte head. Stopping at the terminator keeps the padding at the
    // record's end out of the result.
    for (size_t at = 16; at + 1 < b.size(); at += 2) {
        const auto unit = static_cast<char16_t>(U16(b, at));
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

TEST(ChatTalkRecord, LaysOutTheHeadAndTheTextAsTheServerReadsIt) {
    struct Case {
        const wchar_t* addressee;
        const wchar_t* speaker;
        std::wstring spoken;
        uint8_t channel;
        size_t size;
        size_t units;
        uint8_t speakerLength;
        uint8_t addresseeLength;
    };
    // The size is the 16-byte head plus two bytes a unit and two for the terminator, rounded up to
    // a multiple of four. The whisper has 3 + 4 + 1 + 2 = 10 units: 16 + 22 = 38, rounded to 40.
    // With 255 units the text takes 512 bytes and needs no padding.
    const Case cases[] = {
        // 4 + 1 + 3 = 8 units, 18 bytes with the terminator: 16 + 18 rounded up to 36.
        {L"", L"Hero", L"abc", 16, 36, 8, 4, 0},
        // A whisper starts with the addressee, then the own name.
        {L"Ann", L"Hero", L"hi", 1, 40, 10, 4, 3},
        // 1 + 1 + 1 + 252 = 255 units fit; one more is cut.
        {L"", L"H", std::wstring(253, L'x'), 130, 16 + 512, 255, 1, 0},
        {L"", L"H", std::wstring(400, L'x'), 130, 16 + 512, 255, 1, 0},
    };
    for (const Case& c : cases) {
        const Bytes record = CChatUI::ComposeTalk(7, c.channel, c.addressee, c.speaker, c.spoken);
        SCOPED_TRACE(c.spoken.size());
        // Stops the case on a wrong size, since the reads below use fixed offsets.
        ASSERT_EQ(record.size(), c.size);
        EXPECT_EQ(U16(record, 0), c.size);
        EXPECT_EQ(U16(record, 2), MSG_TALK);
        EXPECT_EQ(I32(record, 4), 7);
        // Counts the text in bytes with its terminator but without the padding: 18 for the first
        // case, although 20 bytes follow the head.
        EXPECT_EQ(I32(record, 8), static_cast<int32_t>(2 * c.units + 2));
        EXPECT_EQ(record[12], c.channel);
        EXPECT_EQ(record[13], c.speakerLength);
        EXPECT_EQ(record[14], c.addresseeLength);
        EXPECT_EQ(record[15], 0) << "the bubble style of a sent line";
        const std::u16string text = Text16(record);
        ASSERT_EQ(text.size(), c.units);
        // Nothing separates the addressee from the speaker, so the two length bytes are the only
        // way to tell them apart.
        const std::u16string head = platform::WideToUtf16(std::wstring(c.addressee) + c.speaker) + u"\uFF1A";
        EXPECT_EQ(text.substr(0, head.size()), head);
    }
}

TEST(ChatSendThrottle, WarnsOnceThenHoldsThePlayerOffForThreeSeconds) {
    struct Step {
        uint64_t now;
        bool allowed;
    };
    // A clock still near its start: a throttle that only compared with a last time of 0 would
    // hold back the very first line.
    const Step steps[] = {
        {200, true},    // never sent before
        {900, false},   // within a second: the warning
        {2500, false},  // warned, within three seconds of the last send: held again, and timed
        {5400, false},  // within three seconds of the held attempt at 2500
        {8401, true},   // more than three seconds later
        {9401, false},  // warned anew
        {12402, true},  // warned but past three seconds
        {13403, true},  // more than a second after the last
    };
    // One throttle runs through all the steps, so each answer depends on those before it. The
    // limits are strict: 9401 is exactly 1000 after 8401 and is refused, while 13403 is 1001 after
    // 12402 and passes.
    CChatUI::SendThrottle throttle;
    for (const Step& step : steps) EXPECT_EQ(throttle.Allow(step.now), step.allowed) << step.now;
}

TEST_F(ChatInputTest, SendsTheLineStarredAndClearsTheEdit) {
    const size_t shown = LineTexts().size();
    Say(L"\u4f60\u662f\u7b28\u86cb");  // 你是笨蛋
    const auto sent = Sent(MSG_TALK);
    ASSERT_EQ(sent.size(), 1u);
    // The two filtered characters become four stars, and the rest of the line is left as typed.
    EXPECT_EQ(Text16(sent[0]), u"Hero\uFF1A\u4f60\u662f****");
    EXPECT_EQ(sent[0][12], CHAT_LOCAL);
    EXPECT_EQ(Edit(180012)->GetText(), L"");
    EXPECT_EQ(LineTexts().size(), shown) << "sending shows nothing until the server echoes it";
}

TEST_F(ChatInputTest, EmptyLinesAndTooFastLinesSendNothing) {
    Say(L"");
    Say(L"\r\n");
    EXPECT_TRUE(Sent(MSG_TALK).empty()) << "nothing is left once the line breaks go";
    EXPECT_EQ(Edit(180012)->GetText(), L"\r\n") << "the edit keeps what the filter emptied";
    // That line counted as a send for the throttle, as the filter comes after it.
    clock.Advance(1001);

    Say(L"one");
    clock.Advance(500);
    Say(L"two");
    // Only \"one\" went out. The refused line stays in the edit, so the player need not type it
    // again.
    EXPECT_EQ(Sent(MSG_TALK).size(), 1u);
    EXPECT_EQ(Edit(180012)->GetText(), L"two");
    ASSERT_FALSE(LineTexts().empty());
    EXPECT_NE(LineTexts().back().find(TextTable::Instance()->GetMessage("Delay")), std::wstring::npos);
    // After a warning one second is no longer enough; the wait must exceed three.
    clock.Advance(3001);
    Say(L"three");
    EXPECT_EQ(Sent(MSG_TALK).size(), 2u);
}

TEST_F(ChatInputTest, ChannelEntriesChooseWhatTheLineIsSentOn) {
    struct Case {
        int32_t entry;
        uint8_t channel;
    };
    for (Case c : {Case{180027, CHAT_WORLD}, Case{180029, CHAT_CAMP}, Case{180030, CHAT_TEAM},
                   Case{180031, CHAT_GUILD}, Case{180028, CHAT_LOCAL}}) {
        // Opened by hand, so that the check after the click really sees the entry close it.
        Element(180400)->SetVisible(true);
        EXPECT_TRUE(Click(c.entry));
        EXPECT_FALSE(Element(180400)->visible) << "the list closes";
        EXPECT_EQ(Element(180018)->GetText(), Element(c.entry)->GetText()) << "the label names it";
        // Each round sends a line, and without this step the throttle would refuse every one after
        // the first.
        clock.Advance(1001);
        Say(L"x");
        ASSERT_FALSE(net.sent.empty());
        EXPECT_EQ(net.sent.back()[12], c.channel) << c.entry;
    }
    // The label's click answers false although it opens the list, unlike the entries, which answer
    // true.
    EXPECT_FALSE(Click(180018));
    EXPECT_TRUE(Element(180400)->visible) << "the label opens the list";
}

TEST_F(ChatInputTest, WhisperModeSendsToTheNameBoxAndLeavesOnAnotherChannel) {
    EXPECT_TRUE(Click(180032));
    EXPECT_TRUE(chat->IsWhisperMode());
    EXPECT_TRUE(Edit(180023)->visible && Edit(180023)->IsFocused()) << "the name box takes the focus";
    EXPECT_FALSE(Edit(180012)->visible);
    Edit(180023)->SetText(L"Ann");
    Say(L"hi");
    ASSERT_EQ(Sent(MSG_TALK).size(), 1u);
    const Bytes whisper = Sent(MSG_TALK)[0];
    // Addressee and speaker run together here; the lengths 4 and 3 checked below split them.
    EXPECT_EQ(Text16(whisper), u"AnnHero\uFF1Ahi");
    EXPECT_EQ(whisper[12], CHAT_WHISPER);
    EXPECT_EQ(whisper[13], 4);
    EXPECT_EQ(whisper[14], 3);
    EXPECT_EQ(Edit(180024)->GetText(), L"");
    EXPECT_EQ(Edit(180023)->GetText(), L"Ann") << "the name stays for the next line";

    // The local entry ends whisper mode, hides its controls and gives the focus back to the normal
    // line.
    Click(180028);
    EXPECT_FALSE(chat->IsWhisperMode());
    EXPECT_FALSE(Edit(180023)->visible || Edit(180024)->visible || Element(180021)->visible);
    EXPECT_TRUE(Edit(180012)->visible && Edit(180012)->IsFocused());
}

TEST_F(ChatInputTest, BeginWhisperFillsTheNameAndFocusesTheText) {
    // An empty name is ignored and does not switch the mode.
    chat->BeginWhisper(L"");
    EXPECT_FALSE(chat->IsWhisperMode());
    chat->BeginWhisper(std::wstring(40, L'n'));
    EXPECT_TRUE(chat->IsWhisperMode());
    // The name box takes 31 of the 40 characters.
    EXPECT_EQ(Edit(180023)->GetText(), std::wstring(31, L'n'));
    EXPECT_TRUE(Edit(180024)->IsFocused());
    EXPECT_EQ(Element(180018)->GetText(), Element(180032)->GetText());
}

TEST_F(ChatInputTest, EnterInTheWorldOpensTheLineAndSendsItTheSecondTime) {
    chat->HandleEditKey();
    EXPECT_TRUE(Edit(180012)->IsFocused());
    Edit(180012)->SetText(L"hello");
    // The same key handler now finds the line open: it sends the text and gives up the focus.
    chat->HandleEditKey();
    EXPECT_FALSE(Edit(180012)->IsFocused());
    ASSERT_EQ(Sent(MSG_TALK).size(), 1u);
    EXPECT_EQ(Text16(Sent(MSG_TALK)[0]), u"Hero\uFF1Ahello");
}

// The menu as a click on a name in the lines opens it, on another player's name or the own.
class ChatMenuTest : public ChatInputTest {
protected:
    bool Entry(const wchar_t* name, int32_t entry) {
        chat->ShowPopMenu(name, 100.0f, 100.0f);
        // Clears the earlier requests, so that a test sees only what this one entry sent.
        net.sent.clear();
        const bool answer = Click(entry);
        EXPECT_FALSE(Element(233000)->visible) << "the menu closes after " << entry;
        return answer;
    }
};

TEST_F(ChatMenuTest, TeamInviteNamesTheOtherPlayerButNeverTheOwnName) {
    EXPECT_TRUE(Entry(L"Ann", 233002));
    const auto invites = Sent(MSG_TEAM);
    ASSERT_EQ(invites.size(), 1u);
    // Eight bytes of head and two 64-byte name fields make 136, which puts the inviter at 8 and
    // the invited player at 72. The size is asserted before the names are read as C strings.
    ASSERT_EQ(invites[0].size(), 136u);
    EXPECT_EQ(I32(invites[0], 4), kHeroId);
    EXPECT_STREQ(reinterpret_cast<const char*>(invites[0].data() + 8), "Hero");
    EXPECT_STREQ(reinterpret_cast<const char*>(invites[0].data() + 72), "Ann");

    // For the own name the entry answers false and sends nothing.
    EXPECT_FALSE(Entry(L"Hero", 233002));
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(ChatMenuTest, FriendWhisperAndGuildEntriesAct) {
    EXPECT_TRUE(Entry(L"Ann", 233004));
    EXPECT_EQ(Sent(MSG_RELATION_REQUEST).size(), 1u);
    // Unlike the team invitation, this entry answers true even for the own name; only the request
    // is held back.
    EXPECT_TRUE(Entry(L"Hero", 233004));
    EXPECT_TRUE(net.sent.empty()) << "no friend request to oneself";

    EXPECT_TRUE(Entry(L"Ann", 233007));
    EXPECT_TRUE(net.sent.empty()) << "no guild invitation without a guild";
    // Having a guild object is enough for the entry to send its invitation.
    hero->consortia = std::make_unique<Consortia>();
    EXPECT_TRUE(Entry(L"Ann", 233007));
    EXPECT_EQ(Sent(MSG_CONSORTIA_INVITE).size(), 1u);

    // These entries answer true and close the menu, but send no request.
    for (int32_t inert : {233001, 233003, 233006}) {
        EXPECT_TRUE(Entry(L"Ann", inert));
        EXPECT_TRUE(net.sent.empty());
    }

    // Comes last because it leaves the chat in whisper mode, with the clicked name filled in.
    EXPECT_TRUE(Entry(L"Ann", 233005));
    EXPECT_TRUE(chat->IsWhisperMode());
    EXPECT_EQ(Edit(180023)->GetText(), L"Ann");
    EXPECT_TRUE(Edit(180024)->IsFocused());
}

}  // namespace
