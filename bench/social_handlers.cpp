// The social round's hot paths, each beside its yardstick in the same run. First the guild
// window's column sorts: Consortia::SortMembers over 2,000 members, beside std::stable_sort of the
// same members by the same key; target: within twice its time (guild_sort_over_this, on the
// std::stable_sort run). The level column has many equal keys (255 levels), the money column few.
// Then the social messages through the message pump.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/text_table.h"
#include "peer/npc_quest_messages.h"
#include "peer/npc_quest_scenario.h"
#include "peer/social_messages.h"
#include "peer/team_messages.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_pump.h"
#include "pump_baseline.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "world/consortia.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

constexpr int kMembers = 2000;

// The same 2,000 members in a fixed shuffled order for every run.
const Consortia& ShuffledGuild() {
    static const Consortia guild = [] {
        Consortia made;
        std::mt19937 random(2000);
        for (int i = 0; i < kMembers; ++i) {
            ConsortiaMember member;
            member.SetName("member" + std::to_string(i));
            member.level = random() % 0x1000;
            member.money = random();
            made.SetMember(member);
        }
        return made;
    }();
    return guild;
}

// The guild's sort's time an iteration by key, for std::stable_sort's run after it to be held to.
std::map<int32_t, double> g_guildSortSeconds;

uint32_t KeyOf(const ConsortiaMember& member, int32_t key) {
    return key == CONSORTIA_SORT_LEVEL ? member.level & 0xFF : member.money;
}

void BM_ConsortiaSortMembers(benchmark::State& state) {
    const int32_t key = static_cast<int32_t>(state.range(0));
    // Refilled while the clock stands, so that neither the copy nor the old members' release is
    // measured.
    Consortia guild;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        guild = ShuffledGuild();
        state.ResumeTiming();
        const double start = pumpbench::ThreadSeconds();
        guild.SortMembers(key, 0);
        seconds += pumpbench::ThreadSeconds() - start;
        benchmark::DoNotOptimize(guild.GetMemberList().data());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
    g_guildSortSeconds[key] = seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ConsortiaSortMembers)->Arg(CONSORTIA_SORT_LEVEL)->Arg(CONSORTIA_SORT_MONEY);

void BM_StdStableSortMembers(benchmark::State& state) {
    const int32_t key = static_cast<int32_t>(state.range(0));
    std::vector<ConsortiaMember> members;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        members = ShuffledGuild().GetMemberList();
        state.ResumeTiming();
        const double start = pumpbench::ThreadSeconds();
        std::stable_sort(members.begin(), members.end(),
                         [key](const ConsortiaMember& a, const ConsortiaMember& b) {
                             return KeyOf(b, key) < KeyOf(a, key);
                         });
        seconds += pumpbench::ThreadSeconds() - start;
        benchmark::DoNotOptimize(members.data());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
    const auto guildSort = g_guildSortSeconds.find(key);
    if (guildSort != g_guildSortSeconds.end() && seconds > 0) {
        state.counters["guild_sort_over_this"] =
            guildSort->second / (seconds / static_cast<double>(state.iterations()));
        benchsupport::SetTarget(state, "guild_sort_over_this", benchsupport::Bound::kAtMost, 2.0);
    }
}
BENCHMARK(BM_StdStableSortMembers)->Arg(CONSORTIA_SORT_LEVEL)->Arg(CONSORTIA_SORT_MONEY);

}  // namespace

