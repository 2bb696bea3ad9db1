// The network client's framing over a real loopback connection: any byte stream, delivered in
// pieces of any size with an update after each, must come out as exactly the messages it holds
// up to the first impossible size field, each one whole and with a zero tail.
//
// Input: byte 0 holds the number of pieces (low 4 bits), whether the server hangs up at the
// end (bit 4) and whether requests are sent between pieces (bit 5); then one byte per piece
// gives its length (0: an update with nothing new); the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "platform/net/message_header.h"
#include "platform/net/net_client.h"
#include "platform/net/net_packet.h"
#include "support/loopback_peer.h"

namespace {

// The messages a correct framing finds in the stream, in order.
std::deque<std::string_view> ExpectedMessages(std::string_view stream) {
    std::deque<std::string_view> messages;
    while (stream.size() >= sizeof(MessageHeader)) {
        uint16_t length =
            static_cast<uint16_t>(static_cast<uint8_t>(stream[0]) | static_cast<uint8_t>(stream[1]) << 8);
        if (length < sizeof(MessageHeader) || length > kMaxMessageSize || length > stream.size()) break;
        messages.push_back(stream.substr(0, length));
        stream.remove_prefix(length);
    }
    return messages;
}

void TakeMessages(INetClient* client, std::deque<std::string_view>& expected) {
    while (NetPacket* packet = client->FrontPacket()) {
        client->PopPacket();
        if (expected.empty() || packet->GetSize() != expected.front().size() ||
            std::memcmp(packet->GetData(), expected.front().data(), packet->GetSize()) != 0)
            __builtin_trap();
        if (packet->GetCapacity() < kNetPacketReadSpan) __builtin_trap();
        for (size_t i = packet->GetSize(); i < packet->GetCapacity(); ++i)
            if (packet->GetData()[i] != 0) __builtin_trap();
        expected.pop_front();
        delete packet;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::LoopbackPeer peer;
    if (size == 0) return 0;
    const size_t pieces = data[0] & 0x0F;
    const bool hangup = (data[0] & 0x10) != 0;
    const bool requests = (data[0] & 0x20) != 0;
    if (size < 1 + pieces) return 0;
    std::string_view stream(reinterpret_cast<const char*>(data) + 1 + pieces, size - 1 - pieces);
    std::deque<std::string_view> expected = ExpectedMessages(stream);

    // One client for the process, as the game keeps one: each Connect starts it afresh.
    static INetClient* client = CreateWireClient();
    peer.Connect(client);
    std::string_view rest = stream;
    for (size_t piece = 0; piece <= pieces; ++piece) {
        size_t length = piece < pieces ? data[1 + piece] : rest.size();
        length = std::min(length, rest.size());
        peer.Deliver(rest.substr(0, length));
        rest.remove_prefix(length);
        if (requests) {
            static const unsigned char kRequest[8] = {8, 0, 0x1C, 0x27, 1, 2, 3, 4};
            static const unsigned char kMislabelled[8] = {9, 0, 0x1C, 0x27, 1, 2, 3, 4};
            client->Send(kRequest, sizeof kRequest);
            if (client->Send(kMislabelled, sizeof kMislabelled)) __builtin_trap();
        }
        client->Update();
        peer.Drain();
        if (piece % 2 == 1) TakeMessages(client, expected);
    }
    if (hangup) {
        peer.Hangup();
        client->Update();
        if (client->GetState() == INetClient::kStateConnected && !client->FrontPacket()) __builtin_trap();
    }
    TakeMessages(client, expected);
    // Everything delivered was taken in: every complete message came out.
    if (!expected.empty()) __builtin_trap();
    peer.Reset();
    client->Close();
    return 0;
}
