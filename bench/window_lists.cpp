// The window lists a long list arrives in, on the null device with the content tree's layouts
// (run from the content folder): the guild window's members as a member list hands them over,
// and the relation window's friends as the friend list does. Each is filled with 100, 1,000 and
// 10,000 rows, the old rows cleared first and timed with the fill; the cost a row is alike at
// every size when the fill is linear (target: 1,000 rows at most 12 times 100).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "gui_screen.h"
#include "state/scene_registry.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "world/consortia.h"
#include "world/player.h"
#include "world/relation_record.h"

namespace {

constexpr int kSizes[] = {100, 1000, 10000};

void ReportPerRow(benchmark::State& state, int rows) {
    state.counters["ns_per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

std::vector<ConsortiaMember> Members(int count) {
    std::vector<ConsortiaMember> members(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        ConsortiaMember& member = members[static_cast<size_t>(i)];
        member.SetName("Member" + std::to_string(i));
        member.duty = i % 7;
        member.level = static_cast<uint32_t>(i * 37 % 120);
        member.profession = static_cast<uint8_t>(i % 4);
        member.online = i % 4 == 0 ? -1 : 1;
        member.money = static_cast<uint32_t>(i * 7919 % 100000);
    }
    return members;
}

// The guild window shown, offline members too, over the main player's guild.
void BM_GuildMembersFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    benchsupport::GuiScreen screen;
    CPlayer player;
    if (!screen.Start() || (screen.UseGameData(), !screen.LoadBaseLayouts())) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    player.SetName("Member0");
    player.consortia = std::make_unique<Consortia>();
    player.consortia->FeedWindow();
    MainPlayer = &player;
    CConsortiaUI* window = CConsortiaUI::GetInstance();
    if (!window->Init()) {
        state.SkipWithError("the guild window's layout is missing");
        CConsortiaUI::DestroyInstance();
        MainPlayer = nullptr;
        return;
    }
    window->ShowGuild(*player.consortia);
    window->Show(true);
    window->SetShowOffline(true);
    const std::vector<ConsortiaMember> members = Members(rows);
    for (auto _ : state) {
        player.consortia->ClearMembers();
        player.consortia->SetMembers(members);
    }
    state.counters["rows_shown"] = static_cast<double>(window->GetMemberRows().size());
    ReportPerRow(state, rows);
    CConsortiaUI::DestroyInstance();
    MainPlayer = nullptr;
}

// The relation window shown on its friend page, the friends all online.
void BM_FriendListFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    benchsupport::GuiScreen screen;
    if (!screen.Start() || (screen.UseGameData(), !screen.LoadBaseLayouts())) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    CPlayer* hero = GetMainModule().registry.AddPlayer(7, "Hero", 0.0f, 0.0f, 1);
    MainPlayer = hero;
    CRelationUI* window = CRelationUI::GetInstance();
    if (!window->Init()) {
        state.SkipWithError("the relation window's layout is missing");
        CRelationUI::DestroyInstance();
        MainPlayer = nullptr;
        return;
    }
    window->SetPlayer(hero);
    window->Show(true);
    std::vector<RelationRecord> friends(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        RelationRecord& record = friends[static_cast<size_t>(i)];
        std::memset(&record, 0, sizeof record);
        const std::string name = "friend" + std::to_string(i);
        std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
        record.online = 1;
        record.sortKey = static_cast<uint16_t>(1 + i % 90);
    }
    for (auto _ : state) {
        window->ClearFriends();
        window->RefreshFriends(friends);
    }
    state.counters["rows_shown"] = static_cast<double>(window->GetFriends().size());
    ReportPerRow(state, rows);
    CRelationUI::DestroyInstance();
    GetMainModule().registry.RemovePlayer(7);
    MainPlayer = nullptr;
}

}  // namespace

BENCHMARK(BM_GuildMembersFill)
    ->ArgName("rows")
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FriendListFill)
    ->ArgName("rows")
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMicrosecond);
