#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "peer/byte_reader.h"

namespace peer {

class Link;
class PeerServer;

// The scene NPC's warehouse and its scripted function, beside its talk and quests: every
// well-formed storage request is answered with the move it asked for (money taken out only while
// the warehouse holds that much), and the function dialog runs one page. The first function
// request (the talk's choice alone) is answered by the page once cut one byte short, which the
// client must drop, then whole; the request carrying a choice from that page ends the dialog.
// Requests are read strictly; a bad one is logged and changes nothing. Runs on the server's
// thread; the counts may be read from any.
class StorageFunScenario {
public:
    explicit StorageFunScenario(bool on) : on_(on) {}
    void Install(PeerServer& server);
    // The player entered the scene with the NPC `npc` in view.
    void Begin(Link& link, uint32_t npc);
    void Forget(int connection);

    // The scripted function and its page's option values (0: no option there).
    static constexpr int32_t kFunction = 1;
    static std::array<int32_t, 20> PageOptions();
    // The values of the page cut short, so that a client showing them took the short page.
    static std::array<int32_t, 20> ShortPageOptions();

    // MSG_NPCFUN's handler, for a handler that takes some of the requests first.
    void OnNpcFun(Link& link, const ByteReader& request);

    int StorageMoves() const { return storageMoves_.load(); }
    int FunctionRequests() const { return functionRequests_.load(); }
    int FinishedDialogs() const { return finishedDialogs_.load(); }

private:
    struct Visit {
        uint32_t npc = 0;
        int32_t storedMoney = 0;
    };

    void OnStorageItem(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    const bool on_;
    PeerServer* server_ = nullptr;
    std::map<int, Visit> visits_;
    std::atomic<int> storageMoves_{0};
    std::atomic<int> functionRequests_{0};
    std::atomic<int> finishedDialogs_{0};
};

}  // namespace peer
