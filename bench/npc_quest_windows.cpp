// The NPC windows and the quest log on the null device, built from the content tree's layouts
// (run from the content folder).
//
// A later talk to a merchant, which rebuilds the talk's options and fills the shop with four
// pages of 32 goods. Against the 16.7 ms frame it should stay within 10 %, and opening again
// should construct no GUI element: the windows only show and hide what their layouts made.
//
// The quest log opened with 20 held quests, and the finder's answer of 25 quests spread over a
// map table of 256 maps. Each should take at most a tenth of a 16.7 ms frame; opening the log
// again builds no GUI element (counted in the same run).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/constant_tables.h"
#include "data/item_base.h"
#include "data/quest_manager.h"
#include "gui_figures.h"
#include "state/engine_handles.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "ui/gui_manager.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "world/npc.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

// Every element the GUI holds: in its tree and waiting in its pools.
struct ElementCensus {
    size_t inTree = 0;
    size_t pooled = 0;
    bool operator==(const ElementCensus&) const = default;
};

ElementCensus TakeCensus(UI::GUIManager* gui) {
    ElementCensus census;
    census.inTree = benchsupport::CountElements(gui);
    for (int type = 0; type < UI::GUIManager::kPools; ++type) census.pooled += gui->GetPool(type).size();
    return census;
}

// The merchant: every service, and four pages of 32 goods, potions in stacks and swords priced
// in two currencies.
class NpcScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.UseGameData();
        if (!screen_.LoadBaseLayouts()) return false;
        potion_.id = 4001;
        potion_.overlap = 99;
        potion_.slotType = EquipSlotConsumeItem;
        potion_.texture = "Icon\\consume.rvo";
        sword_.id = 1001;
        sword_.equip = true;
        sword_.texture = "Icon\\weapon1.rvo";
        merchant_.values[0] = NPC_FUNCTION_SELL | NPC_FUNCTION_STORAGE | NPC_FUNCTION_MASTER_INVITE |
                              NPC_FUNCTION_CONSORTIA | NPC_FUNCTION_DESIGNATE;
        for (int page = 0; page < CNPC::kGoodsPages; ++page) {
            ItemVector& goods = merchant_.goods.emplace_back();
            for (int k = 0; k < CNPC::kGoodsPerPage; ++k) {
                ItemRecord& good = goods.emplace_back();
                const bool potion = k % 2 == 0;
                good.base = potion ? &potion_ : &sword_;
                good.count = potion ? k + 2 : 1;
                good.shopPageKey = static_cast<uint8_t>(page % 2);
                good.shopPriceKinds[0] = NPCTradeUI::kMoney;
                good.shopPrices[0] = 10 + k;
                good.shopPriceKinds[1] = NPCTradeUI::kBijou;
                good.shopPrices[1] = 1;
                good.shopPriceCount = potion ? 1 : 2;
            }
        }
        MainPlayer = &player_;
        talk = NPCTalkUI::GetInstance();
        shop = NPCTradeUI::GetInstance();
        return talk->Init() && shop->Init();
    }
    ~NpcScreen() {
        NPCTalkUI::DestroyInstance();
        NPCTradeUI::DestroyInstance();
        MainPlayer = nullptr;
    }
    // A later talk to the merchant, as its answer's handler runs it.
    void Open() {
        talk->SetOptions(merchant_);
        talk->Show(true);
        shop->Fill(merchant_);
    }
    UI::GUIManager* Gui() const { return screen_.gui; }

    NPCTalkUI* talk = nullptr;
    NPCTradeUI* shop = nullptr;

private:
    benchsupport::GuiScreen screen_;
    CPlayer player_;
    CNPC merchant_;
    ItemBase potion_{};
    ItemBase sword_{};
};

void BM_TalkOptionsAndShopFill(benchmark::State& state) {
    NpcScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.Open();
    const ElementCensus before = TakeCensus(screen.Gui());
    for (auto _ : state) screen.Open();
    const ElementCensus after = TakeCensus(screen.Gui());
    benchsupport::ReportFrameShare(state, 10.0);
    state.counters["elements_made_reopening"] =
        static_cast<double>(after.inTree) - static_cast<double>(before.inTree);
    benchsupport::SetTarget(state, "elements_made_reopening", benchsupport::Bound::kAtMost, 0);
    state.counters["elements_taken_from_pools"] =
        static_cast<double>(before.pooled) - static_cast<double>(after.pooled);
    if (!(after == before)) state.SkipWithError("opening again changed the GUI's elements");
}
BENCHMARK(BM_TalkOptionsAndShopFill)->Unit(benchmark::kMicrosecond);

constexpr int32_t kFirstBounty = 100;

class QuestLogScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.OpenScripts();
        if (!screen_.LoadBaseLayouts()) return false;
        // A map table of 256 maps, the first ones the sample's.
        LoadMapNames();
        savedMaps_ = g_vecMapNames;
        for (size_t i = g_vecMapNames.size(); i < 256; ++i)
            g_vecMapNames.push_back("Map" + std::to_string(i));
        MainPlayer = &player_;
        for (int k = 0; k < 20; ++k) {
            QuestEntry entry;
            entry.record = QuestManager::Instance()->GetQuest(kFirstBounty + k);
            entry.state = 4;
            player_.quests.push_back(entry);
        }
        log = QuestInfoUI::GetInstance();
        return log->Init();
    }
    ~QuestLogScreen() {
        QuestInfoUI::DestroyInstance();
        g_vecMapNames = savedMaps_;
        MainPlayer = nullptr;
    }
    size_t Elements() const { return benchsupport::CountElements(log->GetFrame()); }

    QuestInfoUI* log = nullptr;

private:
    benchsupport::GuiScreen screen_;
    std::vector<std::string> savedMaps_;
    CPlayer player_;
};

void BM_QuestLogShowWithTwentyQuests(benchmark::State& state) {
    QuestLogScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    // The first opening lists the quests; every later one finds them listed.
    screen.log->Show(true);
    screen.log->Show(false);
    const size_t before = screen.Elements();
    for (auto _ : state) {
        screen.log->Show(true);
        screen.log->Show(false);
    }
    benchsupport::ReportFrameShare(state, 10.0);
    state.counters["elements_built_by_reopening"] =
        static_cast<double>(screen.Elements()) - static_cast<double>(before);
    benchsupport::SetTarget(state, "elements_built_by_reopening", benchsupport::Bound::kAtMost, 0);
    state.counters["listed"] = static_cast<double>(screen.log->GetRows().size());
}
BENCHMARK(BM_QuestLogShowWithTwentyQuests)->Unit(benchmark::kMicrosecond);

void BM_QuestLogFinderAnswerOver256Maps(benchmark::State& state) {
    QuestLogScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    std::vector<int32_t> found;
    for (int k = 0; k < 25; ++k) found.push_back(kFirstBounty + k);
    screen.log->SetFindQuestList(found.data(), static_cast<int32_t>(found.size()));
    const size_t before = screen.Elements();
    for (auto _ : state) screen.log->SetFindQuestList(found.data(), static_cast<int32_t>(found.size()));
    benchsupport::ReportFrameShare(state, 10.0);
    state.counters["elements_built_per_answer"] =
        static_cast<double>(screen.Elements()) - static_cast<double>(before);
    state.counters["lines"] = static_cast<double>(screen.log->GetFindCount());
}
BENCHMARK(BM_QuestLogFinderAnswerOver256Maps)->Unit(benchmark::kMicrosecond);

}  // namespace
