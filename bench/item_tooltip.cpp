// The item tooltip of a five-append weapon built as a hover builds it: texts looked up, coloured,
// laid out with the main font's measures and shown, on the null device. Run from the content
// folder (texts, templates, the colours file and its script tables are read from there).
// Counter: the share of a 16.7 ms frame one tooltip takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/item_append.h"
#include "data/item_base.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "gui_screen.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"
#include "ui/script_api.h"
#include "windows/items/item_view_ui.h"

namespace {

// About 16.67 ms; a tooltip of 0.5 ms would read as 3 percent.
constexpr double kFrameMs = 1000.0 / 60.0;

// The tooltip's window and texts as the bags' layout gives them.
const char* const kTooltipLayout =
    "<ItemTip Template='T_Window' ID='112000' Rectangle='0,0,220,400'>"
    "<Name Template='T_NormalText' ID='112001' Rectangle='10,10,210,28'/>"
    "<Desc Template='T_NormalText' ID='112002' Rectangle='10,28,210,60'/>"
    "<Group Template='T_NormalText' ID='112003' Rectangle='10,60,210,78'/>"
    "<Side Template='T_NormalText' ID='112004' Rectangle='10,78,210,96'/>"
    "<Attr Template='T_NormalText' ID='112005' Rectangle='10,96,210,380'/>"
    "</ItemTip>";

// Sets up the GUI and a sample weapon once, then times only BuildTooltip. The loop keeps its own
// clock total because the two counters need the time in milliseconds as a plain number.
void BM_BuildTooltipOfAFiveAppendWeapon(benchmark::State& state) {
    benchsupport::GuiScreen screen;
    // Returning here bypasses the clean-up at the end, which is for what is created after this
    // point.
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.OpenScripts();
    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    const std::filesystem::path layout = std::filesystem::temp_directory_path() / "bench_item_tooltip.xml";
    std::ofstream(layout) << kTooltipLayout;
    ItemViewUI* tip = ItemViewUI::GetInstance();
    // The checks run left to right and stop at the first failure. The tooltip's own layout names
    // templates, so it loads after the shared files, and Init follows once its windows have been
    // read.
    if (!TextTable::Instance()->Load() || !loader->LoadUI("./Localization/zh_cn/UI/Base/base.xml", false) ||
        !loader->LoadUI("./Localization/zh_cn/UI/Base/template.xml", false) ||
        !loader->LoadUI(layout.string(), false) || !tip->Init() || !tip->GetBaseColor(3)) {
        state.SkipWithError("the content's texts, templates or item colours do not load");
    } else {
        ItemBase sword{};
        sword.nameKey = "Sword01";
        sword.groupKey = "Swords";
        sword.slotType = EquipSlotWeapon;
        sword.classes = {1, 2};
        sword.playLevel = 20;
        sword.money = 1200;
        // Fills ten levels, with attack rising from 40 to 49.
        for (int i = 0; i < 10; ++i) {
            sword.attack[i] = 40 + i;
            sword.attackSpeed[i] = 1.5f;
            sword.physicalDamage[i] = 0.05f;
        }
        // The item stores plain pointers to the sword and these appends, so they must stay in
        // scope for the whole timed loop.
        ItemAppend appends[ItemRecord::kAppendSlots]{};
        // The loop below indexes this list by slot, so a larger kAppendSlots needs more keys here.
        // The longest, Defence, takes 8 bytes of nameKey with its terminator.
        const char* const keys[] = {"Attack", "Defence", "HitD", "Cure", "MissD"};
        ItemRecord item{};
        item.base = &sword;
        item.level = 3;
        item.appendLevel = 2;
        for (int i = 0; i < ItemRecord::kAppendSlots; ++i) {
            std::strcpy(appends[i].nameKey, keys[i]);
            appends[i].values = {1.0f, 2.5f, 4.0f};
            // Only the fourth append, Cure, gets flag 1, so one tooltip covers both flag values.
            appends[i].flag = i == 3 ? 1 : 2;
            item.appends[i] = &appends[i];
        }
        using Clock = std::chrono::steady_clock;
        Clock::duration spent{};
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            tip->BuildTooltip(&item, true, ItemViewUI::BasePrices);
            spent += Clock::now() - start;
        }
        // The summed time over the number of passes: 200 ms over 1,000 passes gives 0.2 ms.
        const double ms = std::chrono::duration<double, std::milli>(spent).count() / state.iterations();
        state.counters["tooltip_ms"] = ms;
        state.counters["frame_percent"] = ms / kFrameMs * 100.0;
    }
    // Both the failed and the measured path come through here. The global GUI pointer is cleared
    // while the screen still exists, since the screen is destroyed only when the function returns.
    ItemViewUI::DestroyInstance();
    std::filesystem::remove(layout);
    InterfaceMgr::Release();
    delete TextTable::Instance();
    LuaSystem::Release();
    g_pGUIManager = nullptr;
}
BENCHMARK(BM_BuildTooltipOfAFiveAppendWeapon)->Unit(benchmark::kMicrosecond);

}  // namespace
