#pragma once
#include <cstdint>
#include <lua.hpp>
#include <string>

#include "ui/ilua_system.h"

// The client's one Lua state and the single door through which the client runs Lua. Chunks
// and files run in protected calls; every script error and every failed read of a script
// global goes to one error callback that the client core installs (it shows a box).
class LuaSystem : public ILUASystem {
public:
    // Receives each error or report text; what it answers is the failed run's result.
    using ErrorCallback = int32_t (*)(const char* text);

    // The one instance, created on the first call without a state or callback.
    static LuaSystem* Instance();
    // Closes the state and deletes the instance; the next Instance makes a fresh one.
    static void Release();

    // Creates the state and opens the standard libraries.
    void Open();
    lua_State* GetState() { return state_; }
    void SetErrorCallback(ErrorCallback callback) { errorCallback_ = callback; }

    // Both answer 0 when the chunk ran, otherwise never 0: the callback's answer (or the
    // length of the message written to standard output when there is no callback), with -1
    // in place of a 0. The Lua stack is as it was before the call either way.
    int32_t DoString(const char* chunk) override;
    int32_t DoFile(const char* path);

    // Pushes the global `name` (nil included; the caller pops it) and reports a nil.
    void GetGlobal(const char* name);
    // Reads field `name` of the table on the stack top into the string, number or boolean
    // slot by the field's type; a field of another type leaves every slot as it was. The
    // table stays on top. Reports when the top is not a table.
    void GetTable(const char* name);
    std::string GetString() const { return tableString_; }
    double GetNumber() const { return tableNumber_; }
    bool GetBoolean() const { return tableBoolean_; }
    void Pop();
    // True for a string or a number.
    bool IsString(int index);
    // The value as text (numbers converted in place, as Lua does), or null.
    const char* ToString(int index);

    const std::string& GetLastMessage() const { return lastMessage_; }

private:
    LuaSystem() = default;
    ~LuaSystem() override;

    // An index outside the stack reads as no value instead of touching memory past it.
    bool IsValidIndex(int index) const;
    int32_t Fail(const std::string& message);
    void Report(const std::string& message);

    std::string lastMessage_;
    ErrorCallback errorCallback_ = nullptr;
    std::string tableString_;
    double tableNumber_ = 0.0;
    bool tableBoolean_ = false;
    lua_State* state_ = nullptr;
};
