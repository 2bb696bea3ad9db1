/*
 * Routes the three walk messages to their cases through a small table. InstallMoveHandler
 * registers HandleMoveMessage with the dispatcher, which then calls it with a packet; the result
 * says whether the type belongs to this stage.
 */
#include "handlers/move_handler.h"

#include "handlers/walk_cases.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_table.h"
#include "sbase/log.h"

namespace {

struct MoveCaseEntry {
    uint16_t type;
    void (*handle)(const NetPacket& packet);
};

constexpr MoveCaseEntry kMoveCases[] = {
    {MSG_WALK_BEGIN, OnWalkBegin},
    {MSG_WALK_END, OnWalkEnd},
    {MSG_WALK_STEP, OnWalkStep},
};

}  // namespace

int HandleMoveMessage(NetPacket* packet) {
    if (!packet) return 0;
    for (const MoveCaseEntry& entry : kMoveCases) {
        if (entry.type != packet->GetType()) continue;
        const MessageInfo* info = FindMessageInfo(entry.type);
        // A message below its minimum is logged and still answered with 1: the type is this
        // stage's, even though its case never reads it.
        if (info && packet->GetSize() < info->minimumSize) {
            sbase::LogMsg("message %s (%u) of %u bytes is shorter than its %u; dropped", info->name,
                          packet->GetType(), packet->GetSize(), info->minimumSize);
            return 1;
        }
        entry.handle(*packet);
        return 1;
    }
    return 0;
}

void InstallMoveHandler() { GetMessageDispatcher().SetHandler(MessageStage::kMove, HandleMoveMessage); }
