// The bag look-ups the bag window and the skill bars run on every item message: the room for an
// item and an item's count, over four owned bags whose 96 slots are all filled. Then the item
// answers through the message pump with the game's cases installed (moves between bag slots,
// items given by the server, equip answers), beside the pump's own rate with no handler at all
// (BM_NoOpPumpFromMemory) in the same run; target: each at least a quarter of that rate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "bench_items.h"
#include "data/item_base.h"
#include "data/item_manager.h"
#include "handlers/pump_cases.h"
#include "peer/item_messages.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_pump.h"
#include "pump_baseline.h"
#include "state/scene_registry.h"
#include "windows/items/item_bags_ui.h"
#include "world/player.h"

namespace {

// Four full bags: every third slot a partial stack of the measured item, the others a mix of
// twelve other stacking items and a sword that never stacks.
class FullBags {
public:
    FullBags() : kinds_(14) {
        for (size_t k = 0; k < kinds_.size(); ++k) {
            kinds_[k].id = 4000 + static_cast<int32_t>(k);
            kinds_[k].overlap = k == kinds_.size() - 1 ? 1 : 99;
        }
        player.SetBagCount(CPlayer::kBagCount);
        int32_t n = 0;
        for (Bag& bag : player.bags) {
            for (ItemRecord& slot : bag.slots) {
                slot.base =
                    n % 3 == 0 ? &kinds_[0] : &kinds_[1 + static_cast<size_t>(n) % (kinds_.size() - 1)];
                slot.count = 1 + n % 50;
                slot.bind = static_cast<uint8_t>(n % 2);
                ++n;
            }
        }
        item.base = &kinds_[0];
        item.count = 5;
    }
    CPlayer player;
    ItemRecord item;

private:
    std::vector<ItemBase> kinds_;
};

void BagRoomForItem(benchmark::State& state) {
    FullBags bags;
    for (auto _ : state) benchmark::DoNotOptimize(bags.player.GetBagRoomForItem(&bags.item));
}
BENCHMARK(BagRoomForItem);

void CountItemById(benchmark::State& state) {
    FullBags bags;
    for (auto _ : state) benchmark::DoNotOptimize(bags.player.CountItemById(4000));
}
BENCHMARK(CountItemById);

constexpr int kItemBatch = 1000;
constexpr int32_t kBenchPotion = 4001;
constexpr int32_t kBenchSword = 1001;
constexpr int32_t kBenchPlate = 2190;

MessageDispatcher& ItemCasesDispatcher() {
    static MessageDispatcher dispatcher = [] {
        MessageDispatcher d;
        InstallPumpCases(d);
        return d;
    }();
    return dispatcher;
}

ItemRecord BenchItem(int32_t id, int8_t count) {
    ItemRecord record;
    CreateItemRecord(id, -1, -1, -1, -1, -1, 1, 1, count, &record);
    return record;
}

// The main player in the scene with four bags: every slot a sword or body armour, in turn, for
// the equip answers; half the slots a few potions for the moves, the rest empty for the gifts.
void MakeItemScene(bool equipment) {
    LoadBenchItems("bench_item_handlers.xml");
    ItemBagsUI::GetInstance();
    if (MainPlayer == nullptr) MainPlayer = GetMainModule().registry.AddPlayer(1, "me", 0.0f, 0.0f, 1);
    g_nCurModuleID = MODULE_MAIN;
    CPlayer& player = *MainPlayer;
    player.SetBagCount(CPlayer::kBagCount);
    for (int32_t n = 0; n < CPlayer::kBagCount * Bag::kSlots; ++n) {
        const ItemRecord item = equipment ? BenchItem(n % 2 == 0 ? kBenchSword : kBenchPlate, 1)
                                          : (n % 2 == 0 ? BenchItem(kBenchPotion, 3) : ItemRecord());
        player.PutBagItem(n / Bag::kSlots, n % Bag::kSlots, &item);
    }
}

using ItemAnswer = std::vector<uint8_t> (*)(int i);

// A stack moved to the next slot of its bag and back: two stacks of the same potion merge one
// way and split in the exchange the other.
std::vector<uint8_t> MoveAnswer(int i) {
    const auto bag = static_cast<int16_t>(i / 2 % CPlayer::kBagCount);
    const auto slot = static_cast<int16_t>(i / 8 % (Bag::kSlots / 2) * 2);
    const bool back = i % 2 != 0;
    return peer::MoveItem({.player = 1,
                           .source = bag,
                           .sourceSlot = static_cast<int16_t>(back ? slot + 1 : slot),
                           .targetBag = bag,
                           .targetSlot = static_cast<int16_t>(back ? slot : slot + 1)});
}

// One potion given, stacked onto the bags' first stack with room.
std::vector<uint8_t> AddAnswer(int) { return peer::SysAddItem({.itemId = kBenchPotion, .count = 1}); }

// The item of a bag slot worn, the one it replaces going into that slot.
std::vector<uint8_t> EquipAnswer(int i) {
    const int32_t n = i % (CPlayer::kBagCount * Bag::kSlots);
    return peer::UseOrEquipItem({.player = 1,
                                 .bag = static_cast<int16_t>(n / Bag::kSlots),
                                 .slot = static_cast<int16_t>(n % Bag::kSlots)});
}

void PumpItemAnswers(benchmark::State& state, ItemAnswer build, bool equipment) {
    MakeItemScene(equipment);
    std::vector<std::vector<uint8_t>> batch;
    for (int i = 0; i < kItemBatch; ++i) batch.push_back(build(i));
    // The gifts fill the bags: each batch starts from the same ones.
    pumpbench::PumpBatchFromMemory(
        state, batch, ItemCasesDispatcher(),
        [&] {
            if (build == AddAnswer) MakeItemScene(equipment);
        },
        0.25);
}

void BM_NoOpPumpFromMemory(benchmark::State& state) { pumpbench::PumpNoOpFromMemory(state, kItemBatch); }
BENCHMARK(BM_NoOpPumpFromMemory);

void BM_MoveAnswers(benchmark::State& state) { PumpItemAnswers(state, MoveAnswer, false); }
BENCHMARK(BM_MoveAnswers);

void BM_AddAnswers(benchmark::State& state) { PumpItemAnswers(state, AddAnswer, false); }
BENCHMARK(BM_AddAnswers);

void BM_EquipAnswers(benchmark::State& state) { PumpItemAnswers(state, EquipAnswer, true); }
BENCHMARK(BM_EquipAnswers);

}  // namespace
