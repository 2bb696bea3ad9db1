#include "state/object_id_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "world/game_object.h"

namespace {

// Additions, replacements and removals in a fixed-seed run, checked after each step against a
// plain map; the ids crowd a small range, so probe runs wrap round the table and removals move
// entries back across its end.
TEST(ObjectIdIndexTest, AnswersAsAMapDoesThroughEveryChange) {
    CGameObject objects[4];
    ObjectIdIndex index;
    std::map<int32_t, CGameObject*> expected;
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> id(-40, 200);
    std::uniform_int_distribution<int> step(0, 9);
    for (int n = 0; n < 4000; ++n) {
        const int32_t key = id(random);
        const int what = step(random);
        if (what < 5) {
            CGameObject* object = &objects[static_cast<size_t>(what) % 4];
            index.Set(key, object);
            expected[key] = object;
        } else if (what < 9) {
            index.Erase(key);
            expected.erase(key);
        } else {
            index.Set(key, nullptr);
            expected.erase(key);
        }
        ASSERT_EQ(index.Size(), expected.size()) << n;
        for (int32_t k = -40; k <= 200; ++k) {
            const auto found = expected.find(k);
            ASSERT_EQ(index.Find(k), found == expected.end() ? nullptr : found->second) << n << " " << k;
        }
    }
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.Find(0), nullptr);
    EXPECT_EQ(ObjectIdIndex().Find(0), nullptr) << "an index never filled";
}

}  // namespace
