// The chat's slash commands and the chat log they open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "state/main_module_state.h"
#include "ui/gui_edit.h"
#include "windows/chat_input_fixture.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

namespace fs = std::filesystem;

// The log holds text in the ANSI code page, not in wide characters, so the expected pieces are
// converted the same way.
std::string Gbk(const wchar_t* text) { return platform::WideToAnsiText(text); }
// Measures 1 + 15 + 12 + 15 + 1 = 44 bytes, as the six characters take two bytes each in GBK. The
// log test skips exactly that many to reach the entry.
std::string StartBanner() {
    return "\n" + std::string(15, '=') + Gbk(L"开始记录聊天") + std::string(15, '=') + "\n";
}
// Measures 2 + 15 + 12 + 15 + 2 = 46 bytes, the amount the log test leaves off at the end.
std::string EndBanner() {
    return "\n\n" + std::string(15, '=') + Gbk(L"本次记录结束") + std::string(15, '=') + "\n\n";
}

TEST(ChatLogText, ThePlayersNameMakesOneFolderInsideTheLogFolder) {
    struct Case {
        std::string name;
        std::string folder;
    };
    // Separators and control characters are dropped and leading dots are stripped, while a dot
    // inside the name stays. So \"../x\" comes down to \"x\", and \"..\" leaves nothing. The last
    // case goes in as GBK and comes out as UTF-8.
    const Case cases[] = {
        {"Hero", "Hero"},
        {"../x", "x"},
        {"a/b", "ab"},
        {"a\\b", "ab"},
        {"..", ""},
        {".hidden.name", "hidden.name"},
        {"tab\there\x7f", "tabhere"},
        {Gbk(L"勇者"), "\xE5\x8B\x87\xE8\x80\x85"},
    };
    for (const Case& c : cases) EXPECT_EQ(CChatUI::ChatLogFolderName(c.name), c.folder) << c.name;
}

TEST_F(ChatInputTest, ChatlogOnAndOffWriteTheBannersAndTheLinesBetween) {
    // 2009-02-05 09:03:07 in the local time of a test run on UTC.
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed TZ, without which the local time in the entry would
    // depend on the machine.
    tzset();
    // The clock counts milliseconds; the 64-bit type keeps the product from overflowing an int.
    clock.Set(uint64_t{1233824587} * 1000);
    const size_t shown = LineTexts().size();
    EXPECT_TRUE(chat->HandleCommand(L"/chatlog on"));
    ASSERT_NE(chat->chatLogFile, nullptr);
    EXPECT_EQ(chat->chatLogOn, 1);
    ASSERT_EQ(LineTexts().size(), shown + 1);
    EXPECT_NE(LineTexts().back().find(L"开始记录聊天"), std::wstring::npos);

    chat->AddMessage(L"Ann\uFF1Ahi", 300, 3, 0, CHAT_LOCAL, 0);
    EXPECT_FALSE(chat->HandleCommand(L"/chatlog on")) << "open already: it goes out as chat";
    EXPECT_TRUE(chat->HandleCommand(L"/chatlog off"));
    EXPECT_EQ(chat->chatLogFile, nullptr);
    EXPECT_EQ(chat->chatLogOn, 0);
    EXPECT_NE(LineTexts().back().find(L"本次记录结束"), std::wstring::npos);
    EXPECT_FALSE(chat->HandleCommand(L"/chatlog off")) << "closed already";

    // The file is read after the log was closed. The last shown line is the notice that the log
    // ended, so the entry compared below is the line before it, under a time written without
    // leading zeros.
    const std::string log = dir.Read("ChatLog/Hero/Histroy.log");
    ASSERT_TRUE(log.starts_with(StartBanner()));
    ASSERT_TRUE(log.ends_with(EndBanner()));
    // The entry is the whole line as shown, after its time; the lines about the log are not in it.
    EXPECT_EQ(log.substr(44, log.size() - 44 - 46),
              "\n( 2009-2-5 9:3:7 )\n" + Gbk((chat->GetLines().end()[-2].text).c_str()));

    // Text after the command is ignored, since only the start of the line is compared.
    EXPECT_TRUE(chat->HandleCommand(L"/chatlog on and more"));
    chat->CloseLogAtGameEnd();
    EXPECT_TRUE(dir.Read("ChatLog/Hero/Histroy.log").starts_with(log + StartBanner()))
        << "the log is appended to";
}

