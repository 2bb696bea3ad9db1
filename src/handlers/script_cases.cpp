#include "handlers/script_cases.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/data_file.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "ui/event_info.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

constexpr size_t kRunUiFileName = 5;
// Longer names than this are no file of the interface's.
constexpr size_t kMaxUiFileName = 64;

template <size_t N>
void Terminate(char (&field)[N]) {
    field[N - 1] = '\0';
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// The name at 5, to its terminator or the message's end; false when it is longer than any
// file of the interface's.
bool ReadUiFileName(const MessageReader& m, std::string& name) {
    name.clear();
    for (size_t at = kRunUiFileName; at < m.Size(); ++at) {
        const char c = static_cast<char>(m.U8(at));
        if (c == '\0') break;
        if (name.size() == kMaxUiFileName) return false;
        name.push_back(c);
    }
    return true;
}

}  // namespace

bool IsPlainUiFileName(std::string_view name) {
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    for (char c : name.substr(0, dot))
        if (!IsNameCharacter(c)) return false;
    const std::string_view extension = name.substr(dot + 1);
    return extension == "lua" || extension == "xml";
}

void OnEventInfo(const NetPacket& packet) {
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    UI::EventInfo info;
    m.Bytes(4, sizeof info, &info);
    // The reminder's texts are read as terminated strings wherever it goes.
    Terminate(info.Time);
    Terminate(info.Name);
    Terminate(info.Link);
    Terminate(info.Content);
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->SetEventInfo(info);
    PostEventNoticeScriptEvent();
}

void OnGmFlags(const NetPacket& packet) {
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    const uint8_t flag = m.U8(4);
    if (flag < 1 || flag > 3) return;
    char call[256];
    std::snprintf(call, sizeof call, "Event_GMFlags(%d)", flag);
    LuaSystem::Instance()->DoString(call);
}

void OnRunUiFile(const NetPacket& packet) {
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    std::string name;
    // The text begins at 4 with a character that is dropped; an empty text names nothing.
    if (m.U8(4) == 0 || !ReadUiFileName(m, name) || !IsPlainUiFileName(name)) {
        sbase::LogMsg("MSG_RUN_UI_FILE names no plain script or layout of the interface; ignored");
        return;
    }
    const std::string path = sbase::GetLocalizationRoot() + "/UI/XML/" + name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::ResolveDataPath(path), error)) {
        sbase::LogMsg("MSG_RUN_UI_FILE names %s, which the interface does not have; ignored", name.c_str());
        return;
    }
    // A layout the server pushes replaces the windows of the same id or name.
    InterfaceMgr::GetInstance()->SetReplace(true);
    if (name.ends_with(".lua"))
        LuaSystem::Instance()->DoFile(path.c_str());
    else
        InterfaceMgr::GetInstance()->LoadUI(path, false);
}
