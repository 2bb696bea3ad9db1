#include "peer/login_messages.h"

#include "peer/byte_writer.h"
#include "peer/message_ids.h"

namespace peer {

std::optional<LoginRequest> ReadLogin(const ByteReader& request) {
    if (request.Size() != 136 || request.SizeField() != 136) return std::nullopt;
    LoginRequest login;
    login.account = request.Text(4, 32);
    login.password = request.Text(36, 32);
    login.hardwareAddress = request.Text(68, 64);
    login.version = request.U32(132);
    return login;
}

std::optional<SelectServerRequest> ReadSelectServer(const ByteReader& request) {
    if (request.Size() != 44 || request.SizeField() != 44) return std::nullopt;
    SelectServerRequest select;
    select.account = request.Text(4, 32);
    select.serverId = request.U8(36);
    select.key = request.I32(40);
    return select;
}

std::vector<uint8_t> LoginReturnInfo(uint8_t result) {
    return ByteWriter(kLoginReturnInfo, 8).U8(4, result).Take();
}

std::vector<uint8_t> GameServerInfo(const ServerEntry& server) {
    return ByteWriter(kGameServerInfo, 84)
        .U8(40, server.id)
        .I32(44, server.key)
        .Text(48, 32, server.name)
        .U8(80, server.status)
        .Take();
}

std::vector<uint8_t> GameServerReady(uint8_t serverId, const std::string& address, uint16_t port, bool busy,
                                     const std::string& ticket) {
    return ByteWriter(kGameServerReady, 72)
        .U8(4, serverId)
        .Text(5, 35, address)
        .U16(40, port)
        .U8(44, busy ? 1 : 0)
        .Text(45, 25, ticket)
        .Take();
}

}  // namespace peer
