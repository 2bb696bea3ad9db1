/*
 * Reads the part ids and one further value from the message, applies them to the player it names,
 * then raises an event. An unknown player ends the handling with no event.
 */
#include "handlers/change_aspect_case.h"

#include "handlers/item_case_support.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

constexpr size_t kAspectPartIds = 12;
constexpr int32_t kLargestPartId = 10000;

}  // namespace

void OnChangeAspect(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("_MSG_CHANGE_ASPECT ");
    int32_t aspect[CPlayer::kAspectParts];
    for (int32_t index = 0; index < CPlayer::kAspectParts; ++index) {
        // The ids lie four bytes apart, so index 3 is read at 12 + 4 * 3 = 24.
        aspect[index] = m.I32(kAspectPartIds + 4 * static_cast<size_t>(index));
        // The server's tools raised a box here; a box would hold up the one thread.
        if (aspect[index] < 0 || aspect[index] > kLargestPartId)
            sbase::LogMsg("cccId[%d]:%d", index, aspect[index]);
    }
    CPlayer* player = FindItemCasePlayer(m.I32(4));
    if (player == nullptr) return;
    player->ApplyAspect(aspect, m.I32(8));
    WorldEvents().Raise(AspectChanged{});
}
