/*
 * Moves values between the Lua stack and C++ for registered script functions. A function finds its
 * arguments with ArgIndex, tests them, then converts them; the index 0 of a missing argument fails
 * the tests and must not reach the converters. Elements travel as handles whose use number is
 * checked whenever the element is fetched, so a stale handle yields null.
 */
#include "ui/script_args.h"

#include <cmath>

#include "ui/element_use.h"
#include "ui/gui_event.h"
#include "ui/gui_manager.h"

namespace UI::script {

int ArgIndex(lua_State* L, int k, int i) {
    int top = lua_gettop(L);
    // With 5 passed and k = 3, i = 0 gives index 3 and i = 2 gives index 5.
    return top < k ? 0 : top - k + 1 + i;
}

bool IsNumber(lua_State* L, int index) { return index != 0 && lua_isnumber(L, index) != 0; }
bool IsString(lua_State* L, int index) { return index != 0 && lua_isstring(L, index) != 0; }
bool IsBoolean(lua_State* L, int index) { return index != 0 && lua_isboolean(L, index); }

int64_t ToInteger(lua_Number value) {
    if (!(value > -9.2e18 && value < 9.2e18)) return 0;
    return static_cast<int64_t>(std::trunc(value));
}

int32_t IntegerAt(lua_State* L, int index) {
    // The unsigned step wraps instead of limiting: 4294967295 reads -1.
    return static_cast<int32_t>(static_cast<uint32_t>(ToInteger(lua_tonumber(L, index))));
}

uint8_t ChannelAt(lua_State* L, int index) { return static_cast<uint8_t>(ToInteger(lua_tonumber(L, index))); }

float FloatAt(lua_State* L, int index) { return static_cast<float>(lua_tonumber(L, index)); }

std::string StringAt(lua_State* L, int index) {
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

void PushElement(lua_State* L, IGUIElement* element) {
    auto* handle = static_cast<ElementHandle*>(lua_newuserdata(L, sizeof(ElementHandle)));
    handle->element = element;
    handle->use = element ? CurrentElementUse(element) : 0;
    luaL_getmetatable(L, kElementMeta);
    lua_setmetatable(L, -2);
}

namespace {

IGUIElement* LiveElement(const ElementHandle* handle) {
    return handle->element && IsElementUse(handle->element, handle->use) ? handle->element : nullptr;
}

}  // namespace

bool ElementAt(lua_State* L, int index, IGUIElement** element) {
    // Other types answer false and leave element untouched; true may still come with a null
    // element, so callers need both tests.
    if (index == 0 || lua_type(L, index) != LUA_TUSERDATA) return false;
    *element = LiveElement(static_cast<ElementHandle*>(luaL_checkudata(L, index, kElementMeta)));
    return true;
}

IGUIElement* SelfElement(lua_State* L, int index) {
    return LiveElement(static_cast<ElementHandle*>(luaL_checkudata(L, index, kElementMeta)));
}

void PushEvent(lua_State* L) {
    // The userdata holds the event's address, not a copy of the event.
    auto* record = static_cast<GUIEvent**>(lua_newuserdata(L, sizeof(GUIEvent*)));
    *record = &GetGUIEvent();
    luaL_getmetatable(L, kEventMeta);
    lua_setmetatable(L, -2);
}

int AnswerLast(lua_State* L, int top) {
    if (top < 1) return 0;
    lua_pushvalue(L, top);
    return 1;
}

void RegisterMetatable(lua_State* L, const char* name, const luaL_Reg* functions) {
    luaL_newmetatable(L, name);
    // lua_setfield pops this copy, leaving the table itself on top, where luaL_register with a
    // null name adds the functions.
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    luaL_register(L, nullptr, functions);
    lua_pop(L, 1);
}

// Asks Exists first so that a script running too early does not call Instance.
GUIManager* Manager() { return GUIManager::Exists() ? GUIManager::Instance() : nullptr; }

}  // namespace UI::script
