/*
 * Checks the rules of the prize dial apart from its window: the timing of a spin, the messages
 * sent, the bag slots locked by an opening, the adds and the prize list. The fixture adds a
 * recording net client and the dial to the shared possessions fixture, whose main player holds the
 * boxes, keys and charms. The usual path is OpenBox, Start, PutItem with the winning slot, then
 * UpdatePerStep until the spin stops and the claim goes out. Bag slots are remembered as one flat
 * number, 24 to a bag.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "windows/items/dial_ui.h"
#include "windows/possessions_fixture.h"

namespace {

using namespace possessionstest;

constexpr int32_t kPrizeBox = 4431;
constexpr int32_t kFestivalBox = 4432;
constexpr int32_t kPrizeKey = 4433;

class DialTest : public PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        g_pNetClient = &net;
        // Init is not called here, so most tests run on a dial that never loaded its layout; only
        // the prize list test needs it.
        dial = CDialUI::GetInstance();
    }
    void TearDown() override {
        CDialUI::DestroyInstance();
        g_pNetClient = nullptr;
        PossessionsTest::TearDown();
    }
    void Put(int32_t bag, int32_t slot, int32_t itemId) {
        const ItemRecord record = Item(itemId);
        main->PutBagItem(bag, slot, &record);
    }
    // Steps the spin until it stops; the steps it took.
    int32_t RunToStop() {
        // The limit turns a spin that never ends into a wrong step count instead of a hang; the
        // longest expected spin takes 252 steps.
        int32_t steps = 0;
        while (dial->IsRunning() && steps < 1000) {
            dial->UpdatePerStep();
            ++steps;
        }
        return steps;
    }

    FakeNetClient net;
    CDialUI* dial = nullptr;
};

// The step counts are exact, so a change to the speeds shows up here. Slots 3 and 9 both take 224
// steps: the length does not grow evenly with the slot number.
TEST_F(DialTest, TheSpinStopsOnTheWinningSlotAndClaimsIt) {
    const struct { int32_t winning, steps; } cases[] = {{0, 210}, {3, 224}, {9, 224}, {15, 252}};
    for (const auto& c : cases) {
        net.sent.clear();
        ASSERT_TRUE(dial->PutItem(c.winning, 0));
        EXPECT_EQ(RunToStop(), c.steps) << c.winning;
        EXPECT_EQ(dial->GetHighlight(), c.winning);
        EXPECT_TRUE(dial->IsLit(c.winning));
        ASSERT_EQ(net.sent.size(), 1u) << c.winning;
        EXPECT_EQ(net.sent[0].size(), 16u);
        EXPECT_EQ(net.sent[0][4], GOLD_BOX_CLAIM);
    }
    // Each row cleared the list, so the front message is the claim for slot 15 and the back one is
    // its resend.
    ASSERT_TRUE(dial->ResendLastClaim());
    EXPECT_EQ(net.sent.back(), net.sent.front()) << "the resend is the stored claim unchanged";

    // Winning slots run from 0 to 15. One outside is refused and must not set the dial running.
    for (int32_t outside : {-1, 16}) EXPECT_FALSE(dial->PutItem(outside, 0)) << outside;
    EXPECT_FALSE(dial->IsRunning());
}

TEST_F(DialTest, TheHighlightMovesEvery14StepsSlowAnd2Fast) {
    ASSERT_TRUE(dial->PutItem(3, 0));
    std::vector<int32_t> moves;
    int32_t highlight = dial->GetHighlight();
    bool slowing = false;
    for (int32_t step = 1; dial->IsRunning(); ++step) {
        // Read before the step, because the step may change the speed and the gap belongs to the
        // speed it began with.
        const int32_t speed = dial->GetSpeed();
        dial->UpdatePerStep();
        if (dial->GetHighlight() != highlight) {
            moves.push_back(step);
            highlight = dial->GetHighlight();
            // Gaps are judged only before the slow-down begins, and only once there are two moves
            // to measure between.
            if (speed == CDialUI::kFastest && moves.size() >= 2 && !slowing) {
                EXPECT_EQ(moves[moves.size() - 1] - moves[moves.size() - 2], 2)
                    << "at full speed, step " << step;
            }
        }
        if (dial->GetDialState() == CDialUI::DialSlowing && !slowing) {
            slowing = true;
            EXPECT_GT(step, 180) << "winning slot 3 slows down once past 180";
        }
    }
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0], 14) << "the first move at speed 1";
    EXPECT_EQ(moves.size(), 84u) << "81 advances plus the winning slot";
}

// The key is found in another bag than the box: bag 1, slot 5 is flat slot 1 * 24 + 5 = 29. Byte
// 12 of the open message carries the flat slot of the box, here 2.
TEST_F(DialTest, ABoxOpensWithItsKeyAndACancelOrCloseFreesBoth) {
    Put(0, 2, kPrizeBox);
    Put(1, 5, kPrizeKey);
    EXPECT_EQ(dial->OpenBox(0, 2), CDialUI::BoxOpening::Opened);
    EXPECT_EQ(main->GetBagItem(0, 2)->state, ITEM_ON_DIAL);
    EXPECT_EQ(main->GetBagItem(1, 5)->state, ITEM_ON_DIAL);
    EXPECT_EQ(dial->GetKeySlot(), 29) << "the key's slot is remembered with it";
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0][4], GOLD_BOX_OPEN);
    EXPECT_EQ(net.sent[0][12], 2);

    // Returning the item frees both slots and leaves the same box ready to be opened again.
    dial->ReturnItem();
    EXPECT_EQ(main->GetBagItem(0, 2)->state, ITEM_FREE);
    EXPECT_EQ(main->GetBagItem(1, 5)->state, ITEM_FREE);

    ASSERT_EQ(dial->OpenBox(0, 2), CDialUI::BoxOpening::Opened);
    dial->Close();
    EXPECT_EQ(main->GetBagItem(0, 2)->state, ITEM_FREE);
    EXPECT_EQ(main->GetBagItem(1, 5)->state, ITEM_FREE);
    EXPECT_EQ(net.sent.back()[4], GOLD_BOX_CLOSE) << "an unspun dial is given back";
}

TEST_F(DialTest, ABoxWithoutAKeyOrRoomStaysShut) {
    Put(0, 0, kFestivalBox);
    Put(0, 1, kPrizeBox);
    EXPECT_EQ(dial->OpenBox(0, 0), CDialUI::BoxOpening::NoKey);
    EXPECT_EQ(dial->OpenBox(0, 1), CDialUI::BoxOpening::NoKey);
    // The bags are filled first and then two slots are overwritten with a box and its key, so lack
    // of room is the only reason left to refuse.
    FillBags(*main);
    Put(0, 0, kPrizeBox);
    Put(0, 1, kPrizeKey);
    EXPECT_EQ(dial->OpenBox(0, 0), CDialUI::BoxOpening::BagsFull);
    EXPECT_TRUE(net.sent.empty());
    // A refused opening must not leave the key it found locked.
    EXPECT_EQ(main->GetBagItem(0, 1)->state, ITEM_FREE);
}

TEST_F(DialTest, TwoAddsAreBoughtWithAddItemsThenNoMore) {
    constexpr int32_t kCharm = 4434;
    // Three charms for two adds: the third add fails because no adds are left, although slot 5
    // still holds a charm. Each add locks the next charm.
    for (int32_t slot = 3; slot < 6; ++slot) Put(0, slot, kCharm);
    dial->Start(kCharm, {}, CDialUI::kNoSlot);
    EXPECT_EQ(dial->GetAddsLeft(), 2);
    EXPECT_TRUE(dial->SendAddItem());
    EXPECT_TRUE(dial->SendAddItem());
    EXPECT_EQ(dial->GetAddsLeft(), 0);
    EXPECT_FALSE(dial->SendAddItem()) << "the third add finds none left";
    ASSERT_EQ(net.sent.size(), 2u);
    for (const auto& sent : net.sent) EXPECT_EQ(sent[4], GOLD_BOX_ADD);
    EXPECT_EQ(main->GetBagItem(0, 3)->state, ITEM_ON_DIAL);
    EXPECT_EQ(main->GetBagItem(0, 4)->state, ITEM_ON_DIAL);
    EXPECT_EQ(main->GetBagItem(0, 5)->state, ITEM_FREE);

    dial->Start(0, {}, CDialUI::kNoSlot);
    EXPECT_EQ(dial->GetAddsLeft(), 0) << "no add item, no adds";
}

TEST_F(DialTest, ThePrizeListIsFiledByItemIdAndBoundedByTheFile) {
    ASSERT_TRUE(dial->Init());
    const std::map<int32_t, DialPrize>& prizes = dial->GetPrizeList();
    ASSERT_EQ(prizes.size(), 3u);
    const DialPrize& sword = prizes.at(2);
    EXPECT_EQ(sword.baseId, kSword);
    EXPECT_EQ(sword.level, 3);
    EXPECT_EQ(sword.binding, 1);
    // Unused append places hold -1, not 0.
    EXPECT_EQ(std::vector<int32_t>(std::begin(sword.appendIds), std::end(sword.appendIds)),
              (std::vector<int32_t>{1, 2, -1, -1, -1}));

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read back.
    std::ofstream("hostile.ini")
        << "[ItemCount]\nCount=2147483647\n[DialItem0]\nItemID=9\nAppend=4,,5,6,7,8,9\n";
    const std::map<int32_t, DialPrize> hostile = ReadDialPrizes("hostile.ini");
    ASSERT_EQ(hostile.size(), 1u) << "a count beyond the file reads what the file holds";
    // The empty field becomes -1 and keeps its place, and only five places exist, so 8 and 9 are
    // dropped.
    EXPECT_EQ(std::vector<int32_t>(std::begin(hostile.at(9).appendIds), std::end(hostile.at(9).appendIds)),
              (std::vector<int32_t>{4, -1, 5, 6, 7}));
    EXPECT_EQ(hostile.at(9).count, 0) << "a missing number reads as 0";
}

}  // namespace
