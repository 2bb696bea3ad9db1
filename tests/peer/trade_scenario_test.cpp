// The Trader's trade and the corpses' loot over loopback: the ask opens the trade, every change
// of the player's offer is mirrored in the Trader's, a lock completes it and a cancel ends it; a
// drop is given once. Requests that break their layout, name another player or come outside a
// trade are logged as faults and left unanswered.
#include "peer/trade_scenario.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "peer/object_messages.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

// The name of the connection's own player. A request that carries another name in its place is
// refused, as the "Trader" money case below shows.
constexpr const char* kHero = "Hero1";

// The two names take 64 bytes each after a 20-byte head, 148 in all. Operation 1 with 1 at 16 asks
// for a trade, 2 with 0 locks and 4 with 0 cancels; a lock with 1 at 16 is a fault. The partner's
// name and id have defaults so that the fault cases can name somebody else.
Bytes TradeAsk(uint32_t player, int32_t operation, int32_t at16, const std::string& partner = "Trader",
               uint32_t partnerId = 300) {
    Bytes m = Record(10087, 148);
    Put32(m, 4, player);
    Put32(m, 8, partnerId);
    Put32(m, 12, static_cast<uint32_t>(operation));
    Put32(m, 16, static_cast<uint32_t>(at16));
    PutText(m, 20, kHero);
    PutText(m, 84, partner);
    return m;
}
// The bag and bag slot say where the item comes from, `slot` its place in the trade. The Trader's
// answer is of another type, 10089, and repeats only the place.
Bytes AddItem(uint32_t player, int32_t slot, int32_t bag, int32_t bagSlot) {
    Bytes m = Record(10090, 84);
    Put32(m, 4, player);
    Put32(m, 8, static_cast<uint32_t>(slot));
    Put32(m, 12, static_cast<uint32_t>(bag));
    Put32(m, 16, static_cast<uint32_t>(bagSlot));
    PutText(m, 20, kHero);
    return m;
}
Bytes Money(uint32_t player, int32_t money, int32_t bijou, const std::string& name = kHero) {
    Bytes m = Record(10088, 80);
    Put32(m, 4, player);
    Put32(m, 8, static_cast<uint32_t>(money));
    Put32(m, 12, static_cast<uint32_t>(bijou));
    PutText(m, 16, name);
    return m;
}
Bytes Remove(uint32_t player, int32_t slot) {
    Bytes m = Record(10091, 76);
    Put32(m, 4, player);
    Put32(m, 8, static_cast<uint32_t>(slot));
    PutText(m, 12, kHero);
    return m;
}
// The bytes at 8 must be zero in a request. The answer is laid out differently: the player is at 4
// and the monster moves to 8.
Bytes Pick(uint32_t monster, int32_t slot, uint32_t reserved = 0) {
    Bytes m = Record(10043, 16);
    Put32(m, 4, monster);
    Put32(m, 8, reserved);
    Put32(m, 12, static_cast<uint32_t>(slot));
    return m;
}

class TradeScenarioTest : public PeerScenarioTest {
protected:
    uint32_t Enter(Connection& game) {
        Start({"--roles", "1", "--trade", "on"});
        return EnterTheScene(game);
    }
    // The answers of the trade and the loot, in order, once the connection is ended.
    static std::vector<Bytes> Answers(Connection& game) {
        // Rest() also returns whatever else the session sent, so the answers are picked out by
        // type, which keeps the indexes in the tests stable. An added item is answered with 10089,
        // so the request's own type 10090 is not in the set.
        static const std::set<uint16_t> kinds = {10087, 10088, 10089, 10091, 10043};
        std::vector<Bytes> found;
        for (Bytes& m : game.Rest())
            if (kinds.count(Type(m))) found.push_back(m);
        return found;
    }
};

