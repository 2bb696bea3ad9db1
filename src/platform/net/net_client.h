#pragma once
#include <cstdint>

#include "platform/net/net_packet.h"

// The polled network client: one connection at a time, no callbacks. The frame calls Update,
// the message pump takes received messages one by one, and senders hand whole request records
// to Send from the same thread.
class INetClient {
public:
    enum State {
        kStateIdle = 0,       // no connection made yet
        kStateConnected = 1,  // connected, or lost with received messages still queued
        kStateLost = 2,       // closed by Close, by the server or by a broken stream
    };

    // Destroys the object; the caller forgets its pointer.
    virtual void Release() = 0;
    // Stores the server address (numeric or a host name) and port for the next Connect. A
    // connection still open is closed first.
    virtual bool Init(const char* address, int port) = 0;
    // Connects to the stored address, blocking for a bounded time. A connection still open is
    // closed first.
    virtual bool Connect() = 0;
    // Closes the connection and discards everything queued both ways; the state becomes lost.
    // The object stays usable for a new Init and Connect.
    virtual void Close() = 0;
    // Sends what is pending and takes in whatever has arrived.
    virtual void Update() = 0;
    // A lost connection reads as connected while a complete received message is still
    // queued, so the last answer of a server that hung up is still handled.
    virtual int GetState() = 0;
    // The oldest received message, or null; still owned by the client until PopPacket.
    virtual NetPacket* FrontPacket() = 0;
    // Queues one request of `length` bytes. False when not connected, when the record is not a
    // well-formed message of exactly that length, or when the connection broke.
    virtual bool Send(const void* record, int length) = 0;
    // Removes the front message; its caller now owns it. Answers the number of messages still
    // queued, or -1 when there was none.
    virtual int PopPacket() = 0;
    // The request of this type just sent wants its answer, a message of the same type (the
    // keep-alive's ping). Until one arrives, a server that sends no byte at all for the silence
    // limit, counted from this call or from the last bytes received, whichever came later, is
    // taken for hung: Update then ends the connection as a broken one ends. A live server's
    // quiet while nothing is awaited is never a loss. One wait at a time: a second call before
    // the answer keeps the first one's start.
    virtual void AwaitAnswer(uint16_t type) = 0;

protected:
    virtual ~INetClient() = default;
};

// The only way to make a client: a new one over TCP.
INetClient* CreateWireClient();