// The social traffic through the message pump with every stage installed as the game installs
// them, beside the pump's own rate with no handler at all (BM_NoOpPumpFromMemory), in the same
// run: quest progress and NPC quest lists, party refreshes and guild member lists, duties and
// proclamations, each batch of 1,000 messages. Run from the content folder, so that the notices
// find their texts. Target: each at least a quarter of the no-op rate.
namespace {

constexpr int kBatch = 1000;
constexpr int32_t kMainId = 1;
constexpr int32_t kNpcId = 5001;
constexpr int kPartyMates = 4;
constexpr int kGuildMembers = 20;

void Pump(const std::vector<std::vector<uint8_t>>& messages) {
    pumpbench::MemoryClient client;
    for (const std::vector<uint8_t>& bytes : messages)
        client.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    PumpNetMessages(&client, pumpbench::GameDispatcher());
}

// The main player, four party mates and the smith; the player holds the smith's quest, founded a
// guild and leads a party.
void MakeScene() {
    static bool made = false;
    if (made) return;
    made = true;
    sbase::SetLocalizationRoot("./Localization/zh_cn");
    if (!TextTable::Instance()->Load())
        std::fputs("the text tables are missing: run from the content folder\n", stderr);
    g_nCurModuleID = MODULE_MAIN;
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(kMainId, "me", 0.0f, 0.0f, 1);
    for (int i = 0; i < kPartyMates; ++i)
        registry.AddPlayer(kMainId + 1 + i, ("mate" + std::to_string(i)).c_str(), static_cast<float>(i), 2.0f,
                           1);
    auto* smith = new CNPC();
    smith->SetID(kNpcId);
    smith->SetPosition(-3.0f, 2.0f);
    registry.AddNPC(smith);
    Pump({peer::NpcQuestScenario::Acceptance(kNpcId),
          peer::ConsortiaCreateResponse({kMainId, "me", 40, 1}, "Smiths", "Hammer and tongs", 0)});
}

std::vector<uint8_t> Party() {
    std::vector<peer::TeamRecord> records;
    for (int i = 0; i <= kPartyMates; ++i) {
        peer::TeamRecord record;
        record.id = kMainId + i;
        record.name = i == 0 ? "me" : "mate" + std::to_string(i - 1);
        record.profession = static_cast<uint8_t>(i % 4);
        record.mapId = 1;
        record.position = {0.0f, static_cast<float>(i), 2.0f};
        records.push_back(record);
    }
    return peer::TeamReflash(records);
}

std::vector<uint8_t> GuildList() {
    std::vector<peer::GuildMember> members;
    for (int i = 0; i < kGuildMembers; ++i) {
        peer::GuildMember member;
        member.name = "member" + std::to_string(i);
        member.online = static_cast<int8_t>(i % 3 == 0 ? -1 : 0);
        member.duty = static_cast<uint8_t>(i % 7);
        member.level = static_cast<uint8_t>(10 + i);
        member.money = static_cast<uint32_t>(100 * i);
        members.push_back(member);
    }
    return peer::ConsortiaMemberList(members, true);
}

// A batch made of the kinds in turn.
std::vector<std::vector<uint8_t>> Batch(const std::vector<std::vector<uint8_t>>& kinds) {
    std::vector<std::vector<uint8_t>> batch;
    for (int i = 0; i < kBatch; ++i) batch.push_back(kinds[static_cast<size_t>(i) % kinds.size()]);
    return batch;
}

void PumpBatch(benchmark::State& state, const std::vector<std::vector<uint8_t>>& kinds) {
    MakeScene();
    pumpbench::PumpBatchFromMemory(state, Batch(kinds), pumpbench::GameDispatcher(), {}, 0.25);
}

void BM_NoOpPumpFromMemory(benchmark::State& state) { pumpbench::PumpNoOpFromMemory(state, kBatch); }
BENCHMARK(BM_NoOpPumpFromMemory);

// A wolf killed for the held quest (its chat line), the smith's offered quests and the quests it
// takes back (its marks recomputed).
void BM_QuestMessages(benchmark::State& state) {
    using peer::NpcQuestScenario;
    PumpBatch(state,
              {peer::NpcQuestKillOrCast(NpcQuestScenario::kSmithQuest, 1, NpcQuestScenario::kWolfTarget),
               peer::NpcQuests(kNpcId, {{NpcQuestScenario::kSmithQuest, 1}, {3, 0}}),
               peer::NpcQuestReward(kNpcId, {NpcQuestScenario::kEntryQuest, NpcQuestScenario::kSmithQuest})});
}
BENCHMARK(BM_QuestMessages);

// The party of five refreshed (records, leader, markers) and a party tip.
void BM_TeamMessages(benchmark::State& state) {
    PumpBatch(state, {Party(), peer::TeamTip(u"mate0", u" joined the party")});
}
BENCHMARK(BM_TeamMessages);

// A full member list of 20 replacing the last, a duty given and the proclamation.
void BM_GuildMessages(benchmark::State& state) {
    PumpBatch(state,
              {GuildList(), peer::ConsortiaDuty("member3", 5), peer::ConsortiaText("Meet at the forge")});
}
BENCHMARK(BM_GuildMessages);

}  // namespace
