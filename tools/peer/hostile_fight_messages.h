#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// A message a client must drop, named for what is wrong with it.
struct HostileMessage {
    std::string name;
    std::vector<uint8_t> bytes;
};

// The fight's messages in the forms a client must log and drop without a change: each type one
// byte short of the size its builder gives; every count one past what its message holds (the
// states past 20, the drops past 8, the cluster's, skill lists' entries past the message's end);
// coordinates that are not numbers in a cast and a perform; an event reminder whose texts end
// nowhere; a script or layout name reaching out of its folder with "../". They name the player and the
// monster by the ids given.
std::vector<HostileMessage> HostileFightMessages(uint32_t player, uint32_t monster);

}  // namespace peer
