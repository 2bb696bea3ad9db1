#pragma once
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
    // Ends the connection once everything sent on it has gone out.
    virtual void Close() = 0;
};

using Handler = std::function<void(Link& link, const ByteReader& request)>;
using CloseHandler = std::function<void(Port port, int connection)>;
using LogSink = std::function<void(const std::string& line)>;
// Sees every request as it arrives, before its handler, with the number of the port it came in on.
using RequestHook = std::function<void(Port port, uint16_t portNumber, const std::vector<uint8_t>& bytes)>;

// Listens on 127.0.0.1 on a login port and a game port, frames the requests of every connection
// by their size field, records each, and hands it to the handler installed for its port and
// type. Runs on a thread of its own so that a test can play the client on its thread.
class PeerServer {
public:
    PeerServer();
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // Installed before Start; handlers run on the server's thread.
    void SetLog(LogSink sink);
    void SetHandler(Port port, uint16_t type, Handler handler);
    void SetCloseHandler(CloseHandler handler);
    void SetRequestHook(RequestHook hook);

    // Port 0 takes any free port. False when a port cannot be bound.
    bool Start(uint16_t loginPort, uint16_t gamePort);
    void Stop();
    uint16_t LoginPort() const { return loginPort_; }
    uint16_t GamePort() const { return gamePort_; }
    // A loopback port that refuses every connection while the server runs.
    uint16_t DeadPort() const { return deadPort_; }

    std::vector<Request> Requests() const;
    // Waits until a request of this type has arrived on the port (counting earlier ones).
    bool WaitForRequest(Port port, uint16_t type, int timeoutMs) const;
    // Waits until every connection of the port has ended.
    bool WaitForNoConnections(Port port, int timeoutMs) const;

    // Writes to the installed log; never give it a password or a ticket.
    void Log(const std::string& line) const;

    // Requests above this size end their connection.
    static constexpr size_t kMaxRequestSize = 16384;

private:
    struct Connection;
    class LinkImpl;

    void Run();
    void Accept(int listener, Port port);
    void Read(Connection& c);
    void Write(Connection& c);
    void Handle(Connection& c, std::vector<uint8_t> bytes);
    void CloseAll();

    LogSink log_;
    std::map<std::pair<Port, uint16_t>, Handler> handlers_;
    CloseHandler onClose_;
    RequestHook onRequest_;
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

    mutable std::mutex mutex_;  // guards what other threads read: the records and the open counts
    mutable std::condition_variable changed_;
    std::vector<Request> requests_;
    int open_[2] = {0, 0};
};

}  // namespace peer
