/*
 * Links the revive panel's Lua script with the server request. The script's calls through the
 * `Revive` table reach the window's instance, where they store the choice and start or stop the
 * countdown. While it runs, Update hands the seconds left back to the script and sends the stored
 * choice once the time is over. The calendar clock decides the end; the tick count only feeds the
 * number displayed.
 */
#include "windows/status/revive_ui.h"

#include <cmath>
#include <cstdio>

#include "platform/win/clock.h"
#include "protocol/revive_request.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_manager.h"
#include "ui/ilua_system.h"
#include "world/player.h"

namespace {

// Chunks run through the GUI's script host, which the layout's script filled.
void RunReviveChunk(const char* chunk) {
    // Without a GUI manager of this class or its script system, the chunk is dropped silently.
    auto* gui = dynamic_cast<UI::GUIManager*>(g_pGUIManager);
    if (ILUASystem* scripts = gui ? gui->GetScriptSystem() : nullptr) scripts->DoString(chunk);
}

int ReviveSetType(lua_State* L) {
    // lua_type is strict: a string such as "2" is ignored too, and the earlier choice stays.
    if (lua_type(L, 1) != LUA_TNUMBER) return 0;
    const double type = std::trunc(lua_tonumber(L, 1));
    // A number beyond the request's field is no choice the server knows.
    if (type < INT32_MIN || type > INT32_MAX) return 0;
    ReviveUI::GetInstance()->SetReviveType(static_cast<int32_t>(type));
    return 0;
}

int ReviveTimeStart(lua_State*) {
    ReviveUI::GetInstance()->TimeStart();
    return 0;
}

int ReviveTimeEnd(lua_State*) {
    ReviveUI::GetInstance()->TimeEnd();
    return 0;
}

const luaL_Reg kReviveFunctions[] = {
    {"SetReviveType", ReviveSetType},
    {"TimeStart", ReviveTimeStart},
    {"TimeEnd", ReviveTimeEnd},
    {nullptr, nullptr},
};

}  // namespace

bool ReviveUI::Load() { return LoadLayout("ReviveUI.xml", "ReviveBGWin"); }

void ReviveUI::Show(bool show) {
    // Only the change from hidden to shown runs the chunk, so a repeated Show(true) does not set
    // the panel up again.
    if (show && !IsShown() && !IsInert()) RunReviveChunk("Revive_Init()");
    GameWindowBase::Show(show);
}

void ReviveUI::TimeStart() {
    running_ = true;
    length_ = kCountdownSeconds;
    start_ = platform::CalendarTime();
    startTick_ = platform::timeGetTime();
}

void ReviveUI::Update() {
    if (!running_) return;
    if (platform::CalendarTime() >= start_ + length_) {
        // Cleared before sending, so one countdown sends one request.
        running_ = false;
        SendRevive(reviveType_);
        GameWindowBase::Show(false);
    }
    // The tick count wraps; the difference of two of its values does not.
    const uint32_t elapsed = platform::timeGetTime() - static_cast<uint32_t>(startTick_);
    // With 3500 ms elapsed, 3500 / 1000 is 3 and the script gets 7.
    char chunk[48];
    std::snprintf(chunk, sizeof chunk, "Updata_ReviveTime(%d)",
                  kCountdownSeconds - static_cast<int32_t>(elapsed / 1000));
    RunReviveChunk(chunk);
}

void ReviveUI::SendRevive(int32_t choice) {
    if (const CPlayer* player = MainPlayer)
        ::SendRevive(static_cast<uint32_t>(player->serverId), static_cast<uint32_t>(choice));
}

void RegisterReviveScriptAPI(lua_State* L) {
    luaL_register(L, "Revive", kReviveFunctions);
    // luaL_register leaves the table on the stack; the pop restores the caller's stack.
    lua_pop(L, 1);
}
