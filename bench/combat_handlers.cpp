#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "effects/spell_manager.h"
#include "peer/combat_messages.h"
#include "peer/skill_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_pump.h"
#include "pump_baseline.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/player_skills.h"

// The fight's messages through the message pump into a scene of 500 objects, with every stage
// installed as the game installs them, beside the pump's own rate with no handler at all
// (BM_NoOpPumpFromMemory): attack reports, skill hits and state lists, each batch spread over
// the scene's objects.
namespace {

constexpr int kObjects = 500;
constexpr int kBatch = 1000;
constexpr uint32_t kMainId = 1;
constexpr uint32_t kFirstPlayerId = 100;
constexpr uint32_t kFirstMonsterId = 20000;

std::vector<uint32_t> g_ids;

// The main player, 249 other players and 250 monsters, all alive and far from dying.
void MakeScene() {
    if (!g_ids.empty()) return;
    SceneRegistry& registry = GetMainModule().registry;
    MainPlayer = registry.AddPlayer(kMainId, "me", 0.0f, 0.0f, 1);
    g_ids.push_back(kMainId);
    for (uint32_t i = 0; g_ids.size() < kObjects / 2; ++i) {
        const auto id = kFirstPlayerId + i;
        registry.AddPlayer(static_cast<int32_t>(id), "player", static_cast<float>(i % 40),
                           static_cast<float>(i / 40), 1);
        g_ids.push_back(id);
    }
    for (uint32_t i = 0; g_ids.size() < kObjects; ++i) {
        auto* monster = new CMonster();
        const auto id = kFirstMonsterId + i;
        monster->SetID(static_cast<int32_t>(id));
        monster->SetPosition(static_cast<float>(i % 40), -static_cast<float>(i / 40));
        registry.AddMonster(monster);
        g_ids.push_back(id);
    }
    for (CGameObject* object : registry.Objects()) {
        object->maxHp = 1 << 30;
        object->hp = 1 << 29;
    }
    g_nCurModuleID = MODULE_MAIN;
}

using Build = std::vector<uint8_t> (*)(uint32_t attacker, uint32_t target, int i);

std::vector<uint8_t> AttackReport(uint32_t attacker, uint32_t target, int i) {
    // Blows and heals alternate, so that nobody's HP runs out over the run.
    return peer::Attack({attacker, target, i % 2 == 0 ? 7 : -7, 0, static_cast<uint8_t>(i % 3)});
}

std::vector<uint8_t> MagicHitReport(uint32_t caster, uint32_t target, int i) {
    return peer::MagicDamage(caster, {target, static_cast<uint8_t>(i % 3), 0, i % 2 == 0 ? 9 : -9});
}

std::vector<uint8_t> StatusList(uint32_t, uint32_t target, int i) {
    return peer::Status(target, {{101 + i % 4, 30}, {205, 12}});
}

// A batch of `build`'s messages between objects spread over the scene; every tenth involves the
// main player, who gets the numbers.
std::vector<std::vector<uint8_t>> Batch(Build build) {
    std::vector<std::vector<uint8_t>> batch;
    for (int i = 0; i < kBatch; ++i) {
        const uint32_t attacker = i % 10 == 0 ? kMainId : g_ids[static_cast<size_t>(1 + i % (kObjects - 1))];
        const uint32_t target = g_ids[static_cast<size_t>((i * 7 + 3) % kObjects)];
        batch.push_back(build(attacker, target == attacker ? g_ids[(i + 1) % kObjects] : target, i));
    }
    return batch;
}

void PumpBatch(benchmark::State& state, Build build) {
    MakeScene();
    pumpbench::PumpBatchFromMemory(state, Batch(build), pumpbench::GameDispatcher());
}

void BM_NoOpPumpFromMemory(benchmark::State& state) { pumpbench::PumpNoOpFromMemory(state, kBatch); }
BENCHMARK(BM_NoOpPumpFromMemory);

void BM_AttackReportsInto500Objects(benchmark::State& state) { PumpBatch(state, AttackReport); }
BENCHMARK(BM_AttackReportsInto500Objects);

void BM_MagicHitsInto500Objects(benchmark::State& state) { PumpBatch(state, MagicHitReport); }
BENCHMARK(BM_MagicHitsInto500Objects);

void BM_StatusListsInto500Objects(benchmark::State& state) { PumpBatch(state, StatusList); }
BENCHMARK(BM_StatusListsInto500Objects);

// The fight's other hot path, the main player's skill request, every check passed up to the send
// (no network client: the record is built and handed nowhere), at a monster in range. The
// one-second lock is kept open by a test clock that moves on two seconds per request.
// Target: at most 1 us a request. It lends MainPlayer a player of its own for its run.
constexpr int32_t kBolt = 2001;

void BM_UseSkillChecks(benchmark::State& state) {
    platform::MessageBoxRecorder boxes;
    platform::SetMessageBoxService(&boxes);
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    const std::filesystem::path table = std::filesystem::temp_directory_path() / "bench_combat_magic.ini";
    std::ofstream(table)
        << "[parameter]\r\nMagicCount=9999\r\n[4901]\r\nCtrlType=3\r\n[2001]\r\nName=Bolt\r\n"
           "MP=10\r\nRange=10\r\nTarget=12\r\nKind=1\r\nAction1=attack\r\nIntonate=-1\r\n"
           "TrackType=1\r\nEquipRequest=-1\r\nCtrlType=3\r\n";
    g_pMagicIni = new sbase::CIni(table.c_str(), false);
    SpellManager::Instance()->GetSkillControlerInfo(kBolt);
    ActiveSkillFlags()[kBolt] = 1;
    {
        auto player = std::make_unique<CPlayer>();
        auto wolf = std::make_unique<CMonster>();
        CPlayer* scenePlayer = MainPlayer;
        MainPlayer = player.get();
        player->SetID(1);
        player->faction = 1;
        player->level = 40;
        player->maxMp = player->mp = 100;
        wolf->SetID(10001);
        wolf->SetPosition(5.0f, 3.0f);
        clock.Set(1000000);
        for (auto _ : state) {
            clock.Advance(2000);
            benchmark::DoNotOptimize(player->UseSkill(wolf.get(), kBolt, nullptr));
        }
        state.counters["us_per_request"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        benchsupport::SetTarget(state, "us_per_request", benchsupport::Bound::kAtMost, 1.0);
        if (player->UseSkill(wolf.get(), kBolt, nullptr) != CGameObject::kSkillRefused)
            state.SkipWithError("the lock did not hold within the second");
        MainPlayer = scenePlayer;
    }
    ReleaseSkillTables();
    SpellManager::Release();
    delete g_pMagicIni;
    g_pMagicIni = nullptr;
    std::filesystem::remove(table);
    platform::SetClockSource(nullptr);
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(BM_UseSkillChecks);

}  // namespace
