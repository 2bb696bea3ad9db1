#include "handlers/forge_cases.h"

#include <iterator>

#include "data/text_table.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "windows/items/equip_forge_ui.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kForgeAppends = 20;
// The state the server's refusal leaves on the item.
constexpr int32_t kForgeRefusedState = 9;

// The texts of the refusal codes 1 to 10.
constexpr const char* kForgeErrorTexts[] = {
    "Item Null Error",    "Item Base Null Error", "Item Id Error",      "Item BLv Error",
    "Item ALv Error",     "Item Overlap Error",   "Item Binding Error", "Item AppData Error",
    "Item base lv Error", "Item app lv Error",
};
constexpr int32_t kForgeErrorCodes = static_cast<int32_t>(std::size(kForgeErrorTexts));

void ResetForgeWindow() {
    if (EquipForgeUI* forge = EquipForgeUI::Find()) forge->Reset();
}

}  // namespace

void OnEquipForge(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_EQUPFORGE");
    if (g_nCurModuleID != MODULE_MAIN || MainPlayer == nullptr) return;
    const bool success = m.U8(4) != 0;
    const int32_t kind = m.I32(8);
    int32_t appendIds[ItemRecord::kAppendSlots] = {-1, -1, -1, -1, -1};
    if (!m.Bytes(kForgeAppends, sizeof appendIds, appendIds)) {
        // Only a new roll of appends reads them; the other kinds never carry them whole.
        for (int32_t& id : appendIds) id = -1;
        if (kind == EquipForge::kResultAppendRoll) {
            sbase::LogMsg("MSG_EQUPFORGE of %zu bytes holds no appends for a roll; dropped", m.Size());
            return;
        }
    }
    MainPlayer->equipForge.ApplyResult(kind, success, appendIds, m.I32(12), m.I32(16));
    WorldEvents().Raise(
        PlayerNotice{.channel = PERSONAL_MSG_OTHER, .key = success ? "ForgeSuccess" : "ForgeFailed"});
    ResetForgeWindow();
    if (EquipForgeUI* forge = EquipForgeUI::Find()) forge->SetWaiting(false);
    WorldEvents().Raise(BagsChanged{});
}

void OnEquipForgeError(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t code = m.I32(4);
    // A box here would hold up the one thread and the network with it; the line keeps its text.
    if (code >= 1 && code <= kForgeErrorCodes) sbase::LogMsg("error: %s", kForgeErrorTexts[code - 1]);
    if (MainPlayer != nullptr)
        if (ItemRecord* item = MainPlayer->GetBagItem(m.I32(8), m.I32(12));
            item != nullptr && item->state == ITEM_FREE)
            item->state = kForgeRefusedState;
    ResetForgeWindow();
}
