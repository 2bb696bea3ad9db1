/*
 * Groups the script registrations into start-up calls that all need an open Lua state, and gives
 * access to the GUI manager.
 */
#include "ui/script_api.h"

#include "ui/gui_manager.h"
#include "ui/script_element_api.h"
#include "ui/script_game_api.h"
#include "ui/script_ui_api.h"

namespace UI {

void RegisterUIScriptAPI(lua_State* L) {
    RegisterElementMethods(L);
    RegisterEventAccessors(L);
    RegisterUIAPI(L);
}

void RegisterGameScriptAPI(lua_State* L) {
    RegisterGameDataMethods(L);
    RegisterPlayerAPI(L);
    RegisterAutoFightAPI(L);
    RegisterGameAPI(L);
}

void RegisterSoundScriptAPI(lua_State* L) {
    static const luaL_Reg kNone[] = {{nullptr, nullptr}};
    // Even an empty list creates the global table, which luaL_register leaves on the stack for the
    // pop.
    luaL_register(L, "Sound", kNone);
    lua_pop(L, 1);
}

IGUIManager* GetGUIManager() { return GUIManager::Instance(); }

}  // namespace UI
