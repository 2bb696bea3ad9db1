/*
 * Gives Lua scripts the player's values, automatic fighting, and game data and windows. The
 * functions reach the game through the interfaces in GetScriptGame and look the pointer up during
 * the call, since a piece may be installed late or not at all. A missing piece gives no result, or
 * a 0 where the script expects a number. PlayerAPI hands out a GameData handle that stores
 * nothing; its methods ask for the player anew each time. RegisterGameDataMethods therefore has to
 * run before a script asks for a handle.
 */
#include "ui/script_game_api.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/code_page.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "ui/script_args.h"
#include "ui/script_game.h"

namespace UI {

namespace {

using namespace script;

// The value of ScriptPlayer::state during which UseRemedy holds back.
constexpr int32_t kCasting = 7;

// The main player, or false when there is none (or nothing installed that knows it).
bool MainPlayer(ScriptPlayer& player) {
    // On false the contents of player must not be relied on.
    IScriptMainPlayer* piece = GetScriptGame().mainPlayer;
    return piece && piece->GetMainPlayer(player);
}

// ---- GameData ----

template <class Read>
int GameDataValue(lua_State* L, Read read) {
    // Shared body of the GameData methods: read picks one value from the player, which is fetched
    // afresh, so a handle kept by a script never goes stale.
    int top = lua_gettop(L);
    if (top < 1) return 0;
    // Called for its check alone: any other kind of value raises a Lua error. The pointer it
    // returns is dropped because the handle holds no data.
    luaL_checkudata(L, top, kGameDataMeta);
    // Before the main player exists every value reads 0.
    ScriptPlayer player;
    lua_pushnumber(L, MainPlayer(player) ? static_cast<lua_Number>(read(player)) : 0.0);
    return 1;
}

// A share in whole percent; a maximum of 0 (a player not yet filled in) reads 0.
int64_t Percent(int32_t value, int32_t maximum) {
    // The test guards the division. Working in double keeps the fraction, so 450 of 600 gives 0.75
    // and then 75, where an integer division would give 0.
    if (maximum == 0) return 0;
    return ToInteger(static_cast<double>(value) / maximum * 100.0);
}

// Some script names differ from the fields behind them: GetRank reads the level, GetStone bijou
// and GetClass the profession.
int GetRank(lua_State* L) {
    return GameDataValue(L, [](const ScriptPlayer& p) { return p.level; });
}
int GetMoney(lua_State* L) {
    return GameDataValue(L, [](const ScriptPlayer& p) { return p.money; });
}
int GetStone(lua_State* L) {
    return GameDataValue(L, [](const ScriptPlayer& p) { return p.bijou; });
}
// Answers a percentage, not points; GetSelfMP does the same.
int GetSelfHP(lua_State* L) {
    return GameDataValue(L, [](const ScriptPlayer& p) { return Percent(p.hp, p.maxHp); });
}
int GetSelfMP(lua_State* L) {
    return GameDataValue(L, [](const ScriptPlayer& p) { return Percent(p.mp, p.maxMp); });
}
int GetFaction(lua_State* L) {
    return GameDataValue(L, [](const ScriptPlayer& p) { return p.faction; });
}
int GetClass(lua_State* L) {
    return GameDataValue(L, [](const ScriptPlayer& p) { return p.profession; });
}

const luaL_Reg kGameDataMethods[] = {
    {"GetRank", GetRank},     {"GetMoney", GetMoney},     {"GetStone", GetStone}, {"GetSelfHP", GetSelfHP},
    {"GetSelfMP", GetSelfMP}, {"GetFaction", GetFaction}, {"GetClass", GetClass}, {nullptr, nullptr},
};

int GetGameData(lua_State* L) {
    // One byte is enough, as only the metatable matters; the byte is never read. Lua owns the
    // handle and frees it.
    lua_newuserdata(L, 1);
    luaL_getmetatable(L, kGameDataMeta);
    // Takes the metatable off the stack and leaves the handle on top as the result. If the
    // metatable was not registered yet, nil is set instead and the handle has no methods.
    lua_setmetatable(L, -2);
    return 1;
}

const luaL_Reg kPlayerAPI[] = {{"GetGameData", GetGameData}, {nullptr, nullptr}};

// ---- AutoFightAPI ----

int AutoRunSwitch(lua_State* L) {
    // ArgIndex is given the number of arguments the function takes and the place of the wanted
    // one, counted from 0.
    int on = ArgIndex(L, 1, 0);
    IScriptMainModule* module = GetScriptGame().mainModule;
    if (!IsBoolean(L, on) || !module) return 0;
    if (lua_toboolean(L, on)) {
        // The toggle also stops running and seeking, sets the anchor and clears the target.
        // SetAutoFight comes after it so that the state ends as on whatever the toggle left, even
        // when a script switches on twice.
        module->ToggleAutoFight();
        module->SetAutoFight(true);
    } else {
        module->SetAutoFight(false);
    }
    // Answers the switch value it was given, which tells the script that the call took effect; no
    // result means it did not.
    lua_pushvalue(L, on);
    return 1;
}

int IsRunAutoFight(lua_State* L) {
    IScriptMainModule* module = GetScriptGame().mainModule;
    if (!module) return 0;
    lua_pushboolean(L, module->IsAutoFight());
    return 1;
}

// Uses one potion of a kind, 1 for healing or 2 for mana. Another kind, no player, no bags or no
// potion left gives no result.
int UseRemedy(lua_State* L) {
    int top = lua_gettop(L);
    int kind = ArgIndex(L, 1, 0);
    if (!IsNumber(L, kind)) return AnswerLast(L, top);
    ScriptPlayer player;
    if (!MainPlayer(player)) return 0;
    // During a cast the bags are not searched at all, so NoteRemedy is not told of a shortage
    // either.
    if (player.state == kCasting) return AnswerLast(L, top);
    int32_t lower = 0;
    switch (IntegerAt(L, kind)) {
        case 1:
            lower = 4000;
            break;
        case 2:
            lower = 4030;
            break;
        default:
            return 0;
    }
    IScriptBags* bags = GetScriptGame().bags;
    if (!bags) return 0;
    // The upper bound is exclusive: kind 1 searches 4000 to 4029, and kind 2 searches 4030 to
    // 4059.
    int32_t slot = bags->FindItemByType(lower, lower + 30);
    // Reported before the early return, so that both outcomes reach the bags and the notice about
    // missing potions can be armed again. Slot 0 is a real slot, hence the comparison with 0 and
    // not a truth test.
    bags->NoteRemedy(IntegerAt(L, kind), slot >= 0);
    if (slot < 0) return 0;
    bags->UseRemedy(slot);
    return AnswerLast(L, top);
}

// Common body of the four switches below: passes the boolean to the window and answers it back. A
// wrong type or no window changes nothing and gives no result.
int SetAutoFightOption(lua_State* L, AutoFightOption option) {
    int on = ArgIndex(L, 1, 0);
    IScriptAutoFightWindow* window = GetScriptGame().autoFightWindow;
    if (!IsBoolean(L, on) || !window) return 0;
    window->SetOption(option, lua_toboolean(L, on) != 0);
    lua_pushvalue(L, on);
    return 1;
}

int AutoSkillSwitch(lua_State* L) { return SetAutoFightOption(L, AutoFightOption::UseSkills); }
int AutoAttackSwitch(lua_State* L) { return SetAutoFightOption(L, AutoFightOption::Attack); }
// Red stands for healing and blue for mana, as the two options show.
int RedLeaveSwitch(lua_State* L) { return SetAutoFightOption(L, AutoFightOption::LeaveWithoutHeal); }
int BlueLeaveSwitch(lua_State* L) { return SetAutoFightOption(L, AutoFightOption::LeaveWithoutMana); }

int HasSkillOnUI(lua_State* L) {
    IScriptAutoFightWindow* window = GetScriptGame().autoFightWindow;
    if (!window) return 0;
    // Asking is not free of effects: NextSkillSlot moves the round robin on, so every call
    // advances it by a step.
    lua_pushboolean(L, window->NextSkillSlot() != -1);
    return 1;
}

const luaL_Reg kAutoFightAPI[] = {
    {"AutoRunSwitch", AutoRunSwitch},
    {"IsRunAutoFight", IsRunAutoFight},
    {"UseRemedy", UseRemedy},
    {"AutoSkillSwitch", AutoSkillSwitch},
    {"AutoAttackSwitch", AutoAttackSwitch},
    {"RedLeaveSwitch", RedLeaveSwitch},
    {"BlueLeaveSwitch", BlueLeaveSwitch},
    {"HasSkillOnUI", HasSkillOnUI},
    {nullptr, nullptr},
};

// ---- GameAPI ----

int32_t TextToInteger(const char* text) {
    // Text without leading digits gives 0. Where long is wider than 32 bits the tests below do the
    // limiting, so "3000000000" gives 2147483647.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Takes file, section, key and type, all as strings, and always answers one value. A missing or
// wrong argument gives nil.
int GetIniValue(lua_State* L) {
    int args[4];
    for (int i = 0; i < 4; ++i) {
        args[i] = ArgIndex(L, 4, i);
        if (!IsString(L, args[i])) {
            lua_pushnil(L);
            return 1;
        }
    }
    std::string file = StringAt(L, args[0]);
    std::string section = StringAt(L, args[1]);
    std::string key = StringAt(L, args[2]);
    std::string type = StringAt(L, args[3]);
    std::string value;
    // Only these two data files, never a path a script makes up.
    if (file == "skill.ini" || file == "NPC.INI") {
        // The file is opened again on each call, so a script should keep values it needs often.
        // The names are compared exactly, case included; for any other name the value stays empty,
        // which reads as 0 for "int" and "float".
        sbase::CIni ini((sbase::GetLocalizationRoot() + "/Settings/Sys/" + file).c_str(), false);
        value = ini.GetString(section.c_str(), key.c_str());
    }
    // Tested before the type, since "NULL" read as an integer would give 0 and look like a real
    // value.
    if (value == "NULL") {
        lua_pushnil(L);
    } else if (type == "int") {
        lua_pushinteger(L, TextToInteger(value.c_str()));
    } else if (type == "float") {
        lua_pushnumber(L, std::atof(value.c_str()));
    } else {
        // Any type other than "int" and "float" gets the text as it stands.
        lua_pushlstring(L, value.data(), value.size());
    }
    return 1;
}

int GetSkillMagic(lua_State* L) {
    int id = ArgIndex(L, 2, 0);
    int key = ArgIndex(L, 2, 1);
    sbase::CIni* magic = GetScriptGame().magicTable;
    if (!IsNumber(L, id) || !IsString(L, key) || !magic) return 0;
    // The sections are named by the id in decimal, so id 12 is looked up in section "12".
    std::string section = std::to_string(IntegerAt(L, id));
    std::string name = StringAt(L, key);
    // Power1 holds a change relative to 1, answered as a percentage of the whole: 0.25 gives (0.25
    // + 1) * 100 = 125. Other keys are read as integers, unchanged.
    if (name == "Power1") {
        // The percentage is rounded from a single-precision value, as the tables were made.
        float percent = static_cast<float>((magic->GetFloat(section.c_str(), "Power1") + 1.0) * 100.0);
        lua_pushnumber(L, static_cast<lua_Number>(ToInteger(percent + 0.5)));
    } else {
        lua_pushinteger(L, magic->GetInt(section.c_str(), name.c_str()));
    }
    return 1;
}

// The same lookup as GetSkillMagic, in the status table and with no key treated specially.
int GetSkillStatus(lua_State* L) {
    int id = ArgIndex(L, 2, 0);
    int key = ArgIndex(L, 2, 1);
    sbase::CIni* status = GetScriptGame().statusTable;
    if (!IsNumber(L, id) || !IsString(L, key) || !status) return 0;
    std::string section = std::to_string(IntegerAt(L, id));
    lua_pushinteger(L, status->GetInt(section.c_str(), StringAt(L, key).c_str()));
    return 1;
}

int GetAltarInfo(lua_State* L) {
    int index = ArgIndex(L, 1, 0);
    IScriptGuildAltars* altars = GetScriptGame().guildAltars;
    if (!IsNumber(L, index) || !altars) return 0;
    int32_t at = IntegerAt(L, index);
    ScriptAltar altar;
    // Negative indexes are turned away here, and the upper end is left to GetAltar, which knows
    // the list.
    if (at < 0 || !altars->GetAltar(at, altar)) return 0;
    lua_pushinteger(L, altar.altarId);
    lua_pushinteger(L, altar.guildValue);
    lua_pushinteger(L, altar.playerValue);
    return 3;
}

int GetIsFirstEnterGame(lua_State* L) {
    ScriptPlayer player;
    // Answers a number, 1 or 0, and 0 without a player. Lua takes 0 as true, so a script has to
    // compare the value.
    lua_pushinteger(L, MainPlayer(player) && player.enteredGame ? 1 : 0);
    return 1;
}

int OpenTheWorldMap(lua_State*) {
    if (IScriptWorldMap* map = GetScriptGame().worldMap) {
        map->Show(true);
        map->CreateWorldMap();
    }
    return 0;
}

// Only ever shows the icon; an argument is not looked at.
int SetIconVisible(lua_State*) {
    if (IScriptQueue* queue = GetScriptGame().queue) queue->ShowIcon();
    return 0;
}

// A text field of the record: what the script gave, cut to fit and terminated; empty when
// the field is missing or not a text.
void ReadTextField(lua_State* L, int table, const char* name, char* field, size_t size) {
    // The table index must be counted from the bottom of the stack, because the pushed value would
    // shift one counted from the top. The field must be zeroed beforehand, as it is left alone
    // when the value is missing.
    lua_getfield(L, table, name);
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
        platform::CopyUtf8Field(field, size, StringAt(L, -1));
    lua_pop(L, 1);
}

// Builds an event record from a table, saves it and sends it. Without a table nothing happens.
int SetEventInfo(lua_State* L) {
    int table = lua_gettop(L);
    if (table < 1 || !lua_istable(L, table)) return 0;
    MsgEventInfo message;
    // Clears padding as well as fields, since the record is sent as raw bytes; fields the table
    // lacks then read as 0 or empty.
    std::memset(&message, 0, sizeof message);
    message.header = MessageHeader{static_cast<uint16_t>(sizeof message), kMsgEventInfo};
    EventInfo& info = message.info;
    lua_getfield(L, table, "Flags");
    // Kept in one byte, so only 0 to 255 come through unchanged.
    if (lua_type(L, -1) == LUA_TNUMBER) info.Flags = static_cast<uint8_t>(ToInteger(lua_tonumber(L, -1)));
    lua_pop(L, 1);
    lua_getfield(L, table, "IsDay");
    if (lua_isboolean(L, -1)) info.IsDay = lua_toboolean(L, -1) ? 1 : 0;
    lua_pop(L, 1);
    // sizeof gives the room in each field only while these members are arrays.
    ReadTextField(L, table, "Time", info.Time, sizeof info.Time);
    ReadTextField(L, table, "Name", info.Name, sizeof info.Name);
    ReadTextField(L, table, "Link", info.Link, sizeof info.Link);
    ReadTextField(L, table, "Content", info.Content, sizeof info.Content);

    ScriptGame& game = GetScriptGame();
    // Saved before sending, so the notice has the record even when the request is not accepted.
    if (game.notice) game.notice->SaveEventInfo(info);
    bool accepted = game.requests && game.requests->Send(&message, static_cast<int32_t>(sizeof message));
    // Success is told only for a request that actually went out.
    if (accepted && (info.Flags == 2 || info.Flags == 3))
        platform::GetMessageBoxService().Show("sys", "Send Succeed!", platform::MB_OK);
    return 0;
}

// A field as far as its first zero, never past its end.
template <size_t N>
void PushField(lua_State* L, const char (&field)[N]) {
    lua_pushlstring(L, field, strnlen(field, N));
}

// Answers six values in a fixed order. IsDay comes out as 1 or 0, but SetEventInfo accepts only a
// boolean for it, so a script must convert it before passing it back.
int GetEventInfo(lua_State* L) {
    IScriptNotice* notice = GetScriptGame().notice;
    if (!notice) return 0;
    const EventInfo& info = notice->GetEventInfo();
    lua_pushinteger(L, info.Flags);
    lua_pushinteger(L, info.IsDay != 0 ? 1 : 0);
    PushField(L, info.Time);
    PushField(L, info.Name);
    PushField(L, info.Link);
    PushField(L, info.Content);
    return 6;
}

int LoadGMEventInfo(lua_State*) {
    if (IScriptNotice* notice = GetScriptGame().notice) notice->LoadEventInfo();
    return 0;
}

const luaL_Reg kGameAPI[] = {
    {"GetIniValue", GetIniValue},
    {"GetSkillMagic", GetSkillMagic},
    {"GetSkillStatus", GetSkillStatus},
    {"GetAltarInfo", GetAltarInfo},
    {"GetIsFirstEnterGame", GetIsFirstEnterGame},
    {"OpenTheWorldMap", OpenTheWorldMap},
    {"SetIconVisible", SetIconVisible},
    {"SetEventInfo", SetEventInfo},
    {"GetEventInfo", GetEventInfo},
    {"LoadGMEventInfo", LoadGMEventInfo},
    {nullptr, nullptr},
};

// luaL_register leaves the table on the stack, and the pop restores the height for the caller.
void RegisterTable(lua_State* L, const char* name, const luaL_Reg* functions) {
    luaL_register(L, name, functions);
    lua_pop(L, 1);
}

}  // namespace

// The name must be the one that GetGameData and GameDataValue use, or the handles would have no
// methods and fail the check.
void RegisterGameDataMethods(lua_State* L) { RegisterMetatable(L, kGameDataMeta, kGameDataMethods); }
void RegisterPlayerAPI(lua_State* L) { RegisterTable(L, "PlayerAPI", kPlayerAPI); }
void RegisterAutoFightAPI(lua_State* L) { RegisterTable(L, "AutoFightAPI", kAutoFightAPI); }
void RegisterGameAPI(lua_State* L) { RegisterTable(L, "GameAPI", kGameAPI); }

}  // namespace UI
