#pragma once
#include <cstdint>
#include <string>

#include "state/seconds_interval.h"

// The login stage's watch over its server. One request at a time waits for its answer (the
// chosen server's hand-over, a role's entry into the world, its deletion or its creation) for
// at most kAnswerSeconds; the server that leaves it unanswered is given up on: the connection
// is closed and the time-out notice shown. A connection lost meanwhile, or on a page that waits
// for nothing, is told by the lost-connection notice, once until the next accepted login or
// chosen server. Either notice's OK goes back to the login page (the role page's action).
class LoginWatch {
public:
    // As long as the client gives its server for any answer of the login stage.
    static constexpr int32_t kAnswerSeconds = 30;

    // The request just sent waits for its answer from now; `what` names it in the log line of a
    // wait that runs out. A wait still running gives way to it.
    void Await(std::string what);
    // The answer came, or nothing is waited for any more.
    void Answered() { wait_ = SecondsInterval{}; }
    bool IsAwaiting() const { return wait_.seconds != 0 || wait_.start != 0; }
    // Every interface step of a login stage module on its connection: a lost connection ends the
    // wait with the lost-connection notice; a wait run out gives up on the server.
    void Watch(bool lost);
    void ArmDisconnectNotice() { disconnectArmed_ = true; }

private:
    // Closes the connection and shows the time-out notice in place of whatever the box showed.
    void GiveUp();
    // The lost-connection notice, when armed.
    void ShowDisconnect();

    SecondsInterval wait_;
    std::string what_;
    bool disconnectArmed_ = true;
};
