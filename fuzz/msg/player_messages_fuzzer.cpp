// Any message of the player's own data, its property block, the game parameters, the bags, a
// scene change or the in-game values of one object, of any length, through the login stage's
// cases and the property block's reader. The input is one message; its size field is what was
// received, and a type other than those nine is folded onto them. The main player stays listed across inputs
// as it does across maps; one other player is listed for each input and the scene is cleared
// after it, so the pool hands the same object back. Whatever arrived, the main player's
// position, entry point and speed are numbers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/main_module.h"
#include "core/module_switch.h"
#include "msg/login_handler.h"
#include "msg/message_id.h"
#include "msg/self_property_case.h"
#include "platform/net/net_packet.h"
#include "world/player.h"

namespace {

constexpr uint16_t kTypes[] = {MSG_SCENE_CHANGE, MSG_SELFINFO, MSG_UPGRADE,   MSG_KITBAG,  MSG_PARAMATER,
                               MSG_SELFPROPERTY, MSG_RESUNE,   MSG_UPDATE_MP, _MSG_CD_INFO};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SceneRegistry& registry = GetMainModule().registry;
    if (!MainPlayer) {
        MainPlayer = registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
        // The client's shutdown deletes the scene's objects; here the end of the process does.
        std::atexit([] { GetMainModule().registry.ReleaseAll(); });
    }
    if (size > kMaxMessageSize) size = kMaxMessageSize;
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() >= sizeof(MessageHeader)) {
        uint16_t field = static_cast<uint16_t>(bytes.size());
        std::memcpy(&bytes[0], &field, sizeof field);
        uint16_t type;
        std::memcpy(&type, &bytes[2], sizeof type);
        if (std::find(std::begin(kTypes), std::end(kTypes), type) == std::end(kTypes))
            type = kTypes[type % std::size(kTypes)];
        std::memcpy(&bytes[2], &type, sizeof type);
    }
    NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));

    SelfPropertyBlock block;
    if (ReadSelfProperty(packet, kSelfPropertyOffset, block) &&
        strnlen(block.name, sizeof block.name) >= sizeof block.name)
        __builtin_trap();

    registry.AddPlayer(7, "other", 1.0f, 1.0f, 0);
    g_nCurModuleID = MODULE_MAIN;
    HandleLoginMessage(&packet);
    if (strnlen(MainPlayer->name, sizeof MainPlayer->name) >= sizeof MainPlayer->name) __builtin_trap();
    const v3d::Vector3& at = MainPlayer->GetPosition();
    const v3d::Vector3& entry = GetMainModule().entryPosition;
    for (float value : {at.x, at.y, at.z, entry.x, entry.y, entry.z, MainPlayer->speed})
        if (!std::isfinite(value)) __builtin_trap();

    GetMainModule().ClearScene();
    if (registry.Objects().size() != 1 || registry.Objects()[0] != MainPlayer) __builtin_trap();
    g_bSwitchModule = false;
    g_bSkipModuleEnter = false;
    return 0;
}
