// The maps' markers on the engine's null device with the GUI on it, each marker a sprite of the
// widget atlas in its map's frame.
// - The marker step over 1,000 objects on both maps (600 monsters of the three camps, 400 NPCs):
//   every marker of a kind hidden, then each object placed on the mini map and the world map as
//   the game screen's step does it. Target: at most 5 % of the 40 ms interface step.
// - A frame of the mini map with 300 markers: draw calls against the texture or clip changes in
//   the overlay queue (target 1.0: the markers share the atlas and batch with one another).
// Run from the content folder (scripts/run-benchmarks).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gui_screen.h"
#include "platform/d3d9/device/device_control.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/bench_report.h"
#include "ui/gui_window.h"
#include "v3d/d3d9/overlay_entry.h"
#include "windows/status/min_map.h"
#include "windows/status/world_map_set_ui.h"
#include "world/game_object.h"
#include "world/player.h"

namespace {

constexpr int kMonsters = 600;
constexpr int kNpcs = 400;
constexpr int kFrameMarkers = 300;
constexpr uint8_t kCamp = 1;

// The two maps on the GUI screen with their frames, the main player at the origin.
class MarkerScreen : public benchsupport::GuiScreen {
public:
    bool Open() {
        if (!Start()) return false;
        sbase::SetLocalizationRoot("./Localization/zh_cn");
        g_pGUIManager = gui;
        player_.SetID(1);
        player_.faction = kCamp;
        MainPlayer = &player_;
        mini = CMinMap::GetInstance();
        world = CWorldMapSetUI::GetInstance();
        UI::GUIWindow* front = gui->AddWindow(UI::GUIRect{0, 220, 840, 1020}, false, 0, nullptr, -1);
        godward = gui->AddWindow(UI::GUIRect{159, 671, 256, 768}, false, 0, nullptr, -1);
        mini->AttachMarkers(front, mini);
        mini->CreatePlayerMarker();
        world->AttachMarkers(godward, world);
        for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)})
            for (int kind = 0; kind < MapMarkers::kKinds; ++kind)
                map->SetOption(static_cast<MapMarkers::Kind>(kind), true);
        return true;
    }
    ~MarkerScreen() {
        CMinMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        MainPlayer = nullptr;
        g_pGUIManager = nullptr;
    }
    // An object of the scene about the player, within the mini map's reach for the first ones.
    CGameObject* Object(int32_t id, int index) {
        auto& object = objects_.emplace_back(std::make_unique<CGameObject>());
        object->SetID(id);
        object->faction = static_cast<uint8_t>(index % 3);
        object->position = v3d::Vector3(static_cast<float>(index % 40) * 6.0f - 120.0f, 0.0f,
                                        static_cast<float>(index / 40) * 6.0f - 60.0f);
        return object.get();
    }
    void Add(CGameObject* object, bool npc) {
        for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)}) {
            if (npc)
                map->AddNpcMarker(object);
            else if (object->faction == kCamp)
                map->AddSameCampMonsterMarker(object);
            else if (object->faction == 2)
                map->AddMonsterMarker(object);
            else
                map->AddOtherCampMonsterMarker(object);
        }
    }
    // The game screen's marker step over these objects.
    void Step(const std::vector<CGameObject*>& monsters, const std::vector<CGameObject*>& npcs) {
        for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)}) {
            map->HideMonsterMarkers();
            map->HideSameCampMonsterMarkers();
            map->HideOtherCampMonsterMarkers();
        }
        for (CGameObject* monster : monsters) {
            for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)}) {
                if (monster->faction == kCamp)
                    map->MoveSameCampMonsterMarker(monster);
                else if (monster->faction == 2)
                    map->MoveMonsterMarker(monster);
                else
                    map->MoveOtherCampMonsterMarker(monster);
            }
        }
        for (CGameObject* npc : npcs)
            for (MapMarkers* map : {static_cast<MapMarkers*>(mini), static_cast<MapMarkers*>(world)})
                map->MoveNpcMarker(npc);
    }

    CMinMap* mini = nullptr;
    CWorldMapSetUI* world = nullptr;
    UI::GUIWindow* godward = nullptr;

private:
    CPlayer player_;
    std::vector<std::unique_ptr<CGameObject>> objects_;
};

void BM_MarkerStep(benchmark::State& state) {
    MarkerScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    std::vector<CGameObject*> monsters;
    std::vector<CGameObject*> npcs;
    for (int i = 0; i < kMonsters; ++i) {
        monsters.push_back(screen.Object(10000 + i, i));
        screen.Add(monsters.back(), false);
    }
    for (int i = 0; i < kNpcs; ++i) {
        npcs.push_back(screen.Object(5000 + i, kMonsters + i));
        screen.Add(npcs.back(), true);
    }
    int64_t steps = 0;
    for (auto _ : state) {
        screen.Step(monsters, npcs);
        ++steps;
    }
    state.counters["objects"] = kMonsters + kNpcs;
    // Time per step against 1 % of the 40 ms it runs in: the step's share of it in percent.
    state.counters["percent_of_40ms"] =
        benchmark::Counter(static_cast<double>(steps) * 40e-3 / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchsupport::SetTarget(state, "percent_of_40ms", benchsupport::Bound::kAtMost, 5);
}
BENCHMARK(BM_MarkerStep)->Unit(benchmark::kMicrosecond);

void BM_MiniMapMarkersFrame(benchmark::State& state) {
    MarkerScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    std::vector<CGameObject*> monsters;
    for (int i = 0; i < kFrameMarkers; ++i) {
        CGameObject* object = screen.Object(10000 + i, i);
        // Close enough to the player for every marker to show on the mini map.
        object->position = v3d::Vector3(static_cast<float>(i % 20) * 5.0f - 50.0f, 0.0f,
                                        static_cast<float>(i / 20) * 5.0f - 40.0f);
        monsters.push_back(object);
        screen.Add(object, i % 5 == 0);
    }
    std::vector<CGameObject*> npcs;
    for (CGameObject* object : monsters)
        if (screen.mini->FindMarker(MapMarkers::kNpc, object->GetID())) npcs.push_back(object);
    screen.Step(monsters, npcs);
    // The mini map alone: the world map is closed.
    screen.godward->SetVisible(false);
    uint64_t draws = 0;
    uint64_t changes = 0;
    uint64_t quads = 0;
    for (auto _ : state) {
        const benchsupport::GuiScreen::FrameCounts frame = screen.RenderFrame();
        changes += frame.changes;
        quads += frame.quads;
        draws += frame.draws;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["quads_per_frame"] = static_cast<double>(quads) / frames;
    state.counters["draw_calls_per_frame"] = static_cast<double>(draws) / frames;
    state.counters["draw_calls_per_change"] = static_cast<double>(draws) / static_cast<double>(changes);
    benchsupport::SetTarget(state, "draw_calls_per_change", benchsupport::Bound::kAtMost, 1.0);
}
BENCHMARK(BM_MiniMapMarkersFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
