#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/net/message_header.h"
#include "protocol/message_pump.h"

// Requests are plain packed records that begin with a MessageHeader. Every one starts zero-filled
// so that no stray memory reaches the server, and carries its own record size in the size
// field, which is also the length handed to Send.
template <class Record>
Record MakeRequest(uint16_t type) {
    static_assert(std::is_trivially_copyable_v<Record> && sizeof(Record) >= sizeof(MessageHeader));
    static_assert(sizeof(Record) <= kMaxMessageSize);
    Record record;
    std::memset(&record, 0, sizeof record);
    MessageHeader header{static_cast<uint16_t>(sizeof(Record)), type};
    std::memcpy(&record, &header, sizeof header);
    return record;
}

// Sends the whole record through g_pNetClient; false when there is none or it refused.
template <class Record>
bool SendRequest(const Record& record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    return g_pNetClient && g_pNetClient->Send(&record, static_cast<int>(sizeof record));
}

// A request without payload (the ping): the four header bytes, with 4 as its size.
bool SendHeaderOnly(uint16_t type);
// The same for a request whose answer comes under its own type (the keep-alive's ping): once
// sent, the connection waits for that answer, and a server that falls silent meanwhile counts
// as gone after the connection's silence limit (INetClient::AwaitAnswer). False when it could
// not go.
bool SendAwaitingAnswer(uint16_t type);
