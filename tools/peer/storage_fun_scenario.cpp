/*
 * Answers storage moves and a two-step NPC dialog for connections that have entered the scene.
 * Begin opens a visit per connection, holding the NPC and the money stored so far, and both
 * handlers refuse requests without one. An accepted storage move is sent back with the same
 * fields, while the dialog goes by how many choices the request carries. Refused requests are
 * logged and get no answer.
 */
#include "peer/storage_fun_scenario.h"

#include "peer/item_messages.h"
#include "peer/npc_quest_messages.h"
#include "peer/object_messages.h"
#include "peer/peer_server.h"
#include "peer/storage_fun_requests.h"

namespace peer {

void StorageFunScenario::Install(PeerServer& server) {
    server_ = &server;
    // When off, no handler is registered, but the server is already kept for Log.
    if (!on_) return;
    server.SetHandler(Port::kGame, kMsgStorageItem,
                      [this](Link& link, const ByteReader& request) { OnStorageItem(link, request); });
    server.SetHandler(Port::kGame, kMsgNpcFun,
                      [this](Link& link, const ByteReader& request) { OnNpcFun(link, request); });
}

void StorageFunScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

// The entries not listed are zero, so this page holds 7, 0, 9 and seventeen zeros.
std::array<int32_t, 20> StorageFunScenario::PageOptions() { return {7, 0, 9}; }
std::array<int32_t, 20> StorageFunScenario::ShortPageOptions() { return {3}; }

void StorageFunScenario::Begin(Link& link, uint32_t npc) {
    // A second call for the same connection replaces its visit, so earlier stored money is not
    // carried over.
    if (on_) visits_[link.Id()] = Visit{npc, 0};
}

void StorageFunScenario::Forget(int connection) { visits_.erase(connection); }

void StorageFunScenario::OnStorageItem(Link& link, const ByteReader& request) {
    std::string fault;
    const auto move = ReadStorageRequest(request, &fault);
    if (!move) {
        Log("bad request: MSG_STORAGE_ITEM: " + fault);
        return;
    }
    const auto found = visits_.find(link.Id());
    if (found == visits_.end()) {
        Log("bad request: MSG_STORAGE_ITEM before the scene entry");
        return;
    }
    Visit& visit = found->second;
    if (move->money != 0) {
        // Keeps the stored sum from going below zero: with 100 stored, taking 150 is refused and
        // the sum stays 100.
        if (move->into == 0 && move->money > visit.storedMoney) {
            Log("bad request: MSG_STORAGE_ITEM takes " + std::to_string(move->money) + " of " +
                std::to_string(visit.storedMoney) + " stored");
            return;
        }
        visit.storedMoney += move->into ? move->money : -move->money;
        Log("storage: money " + std::string(move->into ? "in " : "out ") + std::to_string(move->money));
    } else {
        // Item moves are logged without a record of the contents, so any well-formed one is
        // accepted.
        Log("storage: item " + std::string(move->into ? "in" : "out") + " slot " +
            std::to_string(move->storageSlot) + " bag " + std::to_string(move->bag) + " " +
            std::to_string(move->bagSlot) + " storage " + std::to_string(move->storage));
    }
    link.Send(StorageItem(
        StorageMove{move->storageSlot, move->bag, move->bagSlot, move->money, move->into, move->storage}));
    ++storageMoves_;
}

void StorageFunScenario::OnNpcFun(Link& link, const ByteReader& request) {
    std::string fault;
    const auto choice = ReadNpcFunRequest(request, &fault);
    if (!choice) {
        Log("bad request: MSG_NPCFUN: " + fault);
        return;
    }
    const auto found = visits_.find(link.Id());
    // The missing visit is tested first because the NPC comparison reads from it.
    if (found == visits_.end() || static_cast<int32_t>(found->second.npc) != choice->npc ||
        choice->function != kFunction || choice->values.empty()) {
        Log("bad request: MSG_NPCFUN: NPC " + std::to_string(choice->npc) + " function " +
            std::to_string(choice->function) + " is no dialog of the scene");
        return;
    }
    ++functionRequests_;
    // One value asks for the page, and two or more finish the dialog: {7} sends pages, {7, 0} logs
    // the choices 7 0.
    if (choice->values.size() == 1) {
        Log("function: page sent");
        // Two messages go out in this order, the cut short page and then the full one.
        link.Send(CutTo(LuaFullWin(choice->npc, kFunction, ShortPageOptions(), 0), 92));
        link.Send(LuaFullWin(choice->npc, kFunction, PageOptions(), 0));
        return;
    }
    std::string path;
    for (const int32_t value : choice->values) {
        path += ' ';
        path += std::to_string(value);
    }
    Log("function: dialog done with choices" + path);
    ++finishedDialogs_;
}

}  // namespace peer
