/*
 * Keeps the latest 220-byte parameter block in g_GameParameters, which is all zeros until one
 * arrives.
 */
#include "msg/game_parameters_case.h"

#include "msg/log_print.h"
#include "msg/message_reader.h"
#include "platform/net/net_packet.h"

std::array<uint8_t, 220> g_GameParameters{};

void OnParamater(const NetPacket& packet) {
    LogPrint("MSG_PARAMATER");
    // Read into a local first, so a message shorter than 224 bytes leaves the kept block whole.
    std::array<uint8_t, 220> block;
    if (!MessageReader(packet).Bytes(4, block.size(), block.data())) {
        LogPrint("MSG_PARAMATER of %u bytes dropped", packet.GetSize());
        return;
    }
    g_GameParameters = block;
}
