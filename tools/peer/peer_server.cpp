/*
 * Plays the server end of a login and a game connection on the loopback address, driven by one
 * poll loop. Each turn accepts clients, moves queued pushes and due delayed messages into the
 * outboxes, reads and frames requests, hands them to the installed handlers and writes out what
 * the sockets take. Handlers answer through a link that only fills the outbox or marks the
 * connection, so the turn does the sending and closing. The connection list belongs to whichever
 * thread runs the turns and has no lock; the records, open counts and queued pushes are shared
 * under the mutex. Handlers are installed first, then the server listens, and stopping joins the
 * thread before any descriptor is closed.
 */
#include "peer/peer_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace peer {

struct PeerServer::Connection {
    int fd = -1;
    Port port = Port::kLogin;
    int id = 0;
    size_t traffic = 0;  // its record in traffic_
    // Holds bytes not yet framed: an incomplete request waits here for its rest, and whole
    // requests wait here while the server is silent.
    std::vector<uint8_t> inbox;
    std::vector<uint8_t> outbox;
    // These three are running totals owned by the serving thread; Note copies them to where other
    // threads may read them.
    uint64_t received = 0;
    uint64_t sent = 0;
    uint64_t pushed = 0;
    // Messages sent with a delay, in the order they fall due (those due together in the order
    // they were sent).
    struct Delayed {
        uint64_t due;  // on the server's clock
        std::vector<uint8_t> message;
        std::function<bool()> stillDue;  // empty: it always goes
    };
    std::vector<Delayed> delayed;
    // Reads and handles nothing more, but the outbox is still written out before the end.
    bool closing = false;
    // Ended: nothing more is written, and the turn that finds this set closes the socket and
    // erases the connection.
    bool gone = false;
};

class PeerServer::LinkImpl : public Link {
public:
    // The time is fixed when the handler starts, so all delays given in one handler count from the
    // same instant however long it runs.
    LinkImpl(Connection& c, uint64_t now) : c_(c), now_(now) {}
    int Id() const override { return c_.id; }
    void Send(std::vector<uint8_t> message) override {
        c_.outbox.insert(c_.outbox.end(), message.begin(), message.end());
    }
    void SendAfterIf(std::vector<uint8_t> message, uint32_t delayMs,
                     std::function<bool()> stillDue) override {
        const uint64_t due = now_ + delayMs;
        // Stops at the first message due strictly later, so equal times keep their sending order:
        // with 100 and 200 waiting, a new one due at 100 goes between them.
        const auto later = std::find_if(c_.delayed.begin(), c_.delayed.end(),
                                        [due](const auto& waiting) { return waiting.due > due; });
        c_.delayed.insert(later, {due, std::move(message), std::move(stillDue)});
    }
    // Only marks the connection. Delayed messages that are not yet due when the outbox runs empty
    // are dropped with it.
    void Close() override { c_.closing = true; }

private:
    Connection& c_;
    uint64_t now_;
};

namespace {

// Bound to a free loopback port without listening: connections to it are refused for as long as
// the socket stays open, and no other program can take the port meanwhile.
int BindOnly(uint16_t* bound) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    // The port was left at zero, so the system picks one at bind, and getsockname is the only way
    // to learn which.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *bound = ntohs(at.sin_port);
    return fd;
}

int ListenOn(uint16_t port, uint16_t* bound) {
    // Non-blocking because Accept calls accept4 until it fails; on a blocking listener that last
    // call would hang the loop.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    // Lets a restarted server take the same port again while old connections on it are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(port);
    socklen_t length = sizeof at;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *bound = ntohs(at.sin_port);
    return fd;
}

const char* PortName(Port port) { return port == Port::kLogin ? "login" : "game"; }

}  // namespace

PeerServer::PeerServer()
    : clock_([] {
          return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count());
      }) {}

PeerServer::~PeerServer() { Stop(); }

void PeerServer::SetLog(LogSink sink) { log_ = std::move(sink); }

// A second handler for the same port and type replaces the first.
void PeerServer::SetHandler(Port port, uint16_t type, Handler handler) {
    handlers_[{port, type}] = std::move(handler);
}

void PeerServer::SetCloseHandler(CloseHandler handler) { onClose_ = std::move(handler); }

void PeerServer::SetRequestHook(RequestHook hook) { onRequest_ = std::move(hook); }

void PeerServer::SetClock(PeerClock clock) { clock_ = std::move(clock); }

