// Any message sequence from a server, through the real network client over loopback, into
// the message pump: the minimum-size checks of the message table and every handler installed
// in the pump's dispatcher. The stream arrives in two pieces; the server then hangs up, so the
// last messages are pumped from a lost connection as well.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/net_client.h"
#include "protocol/message_pump.h"
#include "support/loopback_peer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::LoopbackPeer peer;
    std::string_view stream(reinterpret_cast<const char*>(data), size);
    // One client for the process, as the game keeps one: each Connect starts it afresh.
    if (!g_pNetClient) g_pNetClient = CreateWireClient();
    peer.Connect(g_pNetClient);
    size_t half = stream.size() / 2;
    peer.Deliver(stream.substr(0, half));
    g_pNetClient->Update();
    ProcessNetMessages();
    peer.Deliver(stream.substr(half));
    g_pNetClient->Update();
    ProcessNetMessages();
    peer.Hangup();
    g_pNetClient->Update();
    // A lost connection answers -1 only once every queued message has been handled.
    if (ProcessNetMessages() != -1 || g_pNetClient->FrontPacket()) __builtin_trap();
    peer.Reset();
    g_pNetClient->Close();
    return 0;
}
