/*
 * Gives Lua scripts two global tables, `NPCFUN` and `LivingSkill`. Each working function checks
 * its argument types first and returns quietly when they do not fit, then either sends a request
 * or passes a value to the CNpcFun window, if one is found. The script functions keep no state
 * here: flags and items end up in that window.
 */
#include <cmath>
#include <cstdint>

#include "data/item_data.h"
#include "data/item_manager.h"
#include "protocol/npc_fun_request.h"
#include "protocol/request.h"
#include "windows/npc_quest/npc_fun.h"

namespace {

// A script number as a request field: whole, and inside 32 bits; else none.
bool ScriptInteger(lua_State* L, int index, int32_t* value) {
    // Strings that look like numbers are refused too, which lua_isnumber would have let through.
    if (lua_type(L, index) != LUA_TNUMBER) return false;
    // The fraction is cut towards zero, so 3.9 gives 3 and -3.9 gives -3.
    const double number = std::trunc(lua_tonumber(L, index));
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused before the cast.
    if (!(number >= INT32_MIN && number <= INT32_MAX)) return false;
    *value = static_cast<int32_t>(number);
    return true;
}

// The table's field as a number; absent or of another type, the default.
int32_t FieldInteger(lua_State* L, const char* name, int32_t fallback) {
    // Pushes one value, found or nil, so the pop below is needed on both outcomes to keep the
    // stack level.
    lua_getfield(L, 1, name);
    int32_t value = fallback;
    if (!ScriptInteger(L, -1, &value)) value = fallback;
    lua_pop(L, 1);
    return value;
}

int NpcFunSendMsg(lua_State* L) {
    int32_t functionId = 0;
    int32_t second = 0;
    int32_t third = 0;
    // All three must be valid numbers although only the first is sent; one bad argument stops the
    // request.
    if (!ScriptInteger(L, 1, &functionId) || !ScriptInteger(L, 2, &second) || !ScriptInteger(L, 3, &third))
        return 0;
    // The request has no place for the second and third numbers; the server reads the function.
    MsgNpcFun request = MakeNpcFunRequest();
    request.functionId = functionId;
    SendRequest(request);
    return 0;
}

int NpcFunSetItemData(lua_State* L) {
    if (!lua_istable(L, 1)) return 0;
    ItemData data;
    data.itemId = FieldInteger(L, "Base", -1);
    data.level = static_cast<int8_t>(FieldInteger(L, "BaseLv", 0));
    data.appendLevel = static_cast<int8_t>(FieldInteger(L, "AppendLV", 0));
    data.count = static_cast<int8_t>(FieldInteger(L, "Overlap", 0));
    data.bind = static_cast<uint8_t>(FieldInteger(L, "Binding", 0));
    const char* appends[5] = {"Append1", "Append2", "Append3", "Append4", "Append5"};
    for (int i = 0; i < 5; ++i) data.appendIds[i] = FieldInteger(L, appends[i], -1);
    ItemRecord record{};
    ItemManager::Instance()->CreateItem(&data, &record);
    // Without a window the finished record is simply dropped.
    if (CNpcFun* window = CNpcFun::Find()) window->AddScriptItem(record);
    return 0;
}

// The three flags take a boolean; anything else leaves the flag alone.
template <void (CNpcFun::*Set)(bool)>
int NpcFunFlag(lua_State* L) {
    CNpcFun* window = CNpcFun::Find();
    if (window && lua_type(L, 1) == LUA_TBOOLEAN) (window->*Set)(lua_toboolean(L, 1) != 0);
    return 0;
}

// Returns no values, so a script can call these names without an error and reads nil from them.
int ScriptNothing(lua_State*) { return 0; }

const luaL_Reg kNpcFunFunctions[] = {
    {"NpcFun_SendMsg", NpcFunSendMsg},
    {"SetItemData", NpcFunSetItemData},
    {"HaveMessageBox", NpcFunFlag<&CNpcFun::SetHaveMessageBox>},
    {"EndMessage", NpcFunFlag<&CNpcFun::SetEndMessage>},
    {"NeedMessage", NpcFunFlag<&CNpcFun::SetNeedMessage>},
    {"GetStructData", ScriptNothing},
    {"GetArrayStructData", ScriptNothing},
    {nullptr, nullptr},
};

const luaL_Reg kLivingSkillFunctions[] = {
    {"ListMySkill", ScriptNothing},
    {nullptr, nullptr},
};

}  // namespace

void RegisterNpcFunLua(lua_State* L) {
    luaL_register(L, "NPCFUN", kNpcFunFunctions);
    // luaL_register leaves the library table on the stack; popping it leaves the caller's stack as
    // it was.
    lua_pop(L, 1);
    luaL_register(L, "LivingSkill", kLivingSkillFunctions);
    lua_pop(L, 1);
}
