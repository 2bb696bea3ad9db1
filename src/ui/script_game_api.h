#pragma once
#include <lua.hpp>

namespace UI {

// The metatable "GameData" and the tables "PlayerAPI", "AutoFightAPI" and "GameAPI".
void RegisterGameDataMethods(lua_State* L);
void RegisterPlayerAPI(lua_State* L);
void RegisterAutoFightAPI(lua_State* L);
void RegisterGameAPI(lua_State* L);

}  // namespace UI
