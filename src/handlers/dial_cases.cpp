/*
 * Passes the server's answers about the prize dial on to its window, which does the actual work.
 * Without that window the messages have no effect beyond the log.
 */
#include "handlers/dial_cases.h"

#include <array>

#include "data/item_data.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "windows/items/dial_ui.h"
#include "world/world_events.h"

namespace {

enum GoldBoxInfo : uint8_t {
    GOLD_BOX_SPUN = 3,
    GOLD_BOX_CANCELLED = 5,
    GOLD_BOX_PRIZE = 7,
    GOLD_BOX_RESEND = 9,
};
constexpr size_t kDialPrizes = 16;
constexpr size_t kDialTakenCount = 46;

}  // namespace

void OnGoldBoxReturn(const NetPacket& packet) {
    MessageReader m(packet);
    const uint8_t info = m.U8(4);
    LogPrint("MSG_GOLD_BOX_RETURN ucInfo=%d", info);
    CDialUI* dial = CDialUI::Find();
    if (!dial) return;
    switch (info) {
        case GOLD_BOX_SPUN:
            dial->PutItem(m.I32(8), m.U8(12));
            return;
        case GOLD_BOX_CANCELLED:
            dial->ReturnItem();
            return;
        case GOLD_BOX_PRIZE:
            dial->TakeBackItem();
            return;
        case GOLD_BOX_RESEND:
            dial->ResendLastClaim();
            return;
        default:
            return;
    }
}

void OnGoldBoxInDial(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_GOLD_BOX_INDIAL");
    // The prizes are copied as raw bytes, so the layout of ItemData must match the message
    // exactly.
    std::array<ItemData, CDialUI::kPrizes> prizes;
    // All prizes or none: a message too short to fill the array is dropped before the dial is
    // started.
    if (!m.Bytes(kDialPrizes, sizeof prizes, prizes.data())) {
        sbase::LogMsg("MSG_GOLD_BOX_INDIAL of %zu bytes holds not all %d prizes; dropped", m.Size(),
                      CDialUI::kPrizes);
        return;
    }
    if (CDialUI* dial = CDialUI::Find()) dial->Start(m.I32(8), prizes, m.U8(4));
}

void OnDelItemDelItem(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("_MSG_DEL_ITEM_DELITEM");
    CDialUI* dial = CDialUI::Find();
    if (g_nCurModuleID != MODULE_MAIN || !dial) return;
    // A false result means there is nothing to report, so the bags event is raised only after
    // units were really taken.
    if (!dial->ConsumeBagItem(m.I32(4), m.I32(8), m.I8(kDialTakenCount))) return;
    WorldEvents().Raise(BagsChanged{});
}