// Shortens the wait to the earliest delayed message. With waitMs 100 and the clock at 1000, a
// message due at 1030 gives 30 and one due at 990 gives 0. A negative waitMs means no limit to
// poll, so the first delayed message found replaces it.
int PeerServer::PollWait(int waitMs) const {
    // A silent server sends nothing that falls due.
    if (silent_) return waitMs;
    const uint64_t now = clock_();
    int wait = waitMs;
    for (const auto& c : connections_)
        for (const auto& waiting : c->delayed) {
            const uint64_t due = waiting.due;
            // The test for a past time comes first because the unsigned difference would wrap, and
            // the cap keeps the cast to int in range.
            const int left = due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, INT32_MAX));
            if (wait < 0 || left < wait) wait = left;
        }
    return wait;
}

void PeerServer::DeliverDelayed() {
    const uint64_t now = clock_();
    for (auto& c : connections_) {
        auto due = c->delayed.begin();
        // The list is ordered by due time, so the first message still in the future ends the walk:
        // at 500, those due at 400 and 500 are taken and one due at 501 stays.
        for (; due != c->delayed.end() && due->due <= now; ++due)
            if (!due->stillDue || due->stillDue())
                c->outbox.insert(c->outbox.end(), due->message.begin(), due->message.end());
        // Removes the refused messages along with the sent ones, so each stillDue is asked once.
        c->delayed.erase(c->delayed.begin(), due);
    }
}

void PeerServer::Log(const std::string& line) const {
    if (log_) log_(line);
}

bool PeerServer::Listen(uint16_t loginPort, uint16_t gamePort) {
    if (thread_.joinable() || loginListener_ >= 0) return false;
    loginListener_ = ListenOn(loginPort, &loginPort_);
    gameListener_ = ListenOn(gamePort, &gamePort_);
    deadSocket_ = BindOnly(&deadPort_);
    // One failure undoes all three sockets, so a failed Listen leaves nothing open and can be
    // tried again.
    if (loginListener_ < 0 || gameListener_ < 0 || deadSocket_ < 0) {
        CloseAll();
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared here and not in Stop, so the records can still be read after the server has stopped.
    // The requests and the connection ids carry on across a restart.
    traffic_.clear();
    return true;
}

bool PeerServer::Start(uint16_t loginPort, uint16_t gamePort) {
    if (!Listen(loginPort, gamePort)) return false;
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) {
        CloseAll();
        return false;
    }
    // An earlier Stop leaves these set, so they are reset before the new thread can look at them.
    stopping_ = false;
    stopRequested_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void PeerServer::Pump(int waitMs) {
    // Refused while a thread runs, because both would then work on the connection list without a
    // lock.
    if (thread_.joinable() || loginListener_ < 0) return;
    // A connection accepted in one turn is read in the next, so the turns go on while anything
    // was ready; three do everything. The bound keeps a socket that stays ready without making
    // progress (a listener whose accept fails for want of descriptors) from holding the caller.
    constexpr int kMostTurns = 8;
    // Only the first turn may wait. A turn that found nothing ready has still delivered pushes and
    // due messages before it ends the loop.
    for (int turn = 0, wait = waitMs; turn < kMostTurns && Turn(wait) > 0; ++turn, wait = 0) {
    }
}

void PeerServer::Stop() {
    if (thread_.joinable()) {
        // Set before the wake-up is written, so that the thread finds the request when it reads
        // the descriptor.
        stopRequested_ = true;
        uint64_t one = 1;
        if (::write(wake_, &one, sizeof one) < 0) Log("peer: cannot wake the server thread");
        // The thread must have ended before CloseAll closes the descriptors and connections it
        // uses.
        thread_.join();
    }
    CloseAll();
}

void PeerServer::Push(Port port, std::vector<uint8_t> message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pushes_.emplace_back(port, std::move(message));
    }
    // Without a thread there is nothing to wake: the next pump takes the message up.
    uint64_t one = 1;
    if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) Log("peer: cannot wake the server thread");
}

void PeerServer::HangUp(Port port) { Push(port, {}); }

void PeerServer::SetSilent(bool silent) {
    // The exchange makes a repeated call do nothing: only a real change is logged and wakes the
    // thread.
    if (silent_.exchange(silent) == silent) return;
    Log(silent ? "peer: silent from now on, answering nothing" : "peer: answering again");
    // The thread may be waiting in a poll set up for the old state; woken, it asks again for
    // writable sockets and takes up the requests held in the inboxes.
    uint64_t one = 1;
    if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) Log("peer: cannot wake the server thread");
}

