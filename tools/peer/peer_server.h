#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "peer/byte_reader.h"

namespace peer {

enum class Port { kLogin, kGame };

// A request as it arrived, kept for the tests to inspect.
struct Request {
    Port port;
    int connection;
    std::vector<uint8_t> bytes;
    uint16_t Type() const { return ByteReader(bytes).Type(); }
};

// The connection a request came in on, valid while its handler runs.
class Link {
public:
    virtual ~Link() = default;
    virtual int Id() const = 0;
    virtual void Send(std::vector<uint8_t> message) = 0;
    // Sends the message once `delayMs` have passed on the server's clock, behind what was sent
    // before then; dropped if the connection ends first.
    void SendAfter(std::vector<uint8_t> message, uint32_t delayMs) {
        SendAfterIf(std::move(message), delayMs, {});
    }
    // The same, but when its time comes the message goes only if `stillDue` (asked then, on the
    // server's thread) answers true, and is dropped otherwise: what the world has changed since
    // the message was made (the player left the place it tells of) no longer reaches the client.
    // Without a `stillDue` it always goes.
    virtual void SendAfterIf(std::vector<uint8_t> message, uint32_t delayMs,
                             std::function<bool()> stillDue) = 0;
    // Ends the connection once everything sent on it has gone out.
    virtual void Close() = 0;
};

using Handler = std::function<void(Link& link, const ByteReader& request)>;
using CloseHandler = std::function<void(Port port, int connection)>;
using LogSink = std::function<void(const std::string& line)>;
// Sees every request as it arrives, before its handler, with the number of the port it came in on.
using RequestHook = std::function<void(Port port, uint16_t portNumber, const std::vector<uint8_t>& bytes)>;
// Milliseconds from a fixed origin, never going backwards.
using PeerClock = std::function<uint64_t()>;

// The bytes of one connection both ways, kept after it ended, so that a caller can match them
// with the client's own counts.
struct ConnectionTraffic {
    Port port;
    int connection;
    uint16_t clientPort;    // the client's end of the connection
    uint64_t received = 0;  // read from the client; each whole request in them went to its handler,
                            // but for those behind one that ended the connection
    uint64_t sent = 0;      // taken by the socket
    uint64_t unsent = 0;    // answered but not yet taken by the socket
    uint64_t pushed = 0;    // messages given to it unasked (Push)
    bool open = true;       // false once the server has closed its end
};

// Listens on 127.0.0.1 on a login port and a game port, frames the requests of every connection
// by their size field, records each, and hands it to the handler installed for its port and
// type. Runs either on a thread of its own (Start), so that a test or a person can play the
// client meanwhile, or on the caller's thread one pump at a time (Listen, then Pump), so that a
// test decides when the server reads and answers.
class PeerServer {
public:
    PeerServer();
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Installed before Listen or Start; handlers run on the thread that runs the server.
    void SetLog(LogSink sink);
    void SetHandler(Port port, uint16_t type, Handler handler);
    void SetCloseHandler(CloseHandler handler);
    void SetRequestHook(RequestHook hook);
    // The clock of delayed sends; the monotonic clock unless a test sets its own.
    void SetClock(PeerClock clock);
    // The clock of delayed sends now, for handlers that time what they sent after a delay.
    uint64_t Now() const { return clock_(); }

