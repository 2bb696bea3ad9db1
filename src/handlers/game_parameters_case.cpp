/*
 * Copies 220 bytes from offset 4 into a global block by way of a local one, so a short message
 * leaves the old values.
 */
#include "handlers/game_parameters_case.h"

#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"

std::array<uint8_t, 220> g_GameParameters{};

void OnParamater(const NetPacket& packet) {
    LogPrint("MSG_PARAMATER");
    std::array<uint8_t, 220> block;
    if (!MessageReader(packet).Bytes(4, block.size(), block.data())) {
        LogPrint("MSG_PARAMATER of %u bytes dropped", packet.GetSize());
        return;
    }
    g_GameParameters = block;
}
