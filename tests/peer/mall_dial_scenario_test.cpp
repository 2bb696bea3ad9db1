// The item mall, the guild mall and the prize dial over loopback: a catalogue request is
// answered once with the pages, purchases of the goods sent are granted, the hostile mall sends
// its broken pages and grants a place where no good lies; the dial answers each step in turn and
// refuses steps out of order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "peer/dial_scenario.h"
#include "peer/item_scenario.h"
#include "peer/mall_dial_messages.h"
#include "peer/mall_scenario.h"
#include "peer/scenario_fixture.h"

namespace {

using namespace peertest;

Bytes Catalogue(uint16_t type, uint32_t at4 = 0) {
    Bytes m = Record(type, 8);
    Put32(m, 4, at4);
    return m;
}
Bytes Sell(uint16_t type, int32_t page, int32_t index, int32_t count, int32_t item) {
    Bytes m = Record(type, 20);
    Put32(m, 4, static_cast<uint32_t>(page));
    Put32(m, 8, static_cast<uint32_t>(index));
    Put32(m, 12, static_cast<uint32_t>(count));
    Put32(m, 16, static_cast<uint32_t>(item));
    return m;
}
Bytes GoldBox(uint8_t operation, int32_t item = 4431, uint8_t slot = 7) {
    Bytes m = Record(10098, 16);
    m[4] = operation;
    Put32(m, 8, static_cast<uint32_t>(item));
    m[12] = slot;
    return m;
}

std::vector<Bytes> OfKinds(Connection& game, const std::set<uint16_t>& kinds) {
    std::vector<Bytes> found;
    for (Bytes& m : game.Rest())
        if (kinds.count(Type(m))) found.push_back(m);
    return found;
}

class MallDialScenarioTest : public PeerScenarioTest {
protected:
    uint32_t Enter(Connection& game, const std::vector<std::string>& play) {
        std::vector<std::string> options = {"--roles", "1"};
        options.insert(options.end(), play.begin(), play.end());
        Start(options);
        return EnterTheScene(game);
    }
};

TEST_F(MallDialScenarioTest, TheMallsSendTheirGoodsOnceAndGrantWhatTheyOffer) {
    Connection game;
    Enter(game, {"--mall", "on"});
    game.Send(Sell(10147, 0, 0, 5, 4001));  // before the catalogue
    game.Send(Catalogue(10145));
    game.Send(Catalogue(10145));
    game.Send(Sell(10147, 0, 0, 5, 4001));
    game.Send(Sell(10147, 1, 0, 10, 5001));
    game.Send(Sell(10147, 0, 2, 1, 1001));  // past page 0's two goods
    game.Send(Sell(10147, 0, 1, 2, 1001));  // another count
    game.Send(Sell(10147, 3, 0, 1, 1001));  // a page not sent
    game.Send(Catalogue(10146));
    game.Send(Sell(10148, 0, 4, 1, 5001));
    game.Send(Sell(10148, 0, 5, 1, 5001));
    game.Send(Catalogue(10146, 1));
    const std::vector<Bytes> answers = OfKinds(game, {10145, 10146, 10147, 10148, 10149});

    std::vector<Bytes> expected = peer::MallCatalogue();
    expected.push_back(peer::MallSellAnswer(0, 0, 5));
    expected.push_back(peer::MallSellAnswer(1, 0, 10));
    expected.push_back(peer::AssociationGoods());
    expected.push_back(peer::AssociationDiscounts(peer::AssociationDiscountTriples()));
    expected.push_back(peer::AssociationSellAnswer(4, 1));
    EXPECT_EQ(answers, expected) << Log();

    const peer::MallScenario& mall = sequence->Mall();
    EXPECT_EQ(mall.Catalogues(), 1);
    EXPECT_EQ(mall.GuildCatalogues(), 1);
    EXPECT_EQ(mall.Purchases(), 2);
    EXPECT_EQ(mall.GuildPurchases(), 1);
    const char* faults[] = {"before the catalogue", "sent already", "not offered", "not offered",
                            "not offered",          "not offered",  "0 at 4"};
    const std::vector<std::string> found = mall.Faults();
    ASSERT_EQ(found.size(), std::size(faults)) << Log();
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NE(found[i].find(faults[i]), std::string::npos) << found[i];
}

TEST_F(MallDialScenarioTest, TheHostileMallSendsBrokenPagesAndGrantsAPlaceWithoutAGoodFirst) {
    Connection game;
    Enter(game, {"--mall", "hostile"});
    game.Send(Catalogue(10145));
    game.Send(Sell(10147, 0, 0, 1, 4001));
    game.Send(Sell(10147, 0, 0, 1, 4001));
    const std::vector<Bytes> answers = OfKinds(game, {10145, 10147});
    std::vector<Bytes> expected = peer::HostileMallPages();
    expected.push_back(peer::MallSellAnswer(0, peer::MallScenario::kForeignIndex, 1));
    expected.push_back(peer::MallSellAnswer(0, 0, 1));
    EXPECT_EQ(answers, expected) << Log();
    EXPECT_TRUE(sequence->Mall().Faults().empty()) << Log();
}

TEST_F(MallDialScenarioTest, TheDialAnswersEachStepInTurn) {
    struct Case {
        const char* play;
        uint32_t winningSlot;
    };
    for (const Case& c : {Case{"on", peer::DialScenario::kWinningSlot}, Case{"hostile", 16}}) {
        SCOPED_TRACE(c.play);
        Connection game;
        Enter(game, {"--dial", c.play});
        game.Send(GoldBox(1));  // no dial open
        game.Send(GoldBox(0));
        game.Send(GoldBox(0));  // a second opening while the ring stands
        game.Send(GoldBox(7));  // no spin
        game.Send(GoldBox(1));
        game.Send(GoldBox(1));  // a second spin while one runs
        game.Send(GoldBox(7));
        game.Send(GoldBox(7));
        game.Send(GoldBox(2));  // a close after the spin
        game.Send(GoldBox(6));
        game.Send(GoldBox(2));
        Bytes stray = GoldBox(0);
        stray[13] = 1;
        game.Send(stray);
        const std::vector<Bytes> answers = OfKinds(game, {10100, 10101});

        const uint8_t slot = peer::DialScenario::kDialSlot;
        const Bytes ring =
            peer::GoldBoxInDial(slot, peer::DialScenario::kAddItem, peer::DialScenario::Prizes(-1));
        const std::vector<Bytes> expected = {
            ring,
            peer::GoldBoxReturn(3, static_cast<int32_t>(c.winningSlot), slot),
            peer::GoldBoxReturn(9, 0, slot),
            peer::GoldBoxReturn(7, 0, slot),
            ring,
            peer::GoldBoxReturn(5, 0, slot)};
        EXPECT_EQ(answers, expected) << Log();
        ASSERT_EQ(ring.size(), 696u);
        EXPECT_EQ(Get32(ring, 16 + 40 * 16), 0xFFFFFFFFu) << "without bags no box is taken, so none returns";

        const peer::DialScenario& dial = sequence->Dial();
        EXPECT_EQ(dial.Openings(), 1);
        EXPECT_EQ(dial.Spins(), 1);
        EXPECT_EQ(dial.Claims(), 1);
        EXPECT_EQ(dial.Adds(), 1);
        EXPECT_EQ(dial.Cancels(), 1);
        const char* faults[] = {"without an open dial", "while a ring stands unspun",
                                "without a spin",       "while the dial spins",
                                "after a spin",         "stray byte at 13"};
        const std::vector<std::string> found = dial.Faults();
        ASSERT_EQ(found.size(), std::size(faults)) << Log();
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NE(found[i].find(faults[i]), std::string::npos) << found[i];
    }
}

// The full world's role enters with two prize boxes in the first bag's slot 5, two keys in slot 6
// and two charms in slot 7; slot 8 is the first free one.
TEST_F(MallDialScenarioTest, InTheFullWorldAnOpeningTakesABoxAndItsSpinAKeyFromTheBags) {
    Connection game;
    Enter(game, {"--world", "full"});
    const int32_t box = peer::ItemScenario::kPrizeBox;
    game.Send(GoldBox(0, box, 5));
    game.Send(GoldBox(0, box, 5));  // the ring stands: the box it took stays there
    game.Send(GoldBox(1, box, 5));
    game.Send(GoldBox(7, box, 5));
    game.Send(GoldBox(7, box, 5));
    game.Send(GoldBox(0, box, 5));  // the last box of slot 5; the prize lies in slot 8
    game.Send(GoldBox(2, box, 5));  // closed unspun: the box comes back into the ring's slot
    game.Send(GoldBox(0, box, 5));  // slot 5 is empty now
    game.Send(GoldBox(0, box, 9));
    game.Send(GoldBox(1, box, 9));
    const std::vector<Bytes> answers = OfKinds(game, {10100, 10101, 10102});

    const int32_t won = peer::DialScenario::kWinningSlot;
    const auto ring = [](uint8_t slot) {
        return peer::GoldBoxInDial(slot, peer::DialScenario::kAddItem,
                                   peer::DialScenario::Prizes(peer::ItemScenario::kPrizeBox));
    };
    const std::vector<Bytes> expected = {peer::DelItemDelItem(0, 5, 1), ring(8),
                                         peer::DelItemDelItem(0, 6, 1), peer::GoldBoxReturn(3, won, 8),
                                         peer::GoldBoxReturn(9, 0, 8),  peer::GoldBoxReturn(7, 0, 8),
                                         peer::DelItemDelItem(0, 5, 1), ring(9),
                                         peer::GoldBoxReturn(5, 0, 9),  peer::GoldBoxReturn(5, 0, 255),
                                         peer::DelItemDelItem(0, 9, 1), ring(5),
                                         peer::DelItemDelItem(0, 6, 1), peer::GoldBoxReturn(3, won, 5)};
    EXPECT_EQ(answers, expected) << Log();
    const std::vector<std::string> faults = sequence->Dial().Faults();
    ASSERT_EQ(faults.size(), 2u) << Log();
    EXPECT_NE(faults[0].find("while a ring stands unspun"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("slot 5, where no prize box lies"), std::string::npos) << faults[1];
}

// After a prize an add buys a new ring, which holds no box, the box having gone for the prize:
// the ring stands in a free slot beside the prize, and closed unspun it empties that slot and
// gives nothing back; the add's spin uses up a charm.
TEST_F(MallDialScenarioTest, InTheFullWorldAnAddsRingStandsBesideThePrizeAndHoldsNoBox) {
    constexpr int32_t kCharmSlot = 7;
    Connection game;
    Enter(game, {"--world", "full"});
    const int32_t box = peer::ItemScenario::kPrizeBox;
    for (uint8_t step : {0, 1, 7, 7}) game.Send(GoldBox(step, box, 5));  // its prize in slot 8
    game.Send(GoldBox(6, box, 5));
    game.Send(GoldBox(2, box, 5));
    game.Send(GoldBox(0, box, 8));                                       // the prize, no box
    for (uint8_t step : {0, 1, 7, 7}) game.Send(GoldBox(step, box, 5));  // the last box; its prize in 9
    game.Send(GoldBox(6, box, 5));
    game.Send(GoldBox(1, box, 5));
    const std::vector<Bytes> answers = OfKinds(game, {10100, 10101, 10102});

    const int32_t won = peer::DialScenario::kWinningSlot;
    const auto ring = [](uint8_t slot, int32_t returned) {
        return peer::GoldBoxInDial(slot, peer::DialScenario::kAddItem, peer::DialScenario::Prizes(returned));
    };
    const std::vector<Bytes> expected = {peer::DelItemDelItem(0, 5, 1),
                                         ring(8, box),
                                         peer::DelItemDelItem(0, 6, 1),
                                         peer::GoldBoxReturn(3, won, 8),
                                         peer::GoldBoxReturn(9, 0, 8),
                                         peer::GoldBoxReturn(7, 0, 8),
                                         ring(9, -1),
                                         peer::GoldBoxReturn(5, 0, 9),
                                         peer::GoldBoxReturn(5, 0, 255),
                                         peer::DelItemDelItem(0, 5, 1),
                                         ring(9, box),
                                         peer::DelItemDelItem(0, 6, 1),
                                         peer::GoldBoxReturn(3, won, 9),
                                         peer::GoldBoxReturn(9, 0, 9),
                                         peer::GoldBoxReturn(7, 0, 9),
                                         ring(5, -1),
                                         peer::DelItemDelItem(0, kCharmSlot, 1),
                                         peer::GoldBoxReturn(3, won, 5)};
    EXPECT_EQ(answers, expected) << Log();
    const std::vector<std::string> faults = sequence->Dial().Faults();
    ASSERT_EQ(faults.size(), 1u) << Log();
    EXPECT_NE(faults[0].find("slot 8, where no prize box lies"), std::string::npos) << faults[0];
}

}  // namespace
