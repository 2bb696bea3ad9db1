/*
 * Owns one Lua state and carries scripts, values and errors between it and C++. Open has to come
 * first: without a state, runs answer an error, and reads push and change nothing. DoString and
 * DoFile run under a StackGuard and send failures to Fail, while failed reads go to Report.
 * GetGlobal, GetTable and Pop form a sequence on the same stack top, with GetTable leaving its
 * result in member slots that the next read of the same type overwrites.
 */
#include "ui/lua_system.h"

#include <cstdio>

#include "platform/win/data_file.h"

namespace {

LuaSystem* g_instance = nullptr;

// The error text Lua left on the stack top; not every error value is a string.
std::string TopMessage(lua_State* state) {
    // lua_tostring gives null for a table or nil, and a std::string must not be built from null.
    const char* text = lua_tostring(state, -1);
    return text ? text : "(error object is not a string)";
}

// Puts the stack back to `top` on every way out of a run.
class StackGuard {
public:
    explicit StackGuard(lua_State* state) : state_(state), top_(lua_gettop(state)) {}
    ~StackGuard() { lua_settop(state_, top_); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* state_;
    int top_;
};

}  // namespace

LuaSystem* LuaSystem::Instance() {
    if (!g_instance) g_instance = new LuaSystem();
    return g_instance;
}

void LuaSystem::Release() {
    delete g_instance;
    g_instance = nullptr;
}

LuaSystem::~LuaSystem() {
    if (state_) lua_close(state_);
}

void LuaSystem::Open() {
    if (state_) return;
    // luaL_newstate gives null when memory runs out; state_ then stays null and a later Open tries
    // again.
    state_ = luaL_newstate();
    if (state_) luaL_openlibs(state_);
}

int32_t LuaSystem::Fail(const std::string& message) {
    lastMessage_ = message;
    int written = std::fputs(lastMessage_.c_str(), stdout) >= 0 ? static_cast<int>(lastMessage_.size()) : -1;
    std::fflush(stdout);
    int32_t result = errorCallback_ ? errorCallback_(lastMessage_.c_str()) : written;
    // Callers take 0 for a clean run; a box answered 0 or an empty message must not read so.
    return result == 0 ? -1 : result;
}

void LuaSystem::Report(const std::string& message) {
    lastMessage_ = message;
    if (errorCallback_) errorCallback_(lastMessage_.c_str());
}

int32_t LuaSystem::DoString(const char* chunk) {
    if (!state_) return Fail("DoString: no Lua state\n");
    StackGuard guard(state_);
    // Either call leaves its error message on the stack top, where TopMessage copies it before the
    // guard clears the stack.
    if (luaL_loadstring(state_, chunk ? chunk : "") != 0 || lua_pcall(state_, 0, 0, 0) != 0)
        return Fail(TopMessage(state_));
    return 0;
}

int32_t LuaSystem::DoFile(const char* path) {
    std::string name = path ? path : "";
    if (!state_) return Fail("DoFile: no Lua state\n");
    StackGuard guard(state_);
    if (luaL_loadfile(state_, platform::ResolveDataPath(name).c_str()) != 0) return Fail(TopMessage(state_));
    if (lua_pcall(state_, 0, 0, 0) != 0) return Fail(name + "\n" + TopMessage(state_));
    std::printf("Load Script %s \n", name.c_str());
    std::fflush(stdout);
    return 0;
}

void LuaSystem::GetGlobal(const char* name) {
    if (!state_ || !name) return;
    lua_getfield(state_, LUA_GLOBALSINDEX, name);
    if (lua_isnil(state_, -1)) Report(std::string("GetGlobal: '") + name + "' is nil \n");
}

void LuaSystem::GetTable(const char* name) {
    if (!state_ || !name) return;
    if (!lua_istable(state_, -1)) {
        Report(std::string("GetTable '") + name + "' is nil \n");
        return;
    }
    // lua_gettable replaces the pushed key with the field's value, so the one lua_pop at the end
    // brings the table back to the top.
    lua_pushstring(state_, name);
    lua_gettable(state_, -2);
    // The exact type decides: the text "12" goes to the string slot and leaves tableNumber_ alone.
    switch (lua_type(state_, -1)) {
        case LUA_TBOOLEAN:
            tableBoolean_ = lua_toboolean(state_, -1) != 0;
            break;
        case LUA_TNUMBER:
            tableNumber_ = lua_tonumber(state_, -1);
            break;
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(state_, -1, &length);
            tableString_.assign(text, length);
            break;
        }
        default:
            break;
    }
    lua_pop(state_, 1);
}

void LuaSystem::Pop() {
    // Popping an empty stack would move the top below its base.
    if (state_ && lua_gettop(state_) > 0) lua_pop(state_, 1);
}

bool LuaSystem::IsValidIndex(int index) const {
    if (!state_ || index == 0) return false;
    // Pseudo-indices (globals, registry, upvalues) always name a value.
    if (index <= LUA_REGISTRYINDEX) return true;
    int top = lua_gettop(state_);
    // With three values on the stack, 3 and -3 are valid, 4 and -4 are not.
    return index > 0 ? index <= top : -index <= top;
}

bool LuaSystem::IsString(int index) { return IsValidIndex(index) && lua_isstring(state_, index) != 0; }

const char* LuaSystem::ToString(int index) {
    return IsValidIndex(index) ? lua_tolstring(state_, index, nullptr) : nullptr;
}
