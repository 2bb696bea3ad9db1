#include "protocol/message_pump.h"

#include "protocol/log_print.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_table.h"
#include "sbase/log.h"

INetClient* g_pNetClient = nullptr;

namespace {

// The place this guard has always reported, kept so that searches of old logs still match.
constexpr const char* kGuardSource = ".\\Msg\\NetMessage";
constexpr int kGuardLine = 3453;

void DeletePacket(NetPacket* packet) {
    try {
        delete packet;
    } catch (...) {
        sbase::LogMsg("CATCH: *** SAFE_RELEASE() crash! *** at %s, %d", kGuardSource, kGuardLine);
    }
}

// Handlers read fixed offsets in place; a message too short for its own layout is refused
// before any of them can read past its end.
bool LongEnough(const NetPacket& packet) {
    uint16_t minimum = MinimumMessageSize(packet.GetType());
    if (packet.GetSize() >= minimum) return true;
    const MessageInfo* info = FindMessageInfo(packet.GetType());
    sbase::LogMsg("message %s (%u) of %u bytes is shorter than its %u; dropped", info ? info->name : "?",
                  packet.GetType(), packet.GetSize(), minimum);
    return false;
}

}  // namespace

int ProcessNetMessages() { return PumpNetMessages(g_pNetClient, GetMessageDispatcher()); }

int PumpNetMessages(INetClient* client, const MessageDispatcher& dispatcher) {
    if (!client) return -1;
    for (;;) {
        if (client->GetState() == INetClient::kStateLost) return -1;
        NetPacket* packet = client->FrontPacket();
        client->PopPacket();
        if (!packet) return 0;
        if (LongEnough(*packet) && !dispatcher.Dispatch(packet)) {
            LogPrint("unknow message");
            LogPrint("%d", packet->GetType());
        }
        DeletePacket(packet);
    }
}
