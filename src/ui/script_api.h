#pragma once
#include <lua.hpp>

namespace UI {

class IGUIManager;

// Start-up registrations, in the order the client core runs them after opening the state:
// RegisterUIScriptAPI, RegisterThisScriptAPI (script_element_api.h), the NPC windows' tables
// (the revive window's `Revive` among them), RegisterGameScriptAPI, RegisterSoundScriptAPI.
// The NPC windows' tables are `NPCFUN` and `LivingSkill` (RegisterNpcFunLua, windows/npc_quest/npc_fun.h)
// and `Revive` (RegisterReviveScriptAPI, windows/status/revive_ui.h).

// The metatables "SIGUIElement" and "SIGUIEvent", then the table "UIAPI".
void RegisterUIScriptAPI(lua_State* L);
// The metatable "GameData", then the tables "PlayerAPI", "AutoFightAPI" and "GameAPI".
void RegisterGameScriptAPI(lua_State* L);
// The table "Sound", which has no functions yet.
void RegisterSoundScriptAPI(lua_State* L);

IGUIManager* GetGUIManager();

}  // namespace UI
