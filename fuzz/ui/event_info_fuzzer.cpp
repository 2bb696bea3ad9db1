// An event reminder as the server and the notice window hand it over: any bytes as the record,
// read by a script (GameAPI.GetEventInfo) and sent back (GameAPI.SetEventInfo). The texts a
// script reads never run past their fields, and the record sent is whole and terminated.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/message_box.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "ui/script_game.h"

namespace {

// Plays both sides of the script API: the script reads its reminder from `current`, and the record
// it sends back lands in `sent` for the checks.
class Notice : public UI::IScriptNotice, public UI::IScriptRequests {
public:
    const UI::EventInfo& GetEventInfo() override { return current; }
    void SaveEventInfo(const UI::EventInfo&) override {}
    void LoadEventInfo() override {}
    bool Send(const void* record, int32_t length) override {
        const auto* bytes = static_cast<const uint8_t*>(record);
        // Copied, so the checks can read the record after the script has ended.
        sent.assign(bytes, bytes + length);
        return true;
    }
    UI::EventInfo current{};
    std::vector<uint8_t> sent;
};

bool Terminated(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::MessageBoxRecorder boxes;
    // The static's initialiser runs once per process, so later inputs reuse the same Lua state and
    // registrations.
    static bool started = [] {
        platform::SetMessageBoxService(&boxes);
        LuaSystem* lua = LuaSystem::Instance();
        lua->Open();
        UI::RegisterUIScriptAPI(lua->GetState());
        UI::RegisterGameScriptAPI(lua->GetState());
        return true;
    }();
    (void)started;
    Notice notice;
    // A short input leaves the remaining fields zero; a long one is cut to the struct. Text fields
    // may arrive with no terminator at all.
    std::memcpy(&notice.current, data, std::min(size, sizeof notice.current));
    UI::GetScriptGame().notice = &notice;
    UI::GetScriptGame().requests = &notice;
    // A failed assert makes the result nonzero, which traps below. The limits are byte lengths, as
    // Lua's # counts them.
    int32_t result = LuaSystem::Instance()->DoString(
        "local f, d, t, n, l, c = GameAPI.GetEventInfo() "
        "assert(#t <= 32 and #n <= 128 and #l <= 128 and #c <= 1600) "
        "GameAPI.SetEventInfo({Flags = f, IsDay = d == 1, Time = t, Name = n, Link = l, Content = c})");
    // Cleared before any check, because `notice` is a local and the global must not keep pointers
    // to it.
    UI::GetScriptGame() = UI::ScriptGame{};
    // The size has to match before the copy below, which reads a full message from `sent`.
    if (result != 0 || notice.sent.size() != sizeof(UI::MsgEventInfo)) __builtin_trap();
    UI::MsgEventInfo message;
    std::memcpy(&message, notice.sent.data(), sizeof message);
    const UI::EventInfo& info = message.info;
    if (message.header.usSize != sizeof message || message.header.usType != UI::kMsgEventInfo)
        __builtin_trap();
    // The day flag comes back as 0 or 1 whatever byte pattern came in: 7 must return as 1.
    if (info.Flags != notice.current.Flags || info.IsDay != (notice.current.IsDay != 0 ? 1 : 0))
        __builtin_trap();
    if (!Terminated(info.Time, sizeof info.Time) || !Terminated(info.Name, sizeof info.Name) ||
        !Terminated(info.Link, sizeof info.Link) || !Terminated(info.Content, sizeof info.Content))
        __builtin_trap();
    return 0;
}
