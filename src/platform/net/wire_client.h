#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/net_client.h"

// INetClient over one non-blocking TCP socket, polled from the client's thread.
class WireClient final : public INetClient {
public:
    WireClient() = default;
    WireClient(const WireClient&) = delete;
    WireClient& operator=(const WireClient&) = delete;

    void Release() override;
    bool Init(const char* address, int port) override;
    bool Connect() override;
    void Close() override;
    void Update() override;
    int GetState() override;
    NetPacket* FrontPacket() override;
    bool Send(const void* record, int length) override;
    int PopPacket() override;
    void AwaitAnswer(uint16_t type) override;

    // How long Connect waits for the server to answer; the login tries three times in a row.
    static constexpr int kConnectTimeoutMs = 3000;
    void SetConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
    // Requests not yet taken by the socket; more than this means the server stopped reading.
    static constexpr size_t kMaxPendingSendBytes = 4u << 20;
    // Bytes taken in by one Update, so a flooding server cannot hold the frame.
    static constexpr size_t kMaxReceiveBytesPerUpdate = 1u << 20;
    // How long a server may send nothing at all while an answer is awaited: the limit the login
    // stage gives the server's answers too.
    static constexpr uint64_t kSilenceLimitMs = 30000;
    // Memory the send buffer holds, sent prefix included; tests bound it under a backlog.
    size_t SendBufferCapacity() const { return outbox_.capacity(); }

    // The connection's own port on this machine, 0 without a connection: what the server sees
    // the client as.
    uint16_t LocalPort() const;
    // Bytes the socket took, and bytes taken from it, since the last Connect.
    uint64_t BytesSent() const { return bytesSent_; }
    uint64_t BytesReceived() const { return bytesReceived_; }

private:
    ~WireClient() override;
    // Closes the socket and forgets the bytes in flight both ways.
    void EndStream();
    // Ends the connection but keeps the complete messages already received.
    void Drop(const char* why);
    void Flush();
    void Receive();
    void Frame();
    // Ends a connection whose server has said nothing for the silence limit while an answer
    // is awaited.
    void CheckSilence();

    std::string address_;
    int port_ = 0;
    int connectTimeoutMs_ = kConnectTimeoutMs;
    int socket_ = -1;
    int state_ = kStateIdle;
    std::deque<std::unique_ptr<NetPacket>> received_;
    std::vector<unsigned char> inbox_;  // bytes of messages not complete yet
    size_t inboxStart_ = 0;
    std::vector<unsigned char> outbox_;  // bytes the socket has not taken yet
    size_t outboxStart_ = 0;
    uint64_t bytesSent_ = 0;
    uint64_t bytesReceived_ = 0;
    // The type of the answer awaited, -1 for none; the times on the game's clock.
    int awaitedType_ = -1;
    uint64_t awaitedSinceMs_ = 0;
    uint64_t lastReceivedMs_ = 0;
};
