// Any walk begin, walk end or reported step of any length through the movement stage, for a
// monster and a player of the scene (the id at 4 picks one of them, or the main player, or
// nobody), then enough 40 ms steps to play every walk out. Whatever arrived, the objects stay
// on the world facing by numbers, their queues stay bounded and the main player's own walk is
// never touched.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "handlers/move_handler.h"
#include "platform/net/net_packet.h"
#include "protocol/message_id.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

constexpr uint16_t kTypes[] = {MSG_WALK_BEGIN, MSG_WALK_END, MSG_WALK_STEP};
constexpr int32_t kIds[] = {1, 7, 10001, 12345};
// Enough steps for a full queue of segments at the largest cap.
constexpr int kTicks = 100 * 70;

bool OnTheWorld(const CGameObject& object) {
    const v3d::Vector3& p = object.GetPosition();
    return std::fabs(p.x) <= CGameObject::kWorldBound && std::fabs(p.z) <= CGameObject::kWorldBound &&
           std::isfinite(object.heading) && std::isfinite(object.targetHeading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SceneRegistry& registry = GetMainModule().registry;
    static CGameObject* monster = nullptr;
    if (!MainPlayer) {
        MainPlayer = registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
        monster = new CGameObject();
        monster->kind = OBJECT_MONSTER;
        monster->SetID(10001);
        registry.AddMonster(monster);
        std::atexit([] { GetMainModule().registry.ReleaseAll(); });
    }
    CPlayer* other = registry.AddPlayer(7, "other", 1.0f, 1.0f, 0);
    g_nCurModuleID = MODULE_MAIN;

    // The input is a series of messages, each led by its own size field.
    size_t at = 0;
    while (at + sizeof(MessageHeader) <= size) {
        uint16_t length;
        std::memcpy(&length, data + at, sizeof length);
        length = static_cast<uint16_t>(
            std::max<size_t>(sizeof(MessageHeader), std::min<size_t>(length, size - at)));
        std::vector<uint8_t> bytes(data + at, data + at + length);
        at += length;
        std::memcpy(&bytes[0], &length, sizeof length);
        uint16_t type;
        std::memcpy(&type, &bytes[2], sizeof type);
        type = kTypes[type % 3];
        std::memcpy(&bytes[2], &type, sizeof type);
        if (bytes.size() >= 8) {
            uint32_t pick;
            std::memcpy(&pick, &bytes[4], sizeof pick);
            std::memcpy(&bytes[4], &kIds[pick % 4], sizeof(int32_t));
        }
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        if (HandleMoveMessage(&packet) != 1) __builtin_trap();
    }
    for (CGameObject* object : {static_cast<CGameObject*>(other), monster}) {
        if (object->walkSegments.size() > CGameObject::kMaxQueuedWalkSegments ||
            object->moveSteps.size() > CGameObject::kMaxQueuedMoveSteps)
            __builtin_trap();
        // Segments still waiting for their count hold; the rest play out.
        for (int i = 0; i < kTicks && !(object->walkSegments.empty() && object->moveSteps.empty()); ++i)
            object->Update();
        if (!OnTheWorld(*object)) __builtin_trap();
    }
    if (!MainPlayer->walkSegments.empty() || !MainPlayer->moveSteps.empty()) __builtin_trap();
    monster->ClearMovePath();
    monster->ClearStepLists();
    monster->state = STATE_STAND;
    registry.RemovePlayer(7);
    return 0;
}
