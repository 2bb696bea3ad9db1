// The window lists a long list arrives in, on the null device with the content tree's layouts
// (run from the content folder), each filled with 100, 1,000 and 10,000 rows as the game fills it,
// the old rows cleared first and timed with the fill (the list is filled once before the clock
// starts, so every timed fill clears as many rows as it makes): the guild window's members as a
// member list hands them over; the relation window's friends as the friend list does, all its
// lists rebuilt as it opens, and its guild page; the chat history taking lines (it keeps the last
// 61 rows, so this is the cost a line in a long game); the guild mall's goods, four to a row; the
// quest log rebuilt from the held quests. The cost a row is alike at every size when the fill is
// linear (target: 1,000 rows at most 12 times 100); the summary at the end gives the ratios.
//
// Two lists stop short of 10,000 rows: the quest table holds 2,000 quests, so the quest log is
// filled with 100, 1,000 and 2,000; a mall row is some 70 elements, so the mall stops at 1,000
// rows (the server's pages bring at most 112 goods, 28 rows, anyway).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "bench_mall_goods.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "gui_screen.h"
#include "per_row_summary.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "windows/items/mall.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "world/consortia.h"
#include "world/player.h"
#include "world/quest_entry.h"
#include "world/relation_record.h"

namespace {

using benchsupport::ReportPerRow;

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

std::vector<RelationRecord> Friends(int count) {
    std::vector<RelationRecord> friends(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RelationRecord& record = friends[static_cast<size_t>(i)];
        std::memset(&record, 0, sizeof record);
        const std::string name = "friend" + std::to_string(i);
        std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
        record.online = static_cast<uint8_t>(i % 3 != 0);
        record.sortKey = static_cast<uint16_t>(1 + i % 90);
    }
    return friends;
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
    player.consortia->SetMembers(members);
    for (auto _ : state) {
        player.consortia->ClearMembers();
        player.consortia->SetMembers(members);
    }
    state.counters["rows_shown"] = static_cast<double>(window->GetMemberRows().size());
    ReportPerRow(state, rows);
    CConsortiaUI::DestroyInstance();
    MainPlayer = nullptr;
}

// The relation window over a main player in the scene registry, as the game has it.
class RelationScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.UseGameData();
        if (!screen_.LoadBaseLayouts()) return false;
        hero = GetMainModule().registry.AddPlayer(7, "Hero", 0.0f, 0.0f, 1);
        MainPlayer = hero;
        window = CRelationUI::GetInstance();
        if (!window->Init()) return false;
        window->SetPlayer(hero);
        return true;
    }
    ~RelationScreen() {
        CRelationUI::DestroyInstance();
        GetMainModule().registry.RemovePlayer(7);
        MainPlayer = nullptr;
    }

    CPlayer* hero = nullptr;
    CRelationUI* window = nullptr;

private:
    benchsupport::GuiScreen screen_;
};

// The friend page shown; the whole list arrives at once, as the friend list message brings it.
void BM_FriendListFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RelationScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with the relation window's layout");
        return;
    }
    screen.window->Show(true);
    screen.hero->relations.friends = Friends(rows);
    for (auto _ : state) WorldEvents().Raise(RelationsChanged{FriendsListed{screen.hero->relations.friends}});
    state.counters["rows_shown"] = static_cast<double>(screen.window->GetFriendRows().size());
    ReportPerRow(state, rows);
}

// The window opened over the friends it kept while hidden: every list is rebuilt, sorted.
void BM_RelationWindowOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RelationScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with the relation window's layout");
        return;
    }
    screen.hero->relations.friends = Friends(rows);
    screen.window->Show(true);
    for (auto _ : state) screen.window->Show(true);
    state.counters["rows_shown"] = static_cast<double>(screen.window->GetFriendRows().size());
    ReportPerRow(state, rows);
}

// The guild page rebuilt with the window shown, over the main player's guild.
void BM_RelationGuildPageFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RelationScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with the relation window's layout");
        return;
    }
    screen.hero->consortia = std::make_unique<Consortia>();
    screen.hero->consortia->SetMembers(Members(rows));
    screen.window->Show(true);
    for (auto _ : state) screen.window->FillGuildPage();
    state.counters["rows_shown"] = static_cast<double>(screen.window->GetGuildRows().size());
    ReportPerRow(state, rows);
}

