#pragma once
#include <lua.hpp>

namespace UI {

// Registers the global table "UIAPI": elements by id or name, the event, list boxes, tab bars,
// check boxes, edit boxes, scroll bars, key words of texts, the help tip, web pages and the
// chat macros. The element a function acts on is always its last argument.
void RegisterUIAPI(lua_State* L);

}  // namespace UI
