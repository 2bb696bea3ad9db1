#pragma once
#include <array>
#include <functional>
#include <utility>

#include "world/world_events.h"

// The bars' shortcuts to items show how many of each the bags hold: they count again whenever the
// bags change, whoever changed them, and when the warehouse beside them is resized.
class ItemCountWatch {
public:
    explicit ItemCountWatch(const std::function<void()>& count)
        : subscriptions_{
              WorldEvents().Subscribe<BagsChanged>([count](const BagsChanged&) { count(); }),
              WorldEvents().Subscribe<BagsTold>([count](const BagsTold&) { count(); }),
              WorldEvents().Subscribe<ItemHandled>([count](const ItemHandled&) { count(); }),
              WorldEvents().Subscribe<ItemSold>([count](const ItemSold&) { count(); }),
              WorldEvents().Subscribe<StorageResized>([count](const StorageResized&) { count(); })} {}

private:
    std::array<Subscription, 5> subscriptions_;
};