// The chat, its history full before the clock starts, taking world-channel lines of one row each.
void BM_ChatHistoryFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    benchsupport::GuiScreen screen;
    if (!screen.Start() || (screen.OpenScripts(), !screen.LoadBaseLayouts())) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    CChatBubbleUI::GetInstance();
    CChatUI* chat = CChatUI::GetInstance();
    if (chat->Init()) {
        int number = 0;
        auto say = [&] {
            const std::wstring text = L"Speaker\uFF1Aline " + std::to_wstring(number++) + L" \u4F60\u597D";
            chat->AddMessage(text, 300, 7, 0, CHAT_WORLD, 0);
        };
        for (int i = 0; i < CChatUI::kMaxHistoryRows + 10; ++i) say();
        for (auto _ : state)
            for (int i = 0; i < rows; ++i) say();
        state.counters["history_rows"] = static_cast<double>(chat->GetLines().size());
        ReportPerRow(state, rows);
    } else {
        state.SkipWithError("the chat's layout is missing");
    }
    CChatUI::DestroyInstance();
    CChatBubbleUI::DestroyInstance();
}

// The guild window's mall page built for the goods, four to a row, every good tagged and priced.
void BM_MallGoodsFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    benchsupport::GuiScreen screen;
    if (!screen.Start() || (screen.UseGameData(), !screen.LoadBaseLayouts())) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    ItemManager::Instance()->Load();
    CPlayer player;
    MainPlayer = &player;
    g_pNetClient = nullptr;
    CMall* mall = CMall::GetInstance();
    if (CConsortiaUI::GetInstance()->Init() && mall->InitAssociationPage()) {
        std::vector<MallItemRecord> goods(static_cast<size_t>(rows) * CMall::kMarketColumns);
        for (size_t i = 0; i < goods.size(); ++i) {
            MallItemRecord& good = goods[i];
            good = BenchMallGood(i);
            good.prices[0] = 10 + static_cast<int32_t>(i % 50);
            good.discount = CMall::kNoDiscount;
        }
        mall->SetAssociationGoods(goods);
        for (auto _ : state) mall->SetAssociationGoods(goods);
        state.counters["cells"] = static_cast<double>(mall->GetMarketCells().size());
        ReportPerRow(state, rows);
    } else {
        state.SkipWithError("the guild window's mall page is missing");
    }
    CMall::DestroyInstance();
    CConsortiaUI::DestroyInstance();
    ItemManager::Release();
    MainPlayer = nullptr;
}

// The quest log shown, its lists rebuilt from the quests the main player holds (the first ones
// of the quest table, in every category the table gives them).
void BM_QuestLogFill(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    benchsupport::GuiScreen screen;
    if (!screen.Start() || (screen.OpenScripts(), !screen.LoadBaseLayouts())) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    LoadMapNames();
    CPlayer player;
    MainPlayer = &player;
    for (int id = 0; id < rows; ++id) {
        QuestEntry entry;
        entry.record = QuestManager::Instance()->GetQuest(id);
        entry.state = 4;
        player.quests.push_back(entry);
    }
    QuestInfoUI* log = QuestInfoUI::GetInstance();
    if (log->Init()) {
        log->Show(true);
        for (auto _ : state) log->RefreshQuests();
        state.counters["rows_shown"] = static_cast<double>(log->GetRows().size());
        ReportPerRow(state, rows);
    } else {
        state.SkipWithError("the quest log's layout is missing");
    }
    QuestInfoUI::DestroyInstance();
    MainPlayer = nullptr;
}

}  // namespace

BENCHMARK(BM_GuildMembersFill)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FriendListFill)->ArgName("rows")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelationWindowOpen)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RelationGuildPageFill)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChatHistoryFill)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MallGoodsFill)->ArgName("rows")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuestLogFill)
    ->ArgName("rows")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(QuestManager::kMaxQuests)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return benchsupport::RunWithPerRowSummary(argc, argv); }
