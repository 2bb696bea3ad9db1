/*
 * Routes a message through up to three stage handlers, then through a table of cases indexed by
 * message id. StageSlot fixes the order in which Dispatch asks the stages, and the first to answer
 * 1 ends the search. SetHandler and SetCase fill the tables that Dispatch reads.
 */
#include "protocol/message_dispatcher.h"

#include "platform/net/net_packet.h"

namespace {

int StageSlot(MessageStage stage) {
    switch (stage) {
        case MessageStage::kLogin:
            return 0;
        case MessageStage::kMove:
            return 1;
        case MessageStage::kSkill:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

bool MessageDispatcher::SetHandler(MessageStage stage, MessageHandler handler) {
    int slot = StageSlot(stage);
    if (slot < 0) return false;
    stages_[static_cast<size_t>(slot)] = handler;
    return true;
}

bool MessageDispatcher::SetCase(uint16_t id, MessageCase handler) {
    const MessageInfo* info = FindMessageInfo(id);
    if (!info || info->stage != MessageStage::kPump) return false;
    if (id < kFirstCaseId || id > kLastCaseId) return false;
    // The first id is the table's base: 10012 lands in entry 0 and 10195 in entry 183.
    cases_[id - kFirstCaseId] = handler;
    return true;
}

void MessageDispatcher::Clear() {
    stages_.fill(nullptr);
    cases_.fill(nullptr);
}

bool MessageDispatcher::Dispatch(NetPacket* packet) const {
    for (MessageHandler stage : stages_) {
        // An empty stage is skipped, and any answer but 1 passes the message on.
        if (stage && stage(packet) == 1) return true;
    }
    uint16_t type = packet->GetType();
    if (type < kFirstCaseId || type > kLastCaseId) return false;
    MessageCase handler = cases_[type - kFirstCaseId];
    if (!handler) return false;
    handler(packet);
    return true;
}

MessageDispatcher& GetMessageDispatcher() {
    static MessageDispatcher dispatcher;
    return dispatcher;
}
