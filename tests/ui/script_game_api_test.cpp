/*
 * Runs Lua snippets through Eval and Do, then checks the text they answer and what they leave in
 * the recording members of ScriptFixture. Eval gives the returned values joined by commas, with
 * strings in single quotes, an empty text for no value and the message for an error. Do runs
 * statements and answers an empty text when they succeed. A test sets the game state the API will
 * see, runs its cases, and compares game.calls, game.sent, game.saved or the message boxes. State
 * carries over from case to case, so the order within a table can matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "script_fixture.h"
#include "support/temp_dir.h"

namespace uitest {
namespace {

// One expression list and the text Eval must give for it. Several results share one string:
// GetAltarInfo(1) returns three values and is written "6,20,3".
struct Case {
    const char* expression;
    const char* expected;
};

class GameScriptTest : public testing::Test, public ScriptFixture {
protected:
    // Walks the half-open range [begin, end) in order, so tables of different lengths can share
    // it. EXPECT_EQ goes on after a mismatch, and the streamed expression tells which row failed.
    void Check(const Case* begin, const Case* end) {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(Eval(c->expression), c->expected) << c->expression;
    }
};

// The data root of a temporary tree holding the skill, NPC, magic and status tables.
class GameTablesTest : public GameScriptTest {
protected:
    // The old root is saved in the initializer, before the body replaces it. The new root is
    // relative, so it finds these files only while the folder of dir_ is the working folder.
    GameTablesTest() : previousRoot_(sbase::GetLocalizationRoot()) {
        dir_.Write("Localization/zh_cn/Settings/Sys/skill.ini", "[101]\nName=Fire\nRange=2.5\nCount=7\n");
        dir_.Write("Localization/zh_cn/Settings/Sys/NPC.INI", "[3]\nShop=12\n");
        dir_.Write("Localization/zh_cn/Settings/Sys/magic.ini", "[7]\nPower1=0.15\nLevel=3\n");
        dir_.Write("Localization/zh_cn/Settings/Sys/Status.ini", "[40]\nTime=90\n");
        // A decoy one level above the tables: an answer of 99 would mean that GetIniValue had read
        // the file outside Settings/Sys.
        dir_.Write("Localization/zh_cn/skill.ini", "[101]\nCount=99\n");
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        magic_ = std::make_unique<sbase::CIni>("./Localization/zh_cn/Settings/Sys/magic.ini", false);
        status_ = std::make_unique<sbase::CIni>("./Localization/zh_cn/Settings/Sys/Status.ini", false);
        // The game holds plain pointers, while magic_ and status_ keep ownership. Script calls
        // that look up a skill may therefore run only while this fixture is alive.
        UI::GetScriptGame().magicTable = magic_.get();
        UI::GetScriptGame().statusTable = status_.get();
    }
    // The root is global to the process, so it has to be put back or later tests would look in a
    // folder that belonged to this one.
    ~GameTablesTest() override { sbase::SetLocalizationRoot(previousRoot_); }

private:
    testsupport::ScopedTempDir dir_;
    std::string previousRoot_;
    std::unique_ptr<sbase::CIni> magic_;
    std::unique_ptr<sbase::CIni> status_;
};

TEST_F(GameTablesTest, IniValuesAndSkillTables) {
    // The last argument of GetIniValue picks the type of the answer: 'int' gives 7, an unknown
    // word such as 'other' gives the string '7', and a non-string gives nil. File names are
    // matched with their case. GetSkillMagic turns Power1=0.15 into 115, which is 100 + 0.15 *
    // 100, but hands back Level as the plain 3. The key '7.9' is cut to section 7, a missing
    // section gives 0, and a missing argument gives no value.
    const Case cases[] = {
        {"GameAPI.GetIniValue('skill.ini', '101', 'Count', 'int')", "7"},
        {"GameAPI.GetIniValue('skill.ini', 101, 'Range', 'float')", "2.5"},
        {"GameAPI.GetIniValue('skill.ini', '101', 'Name', 'char')", "'Fire'"},
        {"GameAPI.GetIniValue('skill.ini', '101', 'Count', 'other')", "'7'"},
        {"GameAPI.GetIniValue('NPC.INI', '3', 'Shop', 'int')", "12"},
        {"GameAPI.GetIniValue('skill.ini', '101', 'Missing', 'int')", "nil"},
        {"GameAPI.GetIniValue('skill.ini', '101', 'Count', true)", "nil"},
        // Any other name reads no file at all, a path included.
        {"GameAPI.GetIniValue('other.ini', '101', 'Count', 'int')", "0"},
        {"GameAPI.GetIniValue('../skill.ini', '101', 'Count', 'int')", "0"},
        {"GameAPI.GetIniValue('Skill.ini', '101', 'Count', 'char')", "''"},
        {"GameAPI.GetSkillMagic(7, 'Power1')", "115"},
        {"GameAPI.GetSkillMagic('7.9', 'Level')", "3"},
        {"GameAPI.GetSkillMagic(8, 'Level')", "0"},
        {"GameAPI.GetSkillMagic(7)", ""},
        {"GameAPI.GetSkillStatus(40, 'Time')", "90"},
    };
    Check(std::begin(cases), std::end(cases));
    // Without a table the call returns no value, which differs from the 0 given above for a
    // section the table lacks.
    UI::GetScriptGame().magicTable = nullptr;
    EXPECT_EQ(Eval("GameAPI.GetSkillMagic(7, 'Level')"), "");
}

// Copies the record out from behind the four header bytes. The message must hold at least 4 +
// sizeof(EventInfo) bytes, as nothing here checks its length. Copying avoids reading the struct
// through a byte pointer that may not be aligned for it.
UI::EventInfo Record(const std::vector<uint8_t>& message) {
    UI::EventInfo info;
    std::memcpy(&info, message.data() + 4, sizeof info);
    return info;
}

TEST_F(GameScriptTest, SetEventInfoSendsTheWholeRecordAndTellsSuccessOnlyWhenSent) {
    // Longer than the Content field, so that the cut at the end of the record is exercised.
    std::string longContent(2000, 'c');
    ASSERT_EQ(Do("GameAPI.SetEventInfo({Flags = 259, IsDay = true, Time = '12:00', Name = '活动', "
                 "Link = 'http://a', Content = string.rep('c', 2000)})"),
              "");
    ASSERT_EQ(game.sent.size(), 1u);
    const std::vector<uint8_t>& message = game.sent[0];
    // Four header bytes and a record of 1890: Flags 1, IsDay 1, Time 32, Name 128, Link 128 and
    // Content 1600. The offsets checked below are the running sums of these sizes plus 4, for
    // example 6 + 32 = 38 for Name.
    ASSERT_EQ(message.size(), 1894u);
    // Both header numbers are stored low byte first. The length 1894 is 102 + 7 * 256, and it
    // counts the header itself.
    EXPECT_EQ(message[0] | message[1] << 8, 1894);
    EXPECT_EQ(message[2] | message[3] << 8, 10167);
    EXPECT_EQ(message[4], 3);  // 259's low byte
    EXPECT_EQ(message[5], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(&message[6]), "12:00");
    EXPECT_STREQ(reinterpret_cast<const char*>(&message[38]), "活动");
    EXPECT_STREQ(reinterpret_cast<const char*>(&message[166]), "http://a");
    // Of the 2000 characters 1599 fit, since the last byte of the field, at 294 + 1599 = 1893,
    // stays zero as the terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&message[294])), longContent.substr(0, 1599));
    EXPECT_EQ(message[1893], 0);
    ASSERT_EQ(game.saved.size(), 1u);
    // The record that is saved must equal the one that is sent, byte for byte.
    EXPECT_EQ(std::memcmp(&game.saved[0], &message[4], sizeof(UI::EventInfo)), 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "sys");
    EXPECT_EQ(boxes.boxes[0].text, "Send Succeed!");

    // Missing fields are 0 or empty, never what an earlier record held; Flags 1 tells nothing.
    ASSERT_EQ(Do("GameAPI.SetEventInfo({Flags = 1, Name = 5})"), "");
    // Name was given as the number 5 and arrives as the text "5", so numbers are accepted for text
    // fields.
    UI::EventInfo second = Record(game.sent.back());
    EXPECT_EQ(second.Flags, 1);
    EXPECT_EQ(second.IsDay, 0);
    EXPECT_STREQ(second.Time, "");
    EXPECT_STREQ(second.Name, "5");
    EXPECT_STREQ(second.Content, "");
    EXPECT_EQ(boxes.boxes.size(), 1u);

    // A refused request is not reported as sent.
    game.acceptSends = false;
    ASSERT_EQ(Do("GameAPI.SetEventInfo({Flags = 2})"), "");
    // The fixture records a refused request too, so this counts attempts. The box count stays at
    // 1, from the first call.
    EXPECT_EQ(game.sent.size(), 3u);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    // An argument that is not a table stops the call before a request is built, so the number of
    // attempts does not grow.
    ASSERT_EQ(Do("GameAPI.SetEventInfo('no table')"), "");
    EXPECT_EQ(game.sent.size(), 3u);
}

TEST_F(GameScriptTest, GetEventInfoReadsFieldsWithinTheirBounds) {
    game.current.Flags = 2;
    game.current.IsDay = 7;
    // Time is filled to its last byte. A reader that looked for a terminator would run on into
    // Name, so the expected text has exactly the 32 characters of the field.
    std::memset(game.current.Time, 't', sizeof game.current.Time);  // no terminating zero
    std::strcpy(game.current.Name, "名");
    // The values come in the order Flags, IsDay, Time, Name, Link, Content. IsDay is reduced to 0
    // or 1, which is why 7 reads as 1.
    EXPECT_EQ(Eval("GameAPI.GetEventInfo()"), "2,1,'" + std::string(32, 't') + "','名','',''");
}

TEST_F(GameScriptTest, GameQueriesAndWindows) {
    game.player.level = 30;
    game.player.money = -5;
    game.player.bijou = 9;
    game.player.hp = 50;
    game.player.maxHp = 200;
    game.player.mp = 1;
    game.player.maxMp = 3;
    game.player.faction = 2;
    game.player.profession = 4;
    game.player.enteredGame = true;
    game.altars = {{5, 10, 0}, {6, 20, 3}};
    // HP and MP are whole percentages, cut and not rounded up: 50 of 200 is 25, and 1 of 3 is 33.
    // Altar indexes start at 0, so 1 names the second altar, while -1 and 2 lie outside the two
    // entries and return no value.
    const Case cases[] = {
        {"PlayerAPI.GetGameData('x'):GetRank()", "30"},
        {"PlayerAPI.GetGameData():GetMoney(), PlayerAPI.GetGameData():GetStone()", "-5,9"},
        {"PlayerAPI.GetGameData():GetSelfHP(), PlayerAPI.GetGameData():GetSelfMP()", "25,33"},
        {"PlayerAPI.GetGameData():GetFaction(), PlayerAPI.GetGameData():GetClass()", "2,4"},
        {"PlayerAPI.GetGameData().GetRank(UIAPI.GetEvent())", "GameData"},
        {"GameAPI.GetAltarInfo(1)", "6,20,3"},
        {"GameAPI.GetAltarInfo(-1)", ""},
        {"GameAPI.GetAltarInfo(2)", ""},
        {"GameAPI.GetIsFirstEnterGame()", "1"},
    };
    for (const Case& c : cases) {
        std::string answer = Eval(c.expression);
        // "GameData" is a marker and not an answer. That row calls GetRank with an event handle as
        // self, and the error must name the expected type. The rest of the message is left open.
        if (std::string(c.expected) == "GameData")
            EXPECT_NE(answer.find("GameData expected"), std::string::npos) << answer;
        else
            EXPECT_EQ(answer, c.expected) << c.expression;
    }
    // A handle reads the player as it is when asked; a maximum of 0 reads 0.
    ASSERT_EQ(Do("data = PlayerAPI.GetGameData()"), "");
    game.player.maxHp = 0;
    EXPECT_EQ(Eval("data:GetSelfHP()"), "0");
    // The handle made earlier outlives the player. Its methods then answer 0 and raise no error,
    // so scripts may keep it in a global.
    game.hasPlayer = false;
    EXPECT_EQ(Eval("data:GetRank(), data:GetSelfMP(), GameAPI.GetIsFirstEnterGame()"), "0,0,0");

    ASSERT_EQ(Do("GameAPI.OpenTheWorldMap() GameAPI.SetIconVisible() GameAPI.LoadGMEventInfo()"), "");
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{"Map Show", "CreateWorldMap", "ShowIcon", "LoadEventInfo"}));
}

TEST_F(GameScriptTest, AutoFight) {
    // The positions are the slots to be used. Remedy 1 searches 4000 to 4030, skips 3999 and finds
    // 4001 in slot 3; remedy 2 searches 4030 to 4060 and finds 4035 in slot 1.
    game.itemTypes = {100, 4035, 3999, 4001};
    const Case cases[] = {
        {"AutoFightAPI.AutoRunSwitch(true)", "true"},
        {"AutoFightAPI.IsRunAutoFight()", "true"},
        {"AutoFightAPI.AutoRunSwitch(1)", ""},
        {"AutoFightAPI.UseRemedy(1)", "1"},
        {"AutoFightAPI.UseRemedy('2')", "'2'"},
        {"AutoFightAPI.UseRemedy(3)", ""},
        {"AutoFightAPI.UseRemedy('x')", "'x'"},
        {"AutoFightAPI.AutoSkillSwitch(true), AutoFightAPI.BlueLeaveSwitch(true)", "true,true"},
        {"AutoFightAPI.AutoAttackSwitch('yes')", ""},
        {"AutoFightAPI.HasSkillOnUI()", "false"},
    };
    Check(std::begin(cases), std::end(cases));
    // Rejected arguments leave no trace: AutoRunSwitch(1), UseRemedy(3) and UseRemedy('x') add no
    // entry, although the last one hands its argument back.
    EXPECT_EQ(game.calls,
              (std::vector<std::string>{"ToggleAutoFight", "Find 4000 4030", "Note 1 found", "Use 3",
                                        "Find 4030 4060", "Note 2 found", "Use 1", "NextSkillSlot"}));
    // AutoSkillSwitch and BlueLeaveSwitch set these two flags between them.
    // AutoAttackSwitch('yes') must not set one, because its argument is not a boolean.
    EXPECT_TRUE(game.options[0] && game.options[3]);
    EXPECT_FALSE(game.options[1] || game.options[2]);

    // Switching off touches nothing but the flag; no healing potion, or casting, uses nothing.
    game.calls.clear();
    game.itemTypes = {4035};
    game.usableSlot = 2;
    const Case later[] = {
        {"AutoFightAPI.AutoRunSwitch(false)", "false"},
        {"AutoFightAPI.IsRunAutoFight()", "false"},
        {"AutoFightAPI.UseRemedy(1)", ""},
        {"AutoFightAPI.HasSkillOnUI()", "true"},
    };
    Check(std::begin(later), std::end(later));
    // Slot 0 holds a 4035, which remedy 2 would find. In this state the call still returns its
    // argument, but the log shows no second Find, so the state is tested before the search.
    game.player.state = 7;
    EXPECT_EQ(Eval("AutoFightAPI.UseRemedy(2)"), "2");
    EXPECT_EQ(game.calls, (std::vector<std::string>{"Find 4000 4030", "Note 1 none", "NextSkillSlot"}));
}

TEST_F(GameScriptTest, MissingPiecesActAsWithoutMainPlayer) {
    // A default-made ScriptGame drops whatever the fixture had connected. Player queries must then
    // fall back to 0 and the other calls to no value, without an error.
    UI::GetScriptGame() = UI::ScriptGame{};
    const Case cases[] = {
        {"PlayerAPI.GetGameData():GetRank()", "0"},
        {"GameAPI.GetIsFirstEnterGame()", "0"},
        {"GameAPI.GetAltarInfo(0)", ""},
        {"GameAPI.GetEventInfo()", ""},
        {"GameAPI.SetEventInfo({Flags = 3})", ""},
        {"(function() GameAPI.OpenTheWorldMap() GameAPI.SetIconVisible() GameAPI.LoadGMEventInfo() end)()",
         ""},
        {"AutoFightAPI.AutoRunSwitch(true)", ""},
        {"AutoFightAPI.IsRunAutoFight()", ""},
        {"AutoFightAPI.UseRemedy(1)", ""},
        {"AutoFightAPI.AutoSkillSwitch(true)", ""},
        {"AutoFightAPI.HasSkillOnUI()", ""},
        {"UIAPI.Helper(false, 'tip', UIAPI.GetElement('x'))", ""},
    };
    Check(std::begin(cases), std::end(cases));
    // The fixture's recorders are no longer connected, so an entry here would mean that a call
    // reached the game by some other way than ScriptGame.
    EXPECT_TRUE(game.calls.empty());
    EXPECT_TRUE(game.sent.empty());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(GameScriptTest, ChatMacrosTurnTheStartOfALineIntoAChunk) {
    ASSERT_EQ(Do("seen = {} function Foo(x) seen[#seen + 1] = 'Foo' .. tostring(x) end "
                 "function Bar(x) seen[#seen + 1] = 'Bar' .. tostring(x) end "
                 "UIAPI.ChatMacro('/m', 'Foo(') UIAPI.ChatMacro(1, true)"),
              "");
    // The key "/m" is two characters long and is replaced by "Foo(", so the chunk that runs is
    // "Foo(1)".
    ASSERT_EQ(Do("UIAPI.RunScript('/m1)')"), "");
    EXPECT_EQ(Eval("seen[1]"), "'Foo1'");
    // The key found later in the line still replaces its start: "x " becomes "Foo(".
    size_t errorsBefore = errors.size();
    ASSERT_EQ(Do("UIAPI.RunScript('x /m')"), "");
    ASSERT_EQ(errors.size(), errorsBefore + 1);
    EXPECT_NE(errors.back().find("Foo(/m"), std::string::npos) << errors.back();
    // Both keys occur: one chunk each, the smaller key first; a chunk may set macros meanwhile.
    ASSERT_EQ(Do("UIAPI.ChatMacro('/b', 'Bar(') UIAPI.ChatMacro('/c', 'UIAPI.ChatMacro(\"/d\", \"x\") --')"),
              "");
    // The line becomes "Bar(2) --/m /c" for "/b" and "Foo(2) --/m /c" for "/m". The "--" in the
    // line hides its tail from Lua, and the one that ends the "/c" macro hides the "2)" left
    // behind it. Without them the chunks would not compile.
    ASSERT_EQ(Do("seen = {} UIAPI.RunScript('/b2) --/m /c')"), "");
    EXPECT_EQ(Eval("seen[1], seen[2], #seen"), "'Bar2','Foo2',2");
    // The macro set by the "/c" chunk took effect: its line "x" runs and fails.
    errorsBefore = errors.size();
    ASSERT_EQ(Do("UIAPI.RunScript('/d')"), "");
    EXPECT_EQ(errors.size(), errorsBefore + 1);
    // A line without a key and an argument that is not a string both run nothing, so the freshly
    // emptied table stays empty.
    ASSERT_EQ(Do("seen = {} UIAPI.RunScript('nothing here') UIAPI.RunScript(false)"), "");
    EXPECT_EQ(Eval("#seen"), "0");
}

}  // namespace
}  // namespace uitest