    // Listens without a thread: nothing is accepted, read or answered but by Pump. Port 0 takes
    // any free port. False when a port cannot be bound or the server listens already.
    bool Listen(uint16_t loginPort, uint16_t gamePort);
    // Listens and runs the server on a thread of its own until Stop.
    bool Start(uint16_t loginPort, uint16_t gamePort);
    // For a server that listens without a thread: accepts every waiting connection, reads what
    // has arrived, handles every complete request, writes what the sockets take and closes the
    // connections that ended. Waits at most `waitMs` for the first of these to be ready; 0 never
    // blocks.
    void Pump(int waitMs = 0);
    void Stop();
    // Sends a message unasked on the port's newest connection, behind every answer the server
    // gave before it takes the message up: at once on the server's own thread (which this
    // wakes), at the next Pump otherwise. Any thread may call it. With no open connection on the
    // port then, the message is logged and dropped; the connection's `pushed` count tells.
    void Push(Port port, std::vector<uint8_t> message);
    // Ends the port's newest connection unasked, as a server that goes away does: taken up as a
    // push is, so the end follows every message pushed or answered before it. Any thread may
    // call it; with no open connection on the port then, it is logged and dropped.
    void HangUp(Port port);
    // Stops answering, as a server that hangs does, or answers again. While silent the server
    // still accepts connections, reads what arrives and sees a connection the client ends, but
    // handles no request and sends nothing: no answer, no delayed or pushed message. Once it
    // speaks again it handles, in order, the requests that arrived meanwhile. Any thread may
    // call it.
    void SetSilent(bool silent);
    uint16_t LoginPort() const { return loginPort_; }
    uint16_t GamePort() const { return gamePort_; }
    // A loopback port that refuses every connection while the server runs.
    uint16_t DeadPort() const { return deadPort_; }

    std::vector<Request> Requests() const;
    // Every connection accepted since Listen or Start, in the order they came, as of the end of
    // the last pump (or turn of the server's thread).
    std::vector<ConnectionTraffic> Traffic() const;
    // For a server on its own thread: waits until a request of this type has arrived on the
    // port (counting earlier ones).
    bool WaitForRequest(Port port, uint16_t type, int timeoutMs) const;
    // For a server on its own thread: waits until every connection of the port has ended.
    bool WaitForNoConnections(Port port, int timeoutMs) const;

    // Writes to the installed log; never give it a password or a ticket.
    void Log(const std::string& line) const;

    // Requests above this size end their connection.
    static constexpr size_t kMaxRequestSize = 16384;

private:
    struct Connection;
    class LinkImpl;

    void Run();
    // Polls for at most `waitMs`, then does what is ready. Answers how many sockets were ready,
    // or -1 when the wake-up came or the poll failed.
    int Turn(int waitMs);
    void Accept(int listener, Port port);
    void Read(Connection& c);
    // Handles every complete request the connection's inbox holds, unless the server is silent.
    void HandleInbox(Connection& c);
    void Write(Connection& c);
    void Handle(Connection& c, std::vector<uint8_t> bytes);
    // Moves the queued pushes into their connections' outboxes.
    void DeliverPushes();
    // Moves the delayed messages that are due into their connections' outboxes.
    void DeliverDelayed();
    // How long the poll may wait for `waitMs`, so that no delayed message waits past its time.
    int PollWait(int waitMs) const;
    // Copies the connection's counts into its traffic record.
    void Note(const Connection& c);
    void CloseAll();

    LogSink log_;
    std::map<std::pair<Port, uint16_t>, Handler> handlers_;
    CloseHandler onClose_;
    RequestHook onRequest_;
    PeerClock clock_;
    int loginListener_ = -1;
    int gameListener_ = -1;
    int deadSocket_ = -1;
    int wake_ = -1;
    uint16_t loginPort_ = 0;
    uint16_t gamePort_ = 0;
    uint16_t deadPort_ = 0;
    int nextId_ = 1;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::thread thread_;
    bool stopping_ = false;
    std::atomic<bool> stopRequested_{false};  // told by Stop through the wake-up descriptor
    std::atomic<bool> silent_{false};

    mutable std::mutex mutex_;  // guards what other threads touch: the records, the counts, the pushes
    mutable std::condition_variable changed_;
    std::vector<Request> requests_;
    std::vector<ConnectionTraffic> traffic_;
    // Queued by Push, in order; an empty message is a hang-up (HangUp).
    std::vector<std::pair<Port, std::vector<uint8_t>>> pushes_;
    int open_[2] = {0, 0};
};

}  // namespace peer