void PeerServer::DeliverPushes() {
    std::vector<std::pair<Port, std::vector<uint8_t>>> pushes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Takes the whole queue at once, so the lock is not held while messages are logged and
        // delivered.
        pushes.swap(pushes_);
    }
    for (auto& [port, message] : pushes) {
        Connection* newest = nullptr;
        // Connections are kept in the order they were accepted, so the last match is the newest.
        // If that one is ending, the push is dropped and does not fall back to an older
        // connection.
        for (auto& c : connections_)
            if (c->port == port) newest = c.get();
        if (newest == nullptr || newest->gone || newest->closing) {
            Log(std::string("peer: no open ") + PortName(port) + " connection; " +
                (message.empty() ? std::string("no hang-up")
                                 : "message " + std::to_string(ByteReader(message).Type()) + " not pushed"));
            continue;
        }
        if (message.empty()) {
            Log(std::string("peer: hanging up on ") + PortName(port) + " connection " +
                std::to_string(newest->id));
            // Marked closing, not gone, so messages pushed earlier still go out; later ones in the
            // same batch find it closing and are dropped.
            newest->closing = true;
            continue;
        }
        newest->outbox.insert(newest->outbox.end(), message.begin(), message.end());
        ++newest->pushed;
    }
}

void PeerServer::CloseAll() {
    // Connections ended this way do not reach the close handler.
    for (auto& c : connections_) ::close(c->fd);
    connections_.clear();
    for (int* fd : {&loginListener_, &gameListener_, &deadSocket_, &wake_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Marks the records closed and zeroes the counts, which lets a caller in WaitForNoConnections
    // return.
    for (ConnectionTraffic& t : traffic_) t.open = false;
    open_[0] = open_[1] = 0;
    changed_.notify_all();
}

void PeerServer::Run() {
    while (!stopping_ && Turn(100) >= 0) {
    }
    stopping_ = true;
}

int PeerServer::Turn(int waitMs) {
    // The first three places are fixed, so the connection at index i is polled at i + 3.
    std::vector<pollfd> fds = {{wake_, POLLIN, 0}, {loginListener_, POLLIN, 0}, {gameListener_, POLLIN, 0}};
    for (auto& c : connections_) {
        // A closing connection reads nothing more; its end-of-stream would wake the loop forever.
        short events = c->closing ? 0 : POLLIN;
        // Asked only when there is something to write: an idle socket is nearly always writable
        // and would end every poll at once.
        if (!c->outbox.empty() && !silent_) events |= POLLOUT;
        fds.push_back({c->fd, events, 0});
    }
    // Without a thread there is no wake-up descriptor; poll passes over a negative one.
    int ready = poll(fds.data(), fds.size(), PollWait(waitMs));
    if (ready < 0) return errno == EINTR ? 0 : -1;
    if (fds[0].revents) {
        uint64_t wakes = 0;
        // Reading resets the event counter; otherwise the descriptor would stay ready and the loop
        // would spin.
        if (::read(wake_, &wakes, sizeof wakes) < 0 && errno != EAGAIN) return -1;
        if (stopRequested_) return -1;
    }
    if (fds[1].revents & POLLIN) Accept(loginListener_, Port::kLogin);
    if (fds[2].revents & POLLIN) Accept(gameListener_, Port::kGame);
    // Before this turn's requests: a push goes behind the answers given before it came.
    if (!silent_) {
        DeliverPushes();
        DeliverDelayed();
    }
    // Connections accepted this turn were appended after the set was built, so the older indexes
    // still match and the new ones wait for the next turn.
    for (size_t i = 3; i < fds.size(); ++i) {
        Connection& c = *connections_[i - 3];
        // Poll reports a hang-up or error even when no event was asked for. A connection with
        // nothing to read but a filled inbox is one whose requests waited out a silence.
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
            Read(c);
        else if (!c.inbox.empty())
            HandleInbox(c);
        // What a silent server had still to write stays unwritten; a connection ending meanwhile
        // drops it.
        if (!c.gone && !c.outbox.empty() && !silent_) Write(c);
        if (!c.gone && c.closing && (c.outbox.empty() || silent_)) c.gone = true;
    }
    // Copied before the ended connections are erased, so their last counts reach the records.
    for (const auto& c : connections_) Note(*c);
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!(*it)->gone) {
            ++it;
            continue;
        }
        ::close((*it)->fd);
        // Kept aside because erasing destroys the connection.
        Port port = (*it)->port;
        int id = (*it)->id;
        size_t traffic = (*it)->traffic;
        it = connections_.erase(it);
        // Called before the mutex is taken, since a handler that calls Push or Traffic locks it
        // too, and before the count drops, so a caller in WaitForNoConnections returns after the
        // handler has run.
        if (onClose_) onClose_(port, id);
        std::lock_guard<std::mutex> lock(mutex_);
        traffic_[traffic].open = false;
        --open_[static_cast<int>(port)];
        changed_.notify_all();
    }
    return ready;
}

