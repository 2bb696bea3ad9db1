/*
 * Traces the fields at offsets 8, 16, 17 and 20 of the bag message and stores none.
 */
#include "msg/kitbag_case.h"

#include "msg/log_print.h"
#include "msg/message_reader.h"
#include "platform/net/net_packet.h"

void OnKitbag(const NetPacket& packet) {
    MessageReader m(packet);
    LogPrint("MSG_KITBAG");
    LogPrint("MSG_KITBAG: %u bags, bag %d from slot %d, mask %#x not kept", m.U32(8), m.I8(16), m.I8(17),
             m.U32(20));
}