TEST_F(TradeScenarioTest, TheTraderMirrorsTheOfferAndCompletesOnTheLock) {
    Connection game;
    const uint32_t player = Enter(game);
    game.Send(TradeAsk(player, 1, 1));
    game.Send(AddItem(player, 3, 0, 5));
    game.Send(Money(player, 50, 2));
    game.Send(Remove(player, 3));
    game.Send(TradeAsk(player, 2, 0));
    game.Send(Money(player, 60, 2));  // a change opens both locks again
    // Had the earlier lock survived the change of money, this one would complete the trade and be
    // answered with 3. It is answered with 2 again, and only the next lock gives 3.
    game.Send(TradeAsk(player, 2, 0));
    game.Send(TradeAsk(player, 2, 0));
    // The first trade is complete by now, so this ask opens a second one for the cancel to end.
    // That is why two trades are counted as opened, one as completed and one as cancelled.
    game.Send(TradeAsk(player, 1, 1));
    game.Send(TradeAsk(player, 4, 0));
    game.Send(Pick(20001, 1));
    const std::vector<Bytes> answers = Answers(game);
    ASSERT_EQ(answers.size(), 11u) << Log();

    // The states by answer index; -1 marks the answers to changes of the offer, which have no
    // state and are checked separately below. The loop names the remaining indexes, and the pick
    // at 10 lies past the table.
    const int32_t states[] = {1, -1, -1, -1, 2, -1, 2, 3, 1, 4};
    for (size_t i : {0u, 4u, 6u, 7u, 8u, 9u}) {
        SCOPED_TRACE(i);
        const Bytes& m = answers[i];
        ASSERT_EQ(Type(m), 10087);
        ASSERT_EQ(m.size(), 148u);
        EXPECT_EQ(Get32(m, 4), player);
        EXPECT_EQ(Get32(m, 8), 300u);
        EXPECT_EQ(static_cast<int32_t>(Get32(m, 12)), states[i]);
        // An answer repeats its state at 16, unlike a request, where a lock or a cancel has 0
        // there.
        EXPECT_EQ(static_cast<int32_t>(Get32(m, 16)), states[i]);
        EXPECT_EQ(GetText(m, 20, 64), kHero);
        EXPECT_EQ(GetText(m, 84, 64), "Trader");
    }
    const Bytes& item = answers[1];
    ASSERT_EQ(Type(item), 10089);
    EXPECT_EQ(Get32(item, 4), 300u);
    EXPECT_EQ(Get32(item, 8), 3u);
    // The Trader puts up a fixed item and count of its own in the same trade slot, whatever the
    // player's bag holds.
    EXPECT_EQ(Get32(item, 12), static_cast<uint32_t>(peer::TradeScenario::kMirroredItem));
    EXPECT_EQ(item[40], peer::TradeScenario::kMirroredCount);
    const Bytes& money = answers[2];
    ASSERT_EQ(Type(money), 10088);
    EXPECT_EQ(Get32(money, 4), 300u);
    EXPECT_EQ(Get32(money, 8), 50u);
    EXPECT_EQ(Get32(money, 12), 2u);
    EXPECT_EQ(GetText(money, 16, 64), "Trader");
    const Bytes& removal = answers[3];
    ASSERT_EQ(Type(removal), 10091);
    EXPECT_EQ(Get32(removal, 8), 3u);
    EXPECT_EQ(Get32(answers[5], 8), 60u);
    const Bytes& pick = answers[10];
    ASSERT_EQ(Type(pick), 10043);
    ASSERT_EQ(pick.size(), 16u);
    EXPECT_EQ(Get32(pick, 4), player);
    EXPECT_EQ(Get32(pick, 8), 20001u);
    EXPECT_EQ(Get32(pick, 12), 1u);

    const peer::TradeScenario& play = sequence->TradePlay();
    EXPECT_EQ(play.Opened(), 2);
    EXPECT_EQ(play.Completed(), 1);
    EXPECT_EQ(play.Cancelled(), 1);
    // One item added, one removed and two changes of money; locks do not count as offers.
    EXPECT_EQ(play.Offers(), 4);
    EXPECT_EQ(play.Picks(), 1);
    EXPECT_TRUE(play.Faults().empty()) << Log();
}

TEST_F(TradeScenarioTest, BrokenOrForeignRequestsAreFaultsLeftUnanswered) {
    Connection game;
    const uint32_t player = Enter(game);
    struct Case {
        Bytes request;
        const char* fault;
    };
    Bytes shortAdd = AddItem(player, 0, 0, 0);
    shortAdd.resize(80);
    // The size byte is lowered along with the length, so the message agrees with itself and is
    // refused for being 80 bytes instead of 84.
    shortAdd[0] = 80;
    // These go out before the ask, while no trade is open. The same money and lock requests would
    // be accepted inside one.
    const Case outside[] = {
        {Money(player, 10, 0), "no trade under way"},
        {TradeAsk(player, 2, 0), "outside a trade"},
    };
    // Each request has one thing wrong and is sent while the trade is open, so it cannot be
    // refused merely for coming outside one. None of them ends the trade or gets an answer.
    const Case inside[] = {
        {TradeAsk(player, 2, 1), "at 16"},
        {TradeAsk(player, 1, 1, "Nobody", 301), "not the Trader"},
        {TradeAsk(player, 1, 1, "Hero1", player), "oneself"},
        {shortAdd, "80 bytes"},
        {AddItem(player, 12, 0, 0), "trade slot 12"},
        {AddItem(player, 0, 4, 0), "bag 4"},
        {AddItem(player, 0, 0, 24), "bag slot 24"},
        {Money(player, -1, 0), "money -1"},
        {Money(player, 1, 0, "Trader"), "not the connection's"},
        {Remove(player, 12), "trade slot 12"},
        {Pick(20001, 8), "drop slot 8"},
        {Pick(20001, 0, 1), "bytes 8 to 11"},
    };
    for (const Case& c : outside) game.Send(c.request);
    game.Send(TradeAsk(player, 1, 1));
    for (const Case& c : inside) game.Send(c.request);
    // The first pick is answered and the second is the last fault. The earlier picks of this
    // monster were refused and gave nothing away.
    game.Send(Pick(20001, 2));
    game.Send(Pick(20001, 2));
    const std::vector<Bytes> answers = Answers(game);
    ASSERT_EQ(answers.size(), 2u) << Log();
    EXPECT_EQ(Type(answers[0]), 10087);
    EXPECT_EQ(Type(answers[1]), 10043);

    const std::vector<std::string> faults = sequence->TradePlay().Faults();
    // Two outside, twelve inside and the repeated pick make 15 faults.
    ASSERT_EQ(faults.size(), std::size(outside) + std::size(inside) + 1) << Log();
    size_t at = 0;
    // In the braces both arrays become plain pointers and lose their length, so the inner loop
    // compares the pointer to find the right size. `at` runs on across both groups, 0 to 1 and
    // then 2 to 13, because faults are logged in the order of sending; a new case must keep to
    // that order.
    for (const Case* group : {outside, inside})
        for (size_t i = 0; i < (group == outside ? std::size(outside) : std::size(inside)); ++i, ++at)
            EXPECT_NE(faults[at].find(group[i].fault), std::string::npos) << faults[at];
    EXPECT_NE(faults.back().find("taken already"), std::string::npos) << faults.back();
}

}  // namespace
