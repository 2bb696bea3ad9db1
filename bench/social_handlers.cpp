// The guild window's column sorts: Consortia::SortMembers over 2,000 members, beside
// std::stable_sort of the same members by the same key in the same run; target: within twice
// its time. The level column has many equal keys (255 levels), the money column few.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "world/consortia.h"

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

uint32_t KeyOf(const ConsortiaMember& member, int32_t key) {
    return key == CONSORTIA_SORT_LEVEL ? member.level & 0xFF : member.money;
}

void BM_ConsortiaSortMembers(benchmark::State& state) {
    const int32_t key = static_cast<int32_t>(state.range(0));
    // Refilled while the clock stands, so that neither the copy nor the old members' release is
    // measured.
    Consortia guild;
    for (auto _ : state) {
        state.PauseTiming();
        guild = ShuffledGuild();
        state.ResumeTiming();
        guild.SortMembers(key, 0);
        benchmark::DoNotOptimize(guild.GetMemberList().data());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_ConsortiaSortMembers)->Arg(CONSORTIA_SORT_LEVEL)->Arg(CONSORTIA_SORT_MONEY);

void BM_StdStableSortMembers(benchmark::State& state) {
    const int32_t key = static_cast<int32_t>(state.range(0));
    std::vector<ConsortiaMember> members;
    for (auto _ : state) {
        state.PauseTiming();
        members = ShuffledGuild().GetMemberList();
        state.ResumeTiming();
        std::stable_sort(members.begin(), members.end(),
                         [key](const ConsortiaMember& a, const ConsortiaMember& b) {
                             return KeyOf(b, key) < KeyOf(a, key);
                         });
        benchmark::DoNotOptimize(members.data());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_StdStableSortMembers)->Arg(CONSORTIA_SORT_LEVEL)->Arg(CONSORTIA_SORT_MONEY);

}  // namespace
