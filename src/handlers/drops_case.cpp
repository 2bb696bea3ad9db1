/*
 * Checks a monster's drop list against the slots and the message's length, then hands the items to
 * the listed monster.
 */
#include "handlers/drops_case.h"

#include "data/item_data.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/monster.h"

namespace {

constexpr size_t kDropItems = 12;

}  // namespace

void OnDrops(const NetPacket& packet) {
    MessageReader m(packet);
    const int32_t id = m.I32(4);
    LogPrint("MSG_DROPS ID=%d", id);
    if (g_nCurModuleID != MODULE_MAIN) return;
    const int32_t count = m.I32(8);
    // The range test comes first, so a negative count is never cast to a huge size. A count of 0
    // passes and gives the monster an empty list.
    if (count < 0 || count > CMonster::kDropSlots ||
        !m.Has(kDropItems, static_cast<size_t>(count) * sizeof(ItemData))) {
        sbase::LogMsg("MSG_DROPS for %d names %d drops; a monster holds 0 to %d and the message %zu; dropped",
                      id, count, CMonster::kDropSlots, (m.Size() - kDropItems) / sizeof(ItemData));
        return;
    }
    CMonster* monster = FindListedMonster(id);
    if (!monster) return;
    ItemData items[CMonster::kDropSlots];
    m.Bytes(kDropItems, static_cast<size_t>(count) * sizeof(ItemData), items);
    monster->SetDrops(items, count);
}
