// The item scenario over loopback: the bags' requests answered from the bags the role entered
// with and the client's synchronisations of them, the synchronisations and forge puts counted, the forge
// answered by the scenario's play, and requests that break their layout or name an empty slot logged and left
// unanswered.
#include "peer/item_scenario.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "peer/login_sequence.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

void Put16(Bytes& m, size_t offset, int16_t v) { std::memcpy(m.data() + offset, &v, 2); }

Bytes UseItem(int16_t bag, int16_t slot) {
    Bytes m = Record(10044, 80);
    Put16(m, 8, bag);
    Put16(m, 10, slot);
    return m;
}
Bytes Split(int16_t operation, int16_t slot, int16_t target, int16_t count) {
    Bytes m = Record(10049, 16);
    Put16(m, 4, operation);
    Put16(m, 6, 0);
    Put16(m, 8, slot);
    Put16(m, 10, target < 0 ? -1 : 0);
    Put16(m, 12, target);
    Put16(m, 14, count);
    return m;
}
Bytes ForgePut(int32_t slot, int32_t forgeSlot, int32_t itemId) {
    Bytes m = Record(10093, 60);
    Put32(m, 8, static_cast<uint32_t>(slot));
    Put32(m, 12, static_cast<uint32_t>(forgeSlot));
    Put32(m, 20, static_cast<uint32_t>(itemId));
    Put32(m, 24, 1);
    Put32(m, 28, 1);
    Put32(m, 32, 1);
    for (size_t k = 0; k < 5; ++k) Put32(m, 40 + 4 * k, 0xFFFFFFFF);
    return m;
}
Bytes Sync(int32_t slot) { return KitbagSync(0, slot, -4, 0); }

