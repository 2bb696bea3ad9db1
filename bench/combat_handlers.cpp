// The fight's hot paths. The main player's skill request, every check passed up to the send
// (no network client: the record is built and handed nowhere), at a monster in range. The
// one-second lock is kept open by a test clock that moves on two seconds per request.
// Target: at most 1 us a request.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/application.h"
#include "core/scene_registry.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "platform/win/message_box.h"
#include "sbase/ini.h"
#include "world/monster.h"
#include "world/player.h"
#include "world/player_skills.h"

namespace {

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
        if (player->UseSkill(wolf.get(), kBolt, nullptr) != CGameObject::kSkillRefused)
            state.SkipWithError("the lock did not hold within the second");
        MainPlayer = nullptr;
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
