// The script side of the GUI: one layout handler run through FireScriptEvent on the real Lua
// host, and element:SetText called from Lua against the same SetText called from C++ (the
// ratio of the two per-call times is the cost of crossing into the script API).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "platform/win/message_box.h"
#include "ui/gui_button.h"
#include "ui/gui_manager.h"
#include "ui/gui_text.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_element_api.h"

namespace {

constexpr int kCalls = 1000;

// A GUI manager (no drawing needed) with a button and a text, and the Lua host with every
// script table registered as at start-up.
class ScriptScreen {
public:
    ScriptScreen() {
        platform::SetMessageBoxService(&boxes_);
        lua = LuaSystem::Instance();
        lua->Open();
        lua_State* L = lua->GetState();
        UI::RegisterUIScriptAPI(L);
        UI::RegisterThisScriptAPI(L);
        UI::RegisterGameScriptAPI(L);
        UI::RegisterSoundScriptAPI(L);
        gui = UI::GUIManager::Instance();
        gui->SetScriptSystem(lua);
        button = gui->AddButton(UI::GUIRect{0, 20, 0, 80}, nullptr, 1);
        text = gui->AddText(UI::GUIRect{30, 50, 0, 200}, nullptr, 2);
        lua->DoString(
            "clicks = 0 t = UIAPI.GetElement(2) "
            "function SetTexts(n) for i = 1, n do t:SetText('hello') end end");
    }
    ~ScriptScreen() {
        LuaSystem::Release();
        gui->Release();
        platform::SetMessageBoxService(nullptr);
    }

    LuaSystem* lua = nullptr;
    UI::GUIManager* gui = nullptr;
    UI::GUIButton* button = nullptr;
    UI::GUIText* text = nullptr;

private:
    platform::MessageBoxRecorder boxes_;
};

void BM_HandlerThroughFireScriptEvent(benchmark::State& state) {
    ScriptScreen screen;
    screen.button->BindScriptEvent(UI::ScriptOnClick, "clicks = clicks + 1 this.SetText('clicked')");
    for (auto _ : state) benchmark::DoNotOptimize(screen.button->FireScriptEvent(UI::ScriptOnClick));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandlerThroughFireScriptEvent);

void BM_SetTextFromLua(benchmark::State& state) {
    ScriptScreen screen;
    lua_State* L = screen.lua->GetState();
    for (auto _ : state) {
        lua_getglobal(L, "SetTexts");
        lua_pushinteger(L, kCalls);
        if (lua_pcall(L, 1, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SetTextFromLua);

void BM_SetTextFromCpp(benchmark::State& state) {
    ScriptScreen screen;
    for (auto _ : state)
        for (int i = 0; i < kCalls; ++i) screen.text->SetText(L"hello");
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_SetTextFromCpp);

}  // namespace
