// The trading and guild windows on the null device, built from the content tree's layouts (run
// from the content folder): the guild window's member list rebuilt for 200 members, the item
// mall's pages filled and the prize dial's spin step. Against the 16.7 ms frame a rebuild should
// stay within 25 %, and a rebuild of as many members makes no GUI element (counted over the same
// run); each of the others gives its own limit.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_mall_goods.h"
#include "data/item_manager.h"
#include "gui_figures.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/bench_report.h"
#include "windows/items/dial_ui.h"
#include "windows/items/mall.h"
#include "windows/social/consortia_ui.h"
#include "world/consortia.h"
#include "world/player.h"

namespace {

constexpr int32_t kGuildMembers = 200;

// The guild window shown over a guild of 200 members, every fourth offline.
class GuildScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.UseGameData();
        if (!screen_.LoadBaseLayouts()) return false;
        player_.SetName("Member0");
        player_.consortia = std::make_unique<Consortia>();
        MainPlayer = &player_;
        g_pNetClient = nullptr;
        window = CConsortiaUI::GetInstance();
        if (!window->Init()) return false;
        window->ShowGuild(*player_.consortia);
        window->Show(true);
        for (int32_t i = 0; i < kGuildMembers; ++i) {
            ConsortiaMember member;
            member.SetName("Member" + std::to_string(i));
            member.duty = i % 7;
            member.level = static_cast<uint32_t>(i * 37 % 120);
            member.profession = static_cast<uint8_t>(i % 4);
            member.online = i % 4 == 0 ? -1 : 1;
            member.bijou = static_cast<uint32_t>(i * 131 % 1000);
            member.money = static_cast<uint32_t>(i * 7919 % 100000);
            player_.consortia->SetMember(member);
        }
        return true;
    }
    ~GuildScreen() {
        CConsortiaUI::DestroyInstance();
        MainPlayer = nullptr;
    }

    benchsupport::GuiScreen screen_;
    CConsortiaUI* window = nullptr;

private:
    CPlayer player_;
};

// Each rebuild sorts by the next column (name, profession, level, duty, money, bijou), so the
// rows are written anew every time.
void BM_GuildMembersRebuild(benchmark::State& state) {
    GuildScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.window->SortMembers(true);
    const size_t before = benchsupport::CountElements(screen.window->GetFrame());
    int32_t column = 0;
    for (auto _ : state) {
        screen.window->ClickSortColumn(column);
        column = (column + 1) % 6;
    }
    const size_t after = benchsupport::CountElements(screen.window->GetFrame());
    benchsupport::ReportFrameShare(state, 25.0);
    state.counters["rows"] = static_cast<double>(screen.window->GetMemberRows().size());
    state.counters["elements_made"] = static_cast<double>(after) - static_cast<double>(before);
    benchsupport::SetTarget(state, "elements_made", benchsupport::Bound::kAtMost, 0);
}
BENCHMARK(BM_GuildMembersRebuild)->Unit(benchmark::kMicrosecond);

// The prize dial's spin step, the work of one 40 ms interface step while the highlight runs, its
// lit frames moving over the window built from the layout; a spin that stopped starts again, as
// an add would start it. Against the step a spin step should stay within 0.1 %.
class DialScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.UseGameData();
        if (!screen_.LoadBaseLayouts()) return false;
        ItemManager::Instance()->Load();
        g_pNetClient = nullptr;
        dial = CDialUI::GetInstance();
        if (!dial->Init() || dial->IsInert()) return false;
        std::array<ItemData, CDialUI::kPrizes> prizes{};
        for (int32_t k = 0; k < CDialUI::kPrizes; ++k) {
            prizes[static_cast<size_t>(k)].itemId = 4001 + k % 4;
            prizes[static_cast<size_t>(k)].count = static_cast<int8_t>(1 + k);
        }
        dial->Start(0, prizes, CDialUI::kNoSlot);
        return true;
    }
    ~DialScreen() {
        CDialUI::DestroyInstance();
        ItemManager::Release();
    }

    benchsupport::GuiScreen screen_;
    CDialUI* dial = nullptr;
};

void BM_DialStep(benchmark::State& state) {
    DialScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    int32_t winning = 0;
    for (auto _ : state) {
        if (!screen.dial->IsRunning()) {
            screen.dial->PutItem(winning, CDialUI::kNoSlot);
            winning = (winning + 5) % CDialUI::kRingSlots;
        }
        screen.dial->UpdatePerStep();
    }
    // Time per step against 1 % of the 40 ms it runs in: the step's share of it in percent.
    state.counters["percent_of_40ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 40e-3 / 100.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchsupport::SetTarget(state, "percent_of_40ms", benchsupport::Bound::kAtMost, 0.1);
}
BENCHMARK(BM_DialStep)->Unit(benchmark::kMicrosecond);

// The item mall's window filled from a whole catalogue: seven pages of as many goods as one
// message brings (16 each), every one with a count, a tag and discounted price lines. Against the
// 16.7 ms frame a fill should stay within 10 %.
class MallScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.UseGameData();
        if (!screen_.LoadBaseLayouts()) return false;
        ItemManager::Instance()->Load();
        player_.bijou = 100000;
        MainPlayer = &player_;
        g_pNetClient = nullptr;
        window = CMall::GetInstance();
        if (!window->Init()) return false;
        for (int32_t page = 0; page < CMall::kCategories; ++page) {
            std::vector<MallItemRecord> goods(CMall::kPageGoods);
            for (size_t i = 0; i < goods.size(); ++i) {
                MallItemRecord& good = goods[i];
                good = BenchMallGood(i);
                good.label = static_cast<uint8_t>(page);
                good.prices[0] = 10 + static_cast<int32_t>(i);
                good.discount = 75 + static_cast<int32_t>(i % 4) * 10;
            }
            window->OnItemPage(page, CMall::kCategories, goods.data(), static_cast<int32_t>(goods.size()));
        }
        return window->IsShown();
    }
    ~MallScreen() {
        CMall::DestroyInstance();
        ItemManager::Release();
        MainPlayer = nullptr;
    }

    benchsupport::GuiScreen screen_;
    CMall* window = nullptr;

private:
    CPlayer player_;
};

void BM_MallFillList(benchmark::State& state) {
    MallScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    const size_t before = benchsupport::CountElements(screen.window->GetFrame());
    for (auto _ : state) screen.window->FillList();
    const size_t after = benchsupport::CountElements(screen.window->GetFrame());
    benchsupport::ReportFrameShare(state, 10.0);
    state.counters["goods"] = static_cast<double>(CMall::kCategories * CMall::kPageGoods);
    state.counters["elements_made"] = static_cast<double>(after) - static_cast<double>(before);
}
BENCHMARK(BM_MallFillList)->Unit(benchmark::kMicrosecond);

}  // namespace
