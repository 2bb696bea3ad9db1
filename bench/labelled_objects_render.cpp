// A frame of the world's objects on the null device: 200 objects within labelling range of the
// main player (100 monsters of two kinds labelled while Shift is held, 50 NPCs of a mesh and an
// avatar kind, 50 players with a guild title and every other one an open stall), each drawn by
// its own Render as the main module draws them, then the engine's frame. The client is started
// as main() starts it, on the null backend, so that the labels go through start-up's fonts.
// Counters: the objects drawn and the draw calls per frame (labels included). Run from the content
// folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/application.h"
#include "app/logo_module.h"
#include "app/main_module.h"
#include "app/main_window_procedure.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "v3d/core/camera.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr float kSpacing = 1.8f;

// Where object i of the 20 x 10 block stands: within 20 of the main player at the origin.
float ColumnX(int i) { return kSpacing * (static_cast<float>(i % kColumns) - (kColumns - 1) / 2.0f); }
float RowZ(int i) { return kSpacing * (static_cast<float>(i / kColumns) - (kRows - 1) / 2.0f); }

// Makes object i: monsters first, then NPCs, then players. False when one could not be made.
bool MakeObject(CMainModule& module, int i) {
    const int32_t id = i;
    const float x = ColumnX(i), z = RowZ(i);
    if (i < 100) {
        CMonster* monster = CreateMonster(i % 2 ? "wolf_king" : "wolf", module, 20000 + id, x, z);
        if (monster == nullptr) return false;
        monster->level = 10;
        monster->fade = 0.0f;
        return true;
    }
    if (i < 150) {
        CNPC* npc = CreateNPC(i % 2 ? "npc_guard" : "npc_smith", module, 5000 + id, x, z);
        if (npc == nullptr) return false;
        npc->fade = 0.0f;
        return true;
    }
    CPlayer* player = module.registry.AddPlayer(100 + id, "Wanderer", x, z, static_cast<uint8_t>(i % 2));
    player->faction = static_cast<uint8_t>(i % 2 + 1);
    player->duty = 1;
    player->guildTitleFlag = 1;
    player->SetConsortiaTitle("Lions");
    if (i % 2 == 0) {
        player->stall.open = 1;
        AssignWideAndNarrow(L"Fine Wares", player->stall);
    }
    ItemData armour;
    armour.itemId = 2190;
    armour.level = 1;
    armour.appendLevel = 1;
    armour.count = 1;
    player->EquipItemById(armour);
    player->CreateAvatar();
    player->fade = 0.0f;
    return true;
}

void BM_LabelledObjectsFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
    int failure = 0;
    if (!StartClient(&failure)) {
        state.SkipWithError("the client did not start; run from the content folder");
        platform::SetMessageBoxService(nullptr);
        return;
    }
    g_pNpcIni = new sbase::CIni((sbase::GetLocalizationRoot() + "/Settings/Sys/NPC.ini").c_str(), false);
    CMainModule& module = GetMainModule();
    CPlayer* main = module.registry.AddPlayer(1, "Hero", 0.0f, 0.0f, 1);
    main->mapId = 0;
    main->faction = 1;
    MainPlayer = main;
    g_pCamera->set_position(15.0f, 15.0f, -15.0f);
    g_pCamera->look_at(0.0f, 0.0f, 0.0f);
    g_bShiftDown = true;

    bool made = true;
    for (int i = 0; i < kColumns * kRows && made; ++i) made = MakeObject(module, i);
    if (!made) {
        state.SkipWithError("an object could not be made from the sample content");
    } else {
        v3d::vela3DLib* root = v3d::get_root();
        IDirect3DDevice9* device =
            static_cast<v3d::D3D9RenderSystem*>(root->get_render_system())->get_device();
        uint64_t draws = 0;
        for (auto _ : state) {
            platform::d3d9::ResetDeviceStats(device);
            for (CGameObject* object : module.registry.Objects()) object->Render();
            root->update(0.016f);
            draws += platform::d3d9::GetDeviceStats(device)->drawCalls;
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["objects"] = static_cast<double>(module.registry.Objects().size() - 1);
        state.counters["draws_per_frame"] = static_cast<double>(draws) / frames;
        state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    }
    g_bShiftDown = false;
    MainPlayer = nullptr;
    module.registry.ReleaseAll();
    delete g_pNpcIni;
    g_pNpcIni = nullptr;
    ReleaseApplication();
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_LabelledObjectsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