// The answers about items, one line each: type, then the fields the scenario sets.
std::vector<std::string> ItemAnswers(const std::vector<Bytes>& messages) {
    const std::set<uint16_t> itemTypes = {10044, 10049, 10092, 10094, 10155};
    std::vector<std::string> lines;
    for (const Bytes& m : messages) {
        if (itemTypes.count(Type(m)) == 0) continue;
        std::string line = std::to_string(Type(m));
        auto add = [&](int64_t v) { line.append(" ").append(std::to_string(v)); };
        switch (Type(m)) {
            case 10044:  // bag, slot, used
                add(static_cast<int16_t>(Get16(m, 8))), add(static_cast<int16_t>(Get16(m, 10))), add(m[42]);
                break;
            case 10049:  // result, source, target, count
                for (size_t at = 4; at < 16; at += 2) add(static_cast<int16_t>(Get16(m, at)));
                break;
            case 10092:  // success, kind
                add(m[4]), add(static_cast<int32_t>(Get32(m, 8)));
                break;
            case 10094:  // code, bag, slot
                add(static_cast<int32_t>(Get32(m, 4))), add(static_cast<int32_t>(Get32(m, 8)));
                add(static_cast<int32_t>(Get32(m, 12)));
                break;
            case 10155:  // bag, slot, count
                add(static_cast<int32_t>(Get32(m, 4))), add(static_cast<int32_t>(Get32(m, 8))), add(m[46]);
                break;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST_F(PeerScenarioTest, TheBagsAnswerUsesAndSplitsAndTheForgeSucceeds) {
    Start({"--roles", "1", "--items", "forge-works"});
    Connection game;
    ASSERT_NE(EnterTheScene(game), 0u);
    game.Send(UseItem(0, 0));
    game.Send(UseItem(0, 9));
    Bytes stray = UseItem(0, 0);
    stray[50] = 1;
    game.Send(stray);
    game.Send(Split(0, 3, -1, -1));
    game.Send(Split(2, 3, 5, 2));
    game.Send(Split(2, 3, 5, 2));
    game.Send(Sync(7));
    game.Send(ForgePut(2, 0, 1001));
    game.Send(ForgePut(4, 1, 5001));
    game.Send(Record(10092, 40));
    game.Send(Record(10097, 4));
    EXPECT_EQ(ItemAnswers(game.Rest()),
              (std::vector<std::string>{"10044 0 0 1", "10155 0 0 1", "10049 2 0 3 0 5 2", "10092 1 1"}));
    const peer::ItemScenario& items = sequence->Items();
    EXPECT_EQ(items.Uses(), 1);
    EXPECT_EQ(items.Splits(), 1);
    EXPECT_EQ(items.Syncs(), 1);
    EXPECT_EQ(items.ForgePuts(), 2);
    EXPECT_EQ(items.Forges(), 1);
    EXPECT_EQ(items.ForgeCancels(), 1);
    EXPECT_NE(Log().find("bad request: MSG_USEOREQUIP_ITEM: nothing lies in the slot"), std::string::npos);
    EXPECT_NE(Log().find("bad request: MSG_USEOREQUIP_ITEM: bytes 12 to 79 are not zero"), std::string::npos);
    EXPECT_NE(Log().find("bad request: MSG_BREAK_ITEM: the split does not fit the bags"), std::string::npos)
        << "the second split finds its target taken";
}

Bytes MoveItem(int16_t a, int16_t aSlot, int16_t b, int16_t bSlot) {
    Bytes m = Record(10045, 80);
    Put16(m, 8, a);
    Put16(m, 10, aSlot);
    Put16(m, 12, b);
    Put16(m, 14, bSlot);
    return m;
}

// The weapon worn is kept: wearing the second sword puts the first into the slot the second left,
// where it is worn again; a weapon taken off into an empty slot is worn again from there, and a
// slot emptied by wearing holds nothing to wear.
TEST_F(PeerScenarioTest, ASwappedOutWeaponCanBeWornAgain) {
    Start({"--roles", "1", "--items", "forge-works"});
    Connection game;
    ASSERT_NE(EnterTheScene(game), 0u);
    game.Send(UseItem(0, 2));
    game.Send(UseItem(0, 4));
    game.Send(UseItem(0, 4));
    game.Send(MoveItem(10, -1, 0, 9));
    game.Send(UseItem(0, 9));
    game.Send(UseItem(0, 2));
    EXPECT_EQ(ItemAnswers(game.Rest()),
              (std::vector<std::string>{"10044 0 2 0", "10044 0 4 0", "10044 0 4 0", "10044 0 9 0"}));
    EXPECT_EQ(sequence->Items().Uses(), 4);
    const std::string log = Log();
    const size_t refused = log.find("bad request: MSG_USEOREQUIP_ITEM: nothing lies in the slot");
    EXPECT_NE(refused, std::string::npos) << "slot 2 emptied by the first wear";
    EXPECT_EQ(log.find("bad request", refused + 1), std::string::npos) << log;
}

TEST_F(PeerScenarioTest, AFailingForgeAnswersWithTheErrorOfTheForgedItem) {
    Start({"--roles", "1", "--items", "forge-fails"});
    Connection game;
    ASSERT_NE(EnterTheScene(game), 0u);
    game.Send(ForgePut(2, 0, 1001));
    game.Send(Record(10092, 40));
    EXPECT_EQ(ItemAnswers(game.Rest()), std::vector<std::string>{"10094 3 0 2"});
}

// A slot the client reports filled (an item the world gave it by a trade or a stall) is used as
// any other; one it reports emptied is refused.
TEST_F(PeerScenarioTest, TheClientsSynchronisationsAreTheBagsTheUsesAreCheckedAgainst) {
    Start({"--roles", "1", "--items", "forge-works"});
    Connection game;
    ASSERT_NE(EnterTheScene(game), 0u);
    game.Send(KitbagSync(1, 6, 4001, 2));
    game.Send(UseItem(1, 6));
    game.Send(Sync(0));
    game.Send(UseItem(0, 0));
    EXPECT_EQ(ItemAnswers(game.Rest()), (std::vector<std::string>{"10044 1 6 1", "10155 1 6 1"}));
    EXPECT_EQ(sequence->Items().Uses(), 1);
    EXPECT_NE(Log().find("bad request: MSG_USEOREQUIP_ITEM: nothing lies in the slot"), std::string::npos);
}

}  // namespace
