#pragma once
#include <lua.hpp>

namespace UI {

// The element methods (metatable "SIGUIElement"), the event accessors ("SIGUIEvent") and the
// table "this", whose functions act on the GUI manager's event element.
void RegisterElementMethods(lua_State* L);
void RegisterEventAccessors(lua_State* L);
// Registers the global table "this".
void RegisterThisScriptAPI(lua_State* L);

}  // namespace UI
