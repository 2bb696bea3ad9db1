// The scene's objects announced and taken away, as the server sends them: the input is a run of
// messages, each cut at its size field (or at the end of the input), its type folded onto
// MSG_OBJECTINFO, MSG_LEAVE and MSG_COLONY_LEAVE, handed to the login stage in order. The map
// defines one monster kind ("wolf") and one mesh NPC kind ("npc_smith"). After every message no
// id is listed twice, every listed object stands and faces by numbers, the main player is listed
// and every kind list agrees with the object list;
// the scene is cleared after each input.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/logo_module.h"
#include "app/main_module.h"
#include "app/module_switch.h"
#include "login/login_handler.h"
#include "platform/net/net_packet.h"
#include "platform/win/message_box.h"
#include "protocol/message_id.h"
#include "sbase/ini.h"
#include "state/monster_configs.h"
#include "support/message_stream.h"
#include "support/scratch_data_root.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

constexpr uint16_t kTypes[] = {MSG_OBJECTINFO, MSG_LEAVE, MSG_COLONY_LEAVE};

// Without a texture manager every monster asks for a box; nobody is there to answer it.
class SilentBoxes : public platform::MessageBoxService {
public:
    int Show(const std::string&, const std::string&, unsigned) override { return platform::IDOK; }
};

void SetUpWorld() {
    static SilentBoxes boxes;
    platform::SetMessageBoxService(&boxes);
    const std::string npcs = fuzzsupport::WriteScratchFile(
        "/Settings/Sys/NPC.ini",
        "[npc_smith]\r\nMeshName=npc_smith.tms\r\nTextureName=npc_smith.rvo\r\nsex=1\r\n");
    const std::string monsters =
        fuzzsupport::WriteScratchFile("/Settings/Sys/Monster/Athens.ini",
                                      "[wolf]\r\nFileName=wolf.tms\r\nTextureName=wolf.rvo\r\nScale=2\r\n");
    g_pNpcIni = new sbase::CIni(npcs.c_str(), false);
    g_pMonsterConfig[0] = new sbase::CIni(monsters.c_str(), false);
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
    MainPlayer->mapId = 0;
    // The client's shutdown deletes these; here the end of the process does.
    std::atexit([] {
        GetMainModule().registry.ReleaseAll();
        ReleaseMonsterConfigs();
        delete g_pNpcIni;
        g_pNpcIni = nullptr;
        platform::SetMessageBoxService(nullptr);
    });
}

template <class List>
size_t CountListed(const List& list, const std::vector<CGameObject*>& objects) {
    size_t found = 0;
    for (auto* object : list)
        if (std::find(objects.begin(), objects.end(), object) != objects.end()) ++found;
    return found;
}

void CheckLists() {
    const SceneRegistry& registry = GetMainModule().registry;
    const std::vector<CGameObject*>& objects = registry.Objects();
    std::set<int32_t> ids;
    for (CGameObject* object : objects) {
        if (!ids.insert(object->GetID()).second) __builtin_trap();
        const v3d::Vector3& at = object->GetPosition();
        for (float value : {at.x, at.z, object->heading})
            if (!std::isfinite(value)) __builtin_trap();
    }
    if (std::find(objects.begin(), objects.end(), MainPlayer) == objects.end()) __builtin_trap();
    const size_t kinds = registry.Players().size() + registry.Npcs().size() + registry.Monsters().size();
    if (kinds != objects.size()) __builtin_trap();
    if (CountListed(registry.Players(), objects) + CountListed(registry.Npcs(), objects) +
            CountListed(registry.Monsters(), objects) !=
        objects.size())
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!MainPlayer) SetUpWorld();
    g_nCurModuleID = MODULE_MAIN;
    fuzzsupport::ForEachMessage(data, size, kTypes, [](std::vector<uint8_t>& bytes) {
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        HandleLoginMessage(&packet);
        CheckLists();
    });
    GetMainModule().ClearScene();
    return 0;
}
