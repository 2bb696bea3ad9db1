#pragma once
#include <cstdint>
#include <deque>
#include <string>

// The requests of the login stage that wait for an answer, by the message that answers them.
enum class LoginRequest : uint8_t {
    // The chosen server, answered by its hand-over.
    kServerChoice,
    // A role's entry into the world, answered by the player's own data.
    kEntry,
    // A role's deletion or creation: one message answers either, in the order they were sent.
    kRoleChange,
};

// The login stage's watch over its server. Every request sent waits for its own answer (the
// chosen server's hand-over, a role's entry into the world, its deletion or its creation) for at
// most kAnswerSeconds on the monotonic clock, however many wait at once; an answer ends only the
// oldest wait of the requests it answers. The server that leaves a request unanswered is given
// up on: the connection is closed and the time-out notice shown. A connection lost meanwhile, or
// on a page that waits for nothing, is told by the lost-connection notice, once until the next
// accepted login or chosen server. Either notice's OK goes back to the login page (the role
// page's action).
class LoginWatch {
public:
    // As long as the client gives its server for any answer of the login stage.
    static constexpr int32_t kAnswerSeconds = 30;

    // The request just sent waits for its answer from now; `what` names it in the log line of a
    // wait that runs out. The waits already running run on.
    void Await(LoginRequest request, std::string what);
    // An answer to a request of that kind came: the oldest such wait ends, as the server answers
    // in order. An answer nothing waits for changes nothing.
    void Answered(LoginRequest request);
    // Nothing is waited for any more: the player went back, or no answer can come.
    void EndAll() { waits_.clear(); }
    bool IsAwaiting(LoginRequest request) const;
    bool IsAwaiting() const { return !waits_.empty(); }
    // Every interface step of a login stage module on its connection: a lost connection ends the
    // waits with the lost-connection notice; a wait run out gives up on the server.
    void Watch(bool lost);
    void ArmDisconnectNotice() { disconnectArmed_ = true; }

private:
    struct Wait {
        LoginRequest request;
        uint64_t sinceMs;
        std::string what;
    };

    // Closes the connection and shows the time-out notice in place of whatever the box showed.
    void GiveUp();
    // The lost-connection notice, when armed.
    void ShowDisconnect();

    // In the order the requests were sent, so the first is the first to run out.
    std::deque<Wait> waits_;
    bool disconnectArmed_ = true;
};
