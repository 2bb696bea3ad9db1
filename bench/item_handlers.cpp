// The bag look-ups the bag window and the skill bars run on every item message: the room for an
// item and an item's count, over four owned bags whose 96 slots are all filled.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "data/item_base.h"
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

}  // namespace