void PeerServer::Accept(int listener, Port port) {
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        int fd =
            ::accept4(listener, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        const int id = nextId_++;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            traffic_.push_back(ConnectionTraffic{port, id, ntohs(from.sin_port)});
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->port = port;
            c->id = id;
            // An index and not a pointer, because the vector may move its records as it grows.
            c->traffic = traffic_.size() - 1;
            connections_.push_back(std::move(c));
            ++open_[static_cast<int>(port)];
            changed_.notify_all();
        }
        Log(std::string("peer: ") + PortName(port) + " connection " + std::to_string(id) + " opened");
    }
}

void PeerServer::Read(Connection& c) {
    uint8_t chunk[65536];
    bool ended = false;
    for (;;) {
        ssize_t got = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            c.inbox.insert(c.inbox.end(), chunk, chunk + got);
            c.received += static_cast<uint64_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // Zero bytes means the client finished sending; any error but "nothing to read now" means
        // the connection is broken.
        ended = got == 0 || !(errno == EAGAIN || errno == EWOULDBLOCK);
        break;
    }
    // Requests that arrived complete before the client hung up are still recorded and answered;
    // those behind one whose answer ends the connection are not.
    HandleInbox(c);
    // A client that stopped sending may still be reading: what was answered goes out before the
    // connection ends (a broken connection fails that write and ends at once).
    if (ended) c.closing = true;
}

void PeerServer::HandleInbox(Connection& c) {
    if (silent_) return;
    size_t at = 0;
    while (!c.gone && !c.closing && c.inbox.size() - at >= 4) {
        // The size is little-endian and counts the whole request, itself included: bytes 10 and 1
        // give 10 + 256 = 266.
        size_t size = c.inbox[at] | (c.inbox[at + 1] << 8);
        // The lower bound also keeps the loop moving, as a size of 0 would never advance it.
        if (size < 4 || size > kMaxRequestSize) {
            Log("peer: request size " + std::to_string(size) + " out of range; connection " +
                std::to_string(c.id) + " ended");
            // Gone, not closing, so answers still in the outbox are not written.
            c.gone = true;
            break;
        }
        // The rest has not arrived. With 10 bytes holding a request of 6 and the start of one of
        // 8, the first is handled and 4 bytes stay for the next read.
        if (c.inbox.size() - at < size) break;
        std::vector<uint8_t> bytes(c.inbox.begin() + static_cast<std::ptrdiff_t>(at),
                                   c.inbox.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        Handle(c, std::move(bytes));
    }
    c.inbox.erase(c.inbox.begin(),
                  c.inbox.begin() + static_cast<std::ptrdiff_t>(std::min(at, c.inbox.size())));
}

void PeerServer::Handle(Connection& c, std::vector<uint8_t> bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the handler runs, so a caller woken by WaitForRequest may be ahead of
        // the answer.
        requests_.push_back(Request{c.port, c.id, bytes});
        changed_.notify_all();
    }
    if (onRequest_) onRequest_(c.port, c.port == Port::kLogin ? loginPort_ : gamePort_, bytes);
    ByteReader request(bytes);
    auto found = handlers_.find({c.port, request.Type()});
    if (found == handlers_.end()) {
        Log(std::string("peer: ") + PortName(c.port) + " request " + std::to_string(request.Type()) +
            " not answered");
        return;
    }
    // Lives on the stack, so a handler must not keep the link; the mutex is free here, so it may
    // call Push.
    LinkImpl link(c, clock_());
    found->second(link, request);
}

void PeerServer::Write(Connection& c) {
    while (!c.outbox.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and by default end the process.
        ssize_t sent = ::send(c.fd, c.outbox.data(), c.outbox.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            c.outbox.erase(c.outbox.begin(), c.outbox.begin() + sent);
            c.sent += static_cast<uint64_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        // The socket is full; the rest stays in the outbox and the next turn polls for room.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        c.gone = true;
        return;
    }
}

void PeerServer::Note(const Connection& c) {
    std::lock_guard<std::mutex> lock(mutex_);
    ConnectionTraffic& t = traffic_[c.traffic];
    t.received = c.received;
    t.sent = c.sent;
    t.unsent = c.outbox.size();
    t.pushed = c.pushed;
}

std::vector<Request> PeerServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<ConnectionTraffic> PeerServer::Traffic() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return traffic_;
}

bool PeerServer::WaitForRequest(Port port, uint16_t type, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (const Request& r : requests_)
            if (r.port == port && r.Type() == type) return true;
        return false;
    });
}

bool PeerServer::WaitForNoConnections(Port port, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count starts at 0, so this answers true at once if no client has connected yet.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return open_[static_cast<int>(port)] == 0; });
}

}  // namespace peer
