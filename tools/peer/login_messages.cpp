/*
 * Translates between the login port's raw bytes and plain structs. An incoming request is first
 * copied into a fixed-layout record and its fields are then read and checked, so the caller gets
 * either a complete struct or nothing and a reason in fault. Each outgoing message starts as a
 * record made for its message id, has its fields filled in and is turned into bytes for the caller
 * to send. No state is kept between calls.
 */
#include "peer/login_messages.h"

#include <cctype>

#include "peer/message_ids.h"
#include "peer/record_io.h"
#include "peer/wire_records.h"

namespace peer {

namespace {

// "%02X-%02X-%02X-%02X-%02X-%02X": six upper-case pairs joined by hyphens.
bool IsAdapterAddress(const std::string& text) {
    // Six pairs and five hyphens make 6 * 2 + 5 = 17 characters. The loop below judges characters
    // by position alone, so the length has to be settled first.
    if (text.size() != 17) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Positions 2, 5, 8, 11 and 14 must be hyphens, the rest digits or A to F. The cast
        // matters because isdigit is undefined for negative values, which a plain char can hold.
        bool ok =
            i % 3 == 2 ? c == '-' : (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'));
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::optional<LoginRequest> ReadLogin(const ByteReader& request, std::string* fault) {
    auto record = CopyExact<LoginRecord>(request, fault);
    if (!record) return std::nullopt;
    LoginRequest login;
    // The chain stops at the first field that fails, so fault speaks of that field and the later
    // ones are not read.
    if (!ReadField(record->account, sizeof record->account, "account", &login.account, fault) ||
        !ReadField(record->password, sizeof record->password, "password", &login.password, fault) ||
        !ReadField(record->hardwareAddress, sizeof record->hardwareAddress, "hardware address",
                   &login.hardwareAddress, fault))
        return std::nullopt;
    if (login.account.empty()) {
        *fault = "empty account";
        return std::nullopt;
    }
    // Empty means that the client sent no address, which is accepted; the form is demanded only of
    // a text that is there.
    if (!login.hardwareAddress.empty() && !IsAdapterAddress(login.hardwareAddress)) {
        *fault = "hardware address '" + login.hardwareAddress + "' is neither XX-XX-XX-XX-XX-XX nor zeros";
        return std::nullopt;
    }
    login.version = record->version;
    return login;
}

std::optional<SelectServerRequest> ReadSelectServer(const ByteReader& request, std::string* fault) {
    auto record = CopyExact<SelectServerRecord>(request, fault);
    if (!record) return std::nullopt;
    SelectServerRequest select;
    if (!ReadField(record->account, sizeof record->account, "account", &select.account, fault))
        return std::nullopt;
    if (!AllZero(record->padding, sizeof record->padding)) {
        *fault = "padding after the server id is not zero";
        return std::nullopt;
    }
    select.serverId = record->serverId;
    select.key = record->key;
    return select;
}

std::vector<uint8_t> LoginReturnInfo(uint8_t result) {
    auto record = NewRecord<LoginReturnInfoRecord>(kLoginReturnInfo);
    record.result = result;
    return ToBytes(record);
}

std::vector<uint8_t> GameServerInfo(const ServerEntry& server) {
    auto record = NewRecord<GameServerInfoRecord>(kGameServerInfo);
    record.serverId = server.id;
    record.key = server.key;
    PutField(record.name, sizeof record.name, server.name);
    record.status = server.status;
    return ToBytes(record);
}

std::vector<uint8_t> GameServerReady(uint8_t serverId, const std::string& address, uint16_t port, bool busy,
                                     const std::string& ticket) {
    auto record = NewRecord<GameServerReadyRecord>(kGameServerReady);
    record.serverId = serverId;
    PutField(record.address, sizeof record.address, address);
    record.port = port;
    record.busy = busy ? 1 : 0;
    PutField(record.ticket, sizeof record.ticket, ticket);
    return ToBytes(record);
}

std::vector<uint8_t> LoginQueue(uint32_t position) {
    auto record = NewRecord<LoginQueueRecord>(kLoginQueue);
    record.position = position;
    return ToBytes(record);
}

std::vector<uint8_t> ServerNote(const std::string& text) {
    auto record = NewRecord<ServerNoteRecord>(kServerNote);
    PutField(record.text, sizeof record.text, text);
    return ToBytes(record);
}

}  // namespace peer
