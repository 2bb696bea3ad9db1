// The quest log on the null device, built from the content tree's layout (run from the content
// folder): opening it with 20 held quests, and the finder's answer of 25 quests spread over a map
// table of 256 maps. Each should take at most a tenth of a 16.7 ms frame; opening it again
// builds no GUI element (counted in the same run).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/map_names.h"
#include "core/scene_registry.h"
#include "data/quest_manager.h"
#include "gui_screen.h"
#include "windows/quest_info_ui.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace {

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
    state.counters["elements_built_by_reopening"] =
        static_cast<double>(screen.Elements()) - static_cast<double>(before);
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
    state.counters["elements_built_per_answer"] =
        static_cast<double>(screen.Elements()) - static_cast<double>(before);
    state.counters["lines"] = static_cast<double>(screen.log->GetFindCount());
}
BENCHMARK(BM_QuestLogFinderAnswerOver256Maps)->Unit(benchmark::kMicrosecond);

}  // namespace
