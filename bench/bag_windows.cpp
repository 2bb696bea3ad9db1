// The bags window on the null device, built from the content tree's layout (run from the content
// folder): a refresh with all 96 slots and 15 equipment positions filled, a frame's bag
// synchronisation with nothing changed, and the window's draw calls against its texture changes
// in the same frames. Against the 16.7 ms frame a refresh should stay within 5 % and the
// synchronisation within 0.5 %; the draw calls should be no more than the texture changes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "data/item_base.h"
#include "gui_figures.h"
#include "platform/d3d9/d3d9.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "v3d/d3d9/overlay_entry.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/hand_ui.h"
#include "world/player.h"

namespace {

// The window shown over a player whose bags and equipment are full: stacks of potions in the
// bags (some locked, so that the lock marks draw), a sword at every equipment position.
class BagsScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.UseGameData();
        if (!screen_.LoadBaseLayouts()) return false;
        potion_.id = 4002;
        potion_.overlap = 99;
        potion_.slotType = EquipSlotConsumeItem;
        potion_.icon[0] = 36.0f;
        potion_.texture = "Icon\\consume.rvo";
        sword_.id = 1001;
        sword_.equip = true;
        sword_.texture = "Icon\\weapon1.rvo";
        player_.SetBagCount(4);
        for (int32_t index = 0; index < 96; ++index) {
            ItemRecord& item = player_.bags[index / Bag::kSlots].slots[index % Bag::kSlots];
            item.base = &potion_;
            item.count = index % 20 + 1;
            item.state = index % 7 == 0 ? ITEM_MOVE_WAITING : ITEM_FREE;
        }
        for (int32_t e = 0; e < kEquipPositions; ++e) player_.GetEquipment(e)->base = &sword_;
        player_.money = 123456789;
        MainPlayer = &player_;
        g_pNetClient = nullptr;
        bags = ItemBagsUI::GetInstance();
        if (!bags->Init()) return false;
        bags->Show(true);
        bags->TakeSnapshot();
        return true;
    }
    ~BagsScreen() {
        ItemBagsUI::DestroyInstance();
        MainPlayer = nullptr;
    }

    benchsupport::GuiScreen screen_;
    ItemBagsUI* bags = nullptr;

private:
    CPlayer player_;
    ItemBase potion_{};
    ItemBase sword_{};
};

void BM_RefreshFullBags(benchmark::State& state) {
    BagsScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    for (auto _ : state) screen.bags->Refresh();
    benchsupport::ReportFrameShare(state, 5.0);
}
BENCHMARK(BM_RefreshFullBags)->Unit(benchmark::kMicrosecond);

void BM_SyncNothingChanged(benchmark::State& state) {
    BagsScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    for (auto _ : state) screen.bags->UpdatePerFrame();
    benchsupport::ReportFrameShare(state, 0.5);
}
BENCHMARK(BM_SyncNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_BagsFrameDrawCalls(benchmark::State& state) {
    BagsScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    benchsupport::FrameTally tally;
    for (auto _ : state) {
        tally.Add(screen.screen_.RenderFrame());
    }
    tally.Report(state);
}
BENCHMARK(BM_BagsFrameDrawCalls)->Unit(benchmark::kMicrosecond);

}  // namespace
