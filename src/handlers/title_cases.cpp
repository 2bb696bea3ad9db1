#include "handlers/title_cases.h"

#include <cstdint>
#include <vector>

#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "windows/status/designate_ui.h"
#include "world/player.h"
#include "world/title_list.h"
#include "world/world_events.h"

namespace {

constexpr size_t kTitleCount = 8;
constexpr size_t kTitleEntries = 12;

bool InTitleScreen() { return g_nCurModuleID == MODULE_MAIN; }

}  // namespace

void OnDesignateInfo(const NetPacket& packet) {
    LogPrint("_MSG_DESIGNATE_INFO");
    if (!InTitleScreen() || MainPlayer == nullptr) return;
    MessageReader m(packet);
    const int32_t count = m.I32(kTitleCount);
    const size_t held = m.BoundCount(count, kTitleEntries, sizeof(TitleEntry), SIZE_MAX);
    if (count < 0 || static_cast<size_t>(count) != held) {
        sbase::LogMsg("_MSG_DESIGNATE_INFO of %zu bytes claims %d titles; dropped", m.Size(), count);
        return;
    }
    std::vector<TitleEntry> entries(held);
    if (held > 0) m.Bytes(kTitleEntries, held * sizeof(TitleEntry), entries.data());
    DesignateUI* window = DesignateUI::Find();
    if (window != nullptr) {
        window->Show(false);
        window->Clear();
    }
    MainPlayer->titleList.Load(m.I32(4), entries.size(), entries.data());
    if (window != nullptr) window->BuildTypeList();
}

void OnIdentifyDesig(const NetPacket& packet) {
    LogPrint("_MSG_IDENTIFY_DESIG");
    if (!InTitleScreen()) return;
    MessageReader m(packet);
    if (DesignateUI* window = DesignateUI::Find()) window->OnIdentified(m.I32(4));
}

void OnChangeDesig(const NetPacket& packet) {
    LogPrint("_MSG_CHANGE_DESIG");
    MessageReader m(packet);
    if (InTitleScreen())
        if (DesignateUI* window = DesignateUI::Find()) window->OnChangeResult(m.I32(4));
    WorldEvents().Raise(ValuesChanged{});
}
