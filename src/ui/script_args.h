#pragma once
#include <cstdint>
#include <lua.hpp>
#include <string>

namespace UI {

class GUIManager;
class IGUIElement;

// The conventions every registered script function shares: arguments are counted from the end
// of what was passed, tested loosely (a number may come as a numeric text and a text as a
// number, a boolean must be one), and a failed test means no results and no change. A userdata
// with the wrong metatable is the one failure that raises Lua's argument error.
namespace script {

constexpr const char* kElementMeta = "SIGUIElement";
constexpr const char* kEventMeta = "SIGUIEvent";
constexpr const char* kGameDataMeta = "GameData";

// A handle records which use of its element it was made for; once that use ended (the
// element released, reused or deleted) the handle reads as one without element.
struct ElementHandle {
    IGUIElement* element;
    uint64_t use;
};

// Stack index of argument i (from 0) of the last k passed; 0 when fewer than k were passed.
int ArgIndex(lua_State* L, int k, int i);
bool IsNumber(lua_State* L, int index);
bool IsString(lua_State* L, int index);
bool IsBoolean(lua_State* L, int index);
// Truncation toward zero; what no 64-bit integer holds (NaN included) reads 0.
int64_t ToInteger(lua_Number value);
// The low 32 bits of the truncated number.
int32_t IntegerAt(lua_State* L, int index);
// The low 8 bits of the truncated number.
uint8_t ChannelAt(lua_State* L, int index);
float FloatAt(lua_State* L, int index);
// The bytes of a string (or number) argument, embedded zeros kept.
std::string StringAt(lua_State* L, int index);

// Pushes a new handle; null gives a handle without element.
void PushElement(lua_State* L, IGUIElement* element);
// True when the value is an element handle (a userdata of another metatable raises the
// argument error); element is then the live element or null.
bool ElementAt(lua_State* L, int index, IGUIElement** element);
// The handle a method is called on: anything but an element handle raises the argument
// error. Null when the handle holds no live element.
IGUIElement* SelfElement(lua_State* L, int index);
void PushEvent(lua_State* L);
// A function with nothing to answer answers its last argument (none without arguments).
int AnswerLast(lua_State* L, int top);
// Creates the metatable `name` whose "__index" is itself and whose fields are the functions.
void RegisterMetatable(lua_State* L, const char* name, const luaL_Reg* functions);
// The GUI manager, or null before it exists (a script run then reaches no element).
GUIManager* Manager();

}  // namespace script
}  // namespace UI
