/*
 * Connects the script tests to the real Lua host and the fake game. The fixture's constructor
 * opens the host, registers the script tables and points the game hooks at its FakeGame; the
 * destructor undoes this. Lua errors travel from RecordError through g_errors into the errors of
 * the current fixture, where Do picks up the newest. Eval builds on Do: it packs the values into a
 * global table, then Describe turns each into text.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win/code_page.h"
#include "script_fixture.h"
#include "ui/gui_element.h"
#include "ui/script_api.h"
#include "ui/script_args.h"
#include "ui/script_element_api.h"

namespace uitest {

namespace {

// Points into the fixture that is alive, so only one may exist at a time; null in between.
std::vector<std::string>* g_errors = nullptr;

int32_t RecordError(const char* text) {
    if (g_errors) g_errors->emplace_back(text);
    return 1;
}

// Packs every value of an expression list, nils included.
const char* kPack = "function __pack(...) return {n = select('#', ...), ...} end";

// The index must be absolute, because the userdata branch pushes values and would shift a negative
// one.
std::string Describe(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNUMBER: {
            char text[32];
            // Whole numbers print without a fraction: 128.0 as 128, 2.5 as 2.5.
            std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, index));
            return text;
        }
        case LUA_TSTRING:
            return "'" + std::string(lua_tostring(L, index)) + "'";
        case LUA_TUSERDATA: {
            lua_getmetatable(L, index);
            std::string kind = "?";
            for (auto [name, letter] :
                 {std::pair{UI::script::kElementMeta, "E"}, std::pair{UI::script::kEventMeta, "V"},
                  std::pair{UI::script::kGameDataMeta, "G"}}) {
                luaL_getmetatable(L, name);
                // The value's own metatable lies just below the registered one. Only the latter is
                // popped in each round, so the next comparison finds the same layout.
                if (lua_rawequal(L, -1, -2)) kind = letter;
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
            if (kind == "E") {
                UI::IGUIElement* element = nullptr;
                UI::script::ElementAt(L, index, &element);
                return element ? "E" + std::to_string(element->GetID()) : "E-";
            }
            return kind;
        }
        default:
            return lua_typename(L, lua_type(L, index));
    }
}

}  // namespace

void FakeGame::InstallAll() {
    UI::ScriptGame& g = UI::GetScriptGame();
    g.mainPlayer = this;
    g.guildAltars = this;
    g.mainModule = this;
    g.autoFightWindow = this;
    g.bags = this;
    g.worldMap = this;
    g.queue = this;
    g.notice = this;
    g.help = this;
    g.requests = this;
}

std::string FakeGame::Narrow(const wchar_t* text) { return platform::WideToUtf8Text(text ? text : L""); }

ScriptFixture::ScriptFixture() {
    // Set before the callback is installed, so that errors during the set-up below have somewhere
    // to go.
    g_errors = &errors;
    lua = LuaSystem::Instance();
    lua->Open();
    lua->SetErrorCallback(RecordError);
    lua_State* L = lua->GetState();
    UI::RegisterUIScriptAPI(L);
    UI::RegisterThisScriptAPI(L);
    UI::RegisterGameScriptAPI(L);
    UI::RegisterSoundScriptAPI(L);
    gui->SetScriptSystem(lua);
    game.InstallAll();
    lua->DoString(kPack);
}

ScriptFixture::~ScriptFixture() {
    // The hooks point into game, a member that is destroyed right after this body. g_errors is
    // cleared last, so an error during the release can still be recorded.
    UI::GetScriptGame() = UI::ScriptGame{};
    LuaSystem::Release();
    g_errors = nullptr;
}

std::string ScriptFixture::Do(const std::string& chunk) {
    // Tells a new report from an old one: a run that fails without reporting answers "error"
    // instead of an earlier message.
    size_t before = errors.size();
    testing::internal::CaptureStdout();
    int32_t result = lua->DoString(chunk.c_str());
    testing::internal::GetCapturedStdout();
    if (result == 0) return "";
    return errors.size() > before ? errors.back() : "error";
}

std::string ScriptFixture::Eval(const std::string& expression) {
    // The list becomes the arguments of one call, so "1, nil" runs as __r = __pack(1, nil).
    std::string failure = Do("__r = __pack(" + expression + ")");
    if (!failure.empty()) return failure;
    lua_State* L = lua->GetState();
    lua_getglobal(L, "__r");
    // The count comes from n because a table's length is unreliable with nils inside; "nil,E11"
    // needs n = 2.
    lua_getfield(L, -1, "n");
    int count = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    std::string answer;
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, i);
        answer += (i > 1 ? "," : "") + Describe(L, lua_gettop(L));
        lua_pop(L, 1);
    }
    // Drops the table, which leaves the stack as it was before the call.
    lua_pop(L, 1);
    return answer;
}

std::string ScriptFixture::Output(const std::string& chunk) {
    testing::internal::CaptureStdout();
    // The result is ignored; a failing chunk shows only in the text it printed.
    lua->DoString(chunk.c_str());
    return testing::internal::GetCapturedStdout();
}

}  // namespace uitest