TEST_F(ChatInputTest, ALogThatCannotBeOpenedStaysOff) {
    // A plain file under the folder's name keeps the folder from being made. The command still
    // counts as handled, so it is not sent as chat.
    dir.Write("ChatLog", "a file where the folder should be");
    const size_t shown = LineTexts().size();
    EXPECT_TRUE(chat->HandleCommand(L"/chatlog on"));
    EXPECT_EQ(chat->chatLogFile, nullptr);
    EXPECT_EQ(chat->chatLogOn, 0);
    EXPECT_EQ(LineTexts().size(), shown) << "no line claims the log started";
}

TEST_F(ChatInputTest, ServerGivenNamesStayInsideTheLogFolder) {
    for (const char* name : {"../x", "a/b"}) {
        hero->SetName(name);
        // The log is opened and closed for each name, so that every name gets a file of its own.
        ASSERT_TRUE(chat->HandleCommand(L"/chatlog on"));
        ASSERT_TRUE(chat->HandleCommand(L"/chatlog off"));
    }
    EXPECT_TRUE(fs::exists(dir.path() / "ChatLog/x/Histroy.log"));
    EXPECT_TRUE(fs::exists(dir.path() / "ChatLog/ab/Histroy.log"));
    // Where \"../x\" would lead if it were used as a path from the log folder; the next check
    // covers the subfolder that \"a/b\" would make.
    EXPECT_FALSE(fs::exists(dir.path() / "x"));
    EXPECT_FALSE(fs::exists(dir.path() / "ChatLog/a"));
}

TEST_F(ChatInputTest, CommandsAreKnownByTheirStartAndOthersGoOutAsChat) {
    const uint8_t debugWalk = g_bDebugWalk;
    const bool freeCamera = g_bFreeCamera;
    struct Case {
        const wchar_t* text;
        bool command;
    };
    const Case cases[] = {
        {L"/chatlogon", false}, {L"/chatlog", false},   {L"/wave", false},
        {L"chatlog on", false}, {L"/debug_move", true}, {L"/freecamera now", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chat->HandleCommand(c.text), c.command) << platform::WideToAnsiText(c.text);
    // The table ran each of the two commands once, so both switches are flipped; running them
    // again below must bring the old values back.
    EXPECT_NE(g_bDebugWalk, debugWalk);
    EXPECT_NE(g_bFreeCamera, freeCamera);
    EXPECT_TRUE(chat->HandleCommand(L"/debug_move"));
    EXPECT_TRUE(chat->HandleCommand(L"/freecamera"));
    EXPECT_EQ(g_bDebugWalk, debugWalk);
    EXPECT_EQ(g_bFreeCamera, freeCamera);

    // A command in the edit line is carried out and leaves it; an unknown one is said.
    Say(L"/debug_move");
    EXPECT_TRUE(Sent(MSG_TALK).empty());
    EXPECT_EQ(Edit(180012)->GetText(), L"");
    EXPECT_NE(g_bDebugWalk, debugWalk);
    // The switch is a global that outlives the fixture, so it is put back by hand.
    g_bDebugWalk = debugWalk;
    // The clock has not moved since the command, so this line going out also shows that a command
    // takes no turn in the send throttle.
    Say(L"/wave");
    EXPECT_EQ(Sent(MSG_TALK).size(), 1u);
}

TEST_F(ChatInputTest, OnlyTheShownLineIsReadForCommandsAndTheLogCommandIsNotSaidTwice) {
    const uint8_t debugWalk = g_bDebugWalk;
    // A command typed in whisper mode, then the normal line: the hidden line holds nothing that
    // could stop it.
    chat->BeginWhisper(L"Ann");
    Say(L"/debug_move");
    EXPECT_EQ(Edit(180024)->GetText(), L"");
    // Choosing the local channel leaves whisper mode, so the whisper line is hidden when the
    // command is put into it.
    Click(180028);
    Edit(180024)->SetText(L"/debug_move");
    Say(L"hello");
    ASSERT_EQ(Sent(MSG_TALK).size(), 1u) << "a command left in the hidden line stops nothing";
    // The command flips the switch, so a second run would have restored the old value and failed
    // here.
    EXPECT_NE(g_bDebugWalk, debugWalk) << "only the whisper line's own send ran the command";
    g_bDebugWalk = debugWalk;

    Say(L"/chatlog on");
    ASSERT_NE(chat->chatLogFile, nullptr);
    // Moves past the one-second limit, so that the throttle cannot be the reason why nothing more
    // is sent.
    clock.Advance(1001);
    // Sends whatever the edit still holds. Had the command stayed there, it would now go out as
    // chat, because the log is already open.
    Say(Edit(180012)->GetText());
    EXPECT_EQ(Sent(MSG_TALK).size(), 1u) << "the log command is not said once the log is open";
}

}  // namespace
