/*
 * Checks what item, storage, dial and forge answers do to the main player, another player and a
 * monster's corpse. Each test puts items and states in place, builds answers with the peer and
 * passes them to Receive, then reads the records, windows, notices, logs or sent messages. Where
 * an answer must change nothing, a Possessions snapshot taken before is compared with one taken
 * after. The fixture makes the windows, the wolf and the rival anew for each test, but cases
 * looped inside one test share them and reset what they need themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases.h"
#include "handlers/pump_cases_fixture.h"
#include "peer/item_messages.h"
#include "peer/object_messages.h"
#include "platform/net/net_packet.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/items/dial_ui.h"
#include "windows/items/equip_forge_ui.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/personal_info_ui.h"
#include "windows/window_lives.h"
#include "world/creature_fixture.h"
#include "world/monster.h"
#include "world/player.h"

// The item, storage, dial and forge answers as the game server's messages reach them: built by
// the peer, queued on a client and pumped through a dispatcher that holds the pump's cases.
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kWolfId = 20001;
constexpr int32_t kRivalId = 300;
// Sample items: a main-hand sword, body armour, a potion stacking to 99, an ore stacking to 50.
constexpr int32_t kSword = 1001;
constexpr int32_t kArmour = 2190;
constexpr int32_t kPotion = 4001;
constexpr int32_t kOre = 5001;

using worldtest::Life;
using worldtest::WindowLife;

// ResetNotices replaces the first of these, the notice feed, in the middle of a test; TearDown
// then drops the new one through this same table.
const WindowLife kItemWindows[] = {
    worldtest::NoticeFeedLife(), Life<ItemBagsUI>(), Life<PickupDropsUI>(), Life<StorageUI>(),
    Life<EquipForgeUI>(),        Life<CDialUI>(),    Life<ItemViewUI>(),    Life<CPersonalInfoUI>(),
};

// A fresh record is unbound, has level 1 and append level 1 and carries no appends. The change
// test below takes these as its starting values.
ItemRecord MakeItem(int32_t id, int8_t count = 1) {
    ItemRecord record;
    CreateItemRecord(id, -1, -1, -1, -1, -1, 1, 1, count, &record);
    return record;
}

// Returns 0 both for a missing record and for an empty one, so an expected id of 0 means that
// nothing is there.
int32_t IdOf(const ItemRecord* record) {
    return record != nullptr && record->base != nullptr ? record->base->id : 0;
}

// Everything the answers may change, compared whole: the bags, the equipment, both storages and
// the money, the hair and the attribute totals.
struct Possessions {
    // Entries follow a fixed order of places, so an item that merely moves changes the comparison
    // too. Level, appends and expiry are not recorded; a test about those has to read them from
    // the item itself.
    std::vector<std::array<int32_t, 4>> records;  // id, count, state, bind
    int32_t money = 0;
    int32_t storedMoney = 0;
    uint8_t hair = 0;
    AttributeTotals totals;

    // Takes null for a position without a record and stores four zeros. A record without a base
    // still adds its count, state and bind, so leftovers in an emptied slot count as a difference.
    static void Add(std::vector<std::array<int32_t, 4>>& out, const ItemRecord* r) {
        out.push_back({IdOf(r), r ? r->count : 0, r ? r->state : 0, r ? r->bind : 0});
    }
    static Possessions Of(CPlayer& p) {
        Possessions s;
        for (Bag& bag : p.bags)
            for (const ItemRecord& r : bag.slots) Add(s.records, &r);
        for (int32_t position = 0; position < kEquipPositions; ++position)
            Add(s.records, p.GetEquipment(position));
        for (const ItemRecord& r : p.storage.items) Add(s.records, &r);
        for (const ItemRecord& r : p.secondStorage.items) Add(s.records, &r);
        s.money = p.money;
        s.storedMoney = p.storage.money;
        s.hair = p.hair;
        s.totals = p.attributes;
        return s;
    }
    // The totals are compared byte by byte, so a field added to them later is covered without a
    // change here.
    bool operator==(const Possessions& o) const {
        return records == o.records && money == o.money && storedMoney == o.storedMoney && hair == o.hair &&
               std::memcmp(&totals, &o.totals, sizeof totals) == 0;
    }
};

class ItemCasesTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        // An ASSERT that fails in the base SetUp does not stop this one, and main may not be set
        // then.
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kItemWindows);
        main->SetName("Hero");
        // Opens all the bags, since the tests place items in bags 0 to 2 and fill every slot in
        // one case.
        main->SetBagCount(CPlayer::kBagCount);
        main->money = 1000;
        main->storage.slotCount = 40;
        wolf = CreateMonster("wolf", module(), kWolfId, 2.0f, 0.0f);
        ASSERT_NE(wolf, nullptr);
        rival = module().registry.AddPlayer(kRivalId, "Rival", 3.0f, 1.0f, 1);
        ASSERT_NE(rival, nullptr);
    }
    void TearDown() override {
        worldtest::DropWindows(kItemWindows);
        PumpCasesTest::TearDown();
    }

    void Put(int32_t bag, int32_t slot, const ItemRecord& item) { main->PutBagItem(bag, slot, &item); }
    // Gives the item's link as the notices write it: five potions become the potion's name between
    // [& and &], followed by x 5. The id must be one the item manager knows, as the result of the
    // lookup is used directly.
    static std::wstring Link(int32_t id, int32_t count) {
        return L"[&" +
               std::wstring(TextTable::Instance()->GetEquipName(
                   ItemManager::Instance()->FindItemBase(id)->nameKey.c_str())) +
               L"&]x " + std::to_wstring(count);
    }
    // Making the feed anew empties it, so that NoticeTexts counts just what comes after.
    static void ResetNotices() {
        worldtest::DropNoticeFeed();
        worldtest::MakeNoticeFeed();
    }
    void SetDrops(std::vector<int32_t> ids) {
        std::vector<ItemData> items(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            items[i].itemId = ids[i];
            // Each drop has three units, which is the count the team's notice is expected to name.
            items[i].count = 3;
            items[i].level = 1;
        }
        wolf->SetDrops(items.data(), static_cast<int32_t>(items.size()));
    }

    CMonster* wolf = nullptr;
    CPlayer* rival = nullptr;
};

}  // namespace

// Loot: the main player's pick-up fills the bags through its own operation; another's is told
// to the team and takes the drop off the corpse, the loot window hiding with the last one.
TEST_F(ItemCasesTest, PickupsLandInTheBagsOrLeaveTheCorpse) {
    struct Case {
        const char* what;
        uint32_t picker;
        int32_t index;
        int32_t dropsLeft;
        int32_t bagFirstSlot;
        size_t notices;
        bool lootShown;
    };
    // Index 0 is the potion and index 1 the ore. A pick-up by the main player puts the potion in
    // the first slot, while the rival's leaves the bags empty. The unknown picker still takes a
    // drop off the corpse but causes no notice. Indexes -1 and 8 take nothing and leave the loot
    // window hidden.
    const Case cases[] = {
        {"the main player takes the first of two", 1, 0, 1, kPotion, 1, true},
        {"the rival takes the last but one", kRivalId, 1, 1, 0, 1, true},
        {"an unknown picker's take", 999, 0, 1, 0, 0, true},
        {"drop index -1", kRivalId, -1, 2, 0, 0, false},
        {"drop index 8", 1, 8, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With every slot empty the potion has to land in slot 0 of bag 0, where the check looks
        // for it.
        for (Bag& bag : main->bags)
            for (ItemRecord& slot : bag.slots) slot.Clear();
        ResetNotices();
        SetDrops({kPotion, kOre});
        // Hidden beforehand, so a window that is shown afterwards was shown by the message.
        PickupDropsUI::Find()->Show(false);
        Receive(peer::PickupDrops(c.picker, kWolfId, c.index));
        EXPECT_EQ(wolf->dropCount, c.dropsLeft);
        EXPECT_EQ(IdOf(main->GetBagItem(0, 0)), c.bagFirstSlot);
        EXPECT_EQ(NoticeTexts().size(), c.notices);
        EXPECT_EQ(PickupDropsUI::Find()->IsShown(), c.lootShown);
    }
    // The team's notice names the picker and the ore's link with its count; it shows with only
    // the team's kind on.
    SetDrops({kOre});
    ASSERT_NE(wolf->GetCorpseNode(), nullptr);
    EXPECT_NE(wolf->GetCorpseNode()->is_visible(), 0) << "the corpse marks its loot";
    ResetNotices();
    worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_TEAM);
    Receive(peer::PickupDrops(kRivalId, kWolfId, 0));
    ASSERT_EQ(NoticeTexts().size(), 1u);
    EXPECT_EQ(NoticeTexts()[0], L"Rival" + Message("ObtainItem") + Link(kOre, 3));
    EXPECT_EQ(wolf->dropCount, 0);
    EXPECT_FALSE(PickupDropsUI::Find()->IsShown());
    EXPECT_EQ(wolf->GetCorpseNode()->is_visible(), 0) << "the last pick takes the marker";
}

// Use and equip answers: a hair item is used up by one unit and never worn, the used flag only
// unlocks, anything else is worn from the bags; another player wears what the message describes.
TEST_F(ItemCasesTest, UseAndEquipAnswersFollowTheirKind) {
    Put(0, 0, MakeItem(kPotion, 5));
    // The state stands for a request still awaiting its answer, and each answer to it must set the
    // item free again.
    main->GetBagItem(0, 0)->state = ITEM_USE_WAITING;
    Receive(peer::UseOrEquipItem({.player = 1, .bag = 0, .slot = 0, .hairId = 7}));
    EXPECT_EQ(main->hair, 7);
    EXPECT_EQ(main->GetBagItem(0, 0)->count, 4);
    EXPECT_EQ(main->GetBagItem(0, 0)->state, ITEM_FREE);

    main->GetBagItem(0, 0)->state = ITEM_USE_WAITING;
    // With the used flag set the count stays at 4: this answer takes no unit and just ends the
    // wait.
    Receive(peer::UseOrEquipItem({.player = 1, .bag = 0, .slot = 0, .used = 1}));
    EXPECT_EQ(main->GetBagItem(0, 0)->count, 4);
    EXPECT_EQ(main->GetBagItem(0, 0)->state, ITEM_FREE);

    Put(1, 3, MakeItem(kArmour));
    main->GetBagItem(1, 3)->state = ITEM_USE_WAITING;
    const int32_t refreshes = ItemBagsUI::Find()->GetRefreshCount();
    // The block runs from seconds upwards, with the hour third and the year sixth, so 127 is the
    // year checked below.
    peer::TimeBlock expiry{0, 0, 0, 15, 6, 127, 0, 0, 0};
    Receive(peer::UseOrEquipItem({.player = 1, .bag = 1, .slot = 3, .time = expiry}));
    EXPECT_EQ(IdOf(main->GetEquipment(EQUIP_BODY)), kArmour);
    EXPECT_EQ(main->GetEquipment(EQUIP_BODY)->expiry.year, 127);
    EXPECT_EQ(main->GetBagItem(1, 3)->base, nullptr);
    EXPECT_GT(ItemBagsUI::Find()->GetRefreshCount(), refreshes);

    // The rival's answer names no bag slot; the worn description alone makes the item, and the
    // sword's own kind puts it in the main hand.
    Receive(peer::UseOrEquipItem({.player = kRivalId, .worn = {.itemId = kSword, .level = 3}}));
    ASSERT_EQ(IdOf(rival->GetEquipment(EQUIP_MAIN_HAND)), kSword);
    EXPECT_EQ(rival->GetEquipment(EQUIP_MAIN_HAND)->level, 3);
}

// A time block goes to the item that ends at the target, and only when it names an expiry: all
// zeros leave the item's as it was.
TEST_F(ItemCasesTest, MoveAnswersCarryTheTimeBlockOnlyWhenSet) {
    Put(0, 0, MakeItem(kPotion, 2));
    Put(0, 4, MakeItem(kPotion, 3));
    Put(1, 0, MakeItem(kSword));
    main->GetBagItem(1, 0)->expiry.year = 120;
    // This answer carries no time, so the year 120 already on the sword has to travel with it to
    // bag 2.
    Receive(peer::MoveItem({.player = 1, .source = 1, .sourceSlot = 0, .targetBag = 2, .targetSlot = 0}));
    ASSERT_EQ(IdOf(main->GetBagItem(2, 0)), kSword);
    EXPECT_EQ(main->GetBagItem(2, 0)->expiry.year, 120);
    Receive(peer::MoveItem({.player = 1,
                            .source = 0,
                            .sourceSlot = 0,
                            .targetBag = 0,
                            .targetSlot = 4,
                            .time = {0, 0, 0, 0, 0, 126, 0, 0, 0}}));
    // The two potions join the three in slot 4, and the merged stack takes the message's year 126.
    ASSERT_EQ(main->GetBagItem(0, 4)->count, 5);
    EXPECT_EQ(main->GetBagItem(0, 4)->expiry.year, 126);
}

// Moves of the main player between bags and equipment, and another player's emptied position;
// equipment positions outside 0 to 14 and negative bags move nothing.
TEST_F(ItemCasesTest, MovesGoBetweenBagsAndEquipment) {
    struct Case {
        const char* what;
        peer::ItemMove move;
        int32_t bodyWorn;  // the main player's body position afterwards
        int32_t bagItem;   // bag 0 slot 5 afterwards
        bool changed;
    };
    // A sourceSlot of -1 makes source an equipment position; otherwise it is a bag. The second
    // case names no target at all, so the armour leaves the body and reaches no bag. In the last
    // one the ore in bag 0 slot 0 is the item that must stay.
    const Case cases[] = {
        {"the body armour into bag 0 slot 5",
         {.player = 1, .source = EQUIP_BODY, .sourceSlot = -1, .targetBag = 0, .targetSlot = 5},
         0,
         kArmour,
         true},
        {"the body armour to nowhere", {.player = 1, .source = EQUIP_BODY, .sourceSlot = -1}, 0, 0, true},
        {"equipment position 15",
         {.player = 1, .source = 15, .sourceSlot = -1, .targetBag = 0, .targetSlot = 5},
         kArmour,
         0,
         false},
        {"equipment position -2", {.player = 1, .source = -2, .sourceSlot = -1}, kArmour, 0, false},
        {"from bag -1",
         {.player = 1, .source = -1, .sourceSlot = 0, .targetBag = 0, .targetSlot = 5},
         kArmour,
         0,
         false},
        {"into bag 4",
         {.player = 1, .source = 0, .sourceSlot = 0, .targetBag = 4, .targetSlot = 5},
         kArmour,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t position = 0; position < kEquipPositions; ++position) main->RemoveEquipment(position);
        for (Bag& bag : main->bags)
            for (ItemRecord& slot : bag.slots) slot.Clear();
        Put(0, 1, MakeItem(kArmour));
        // Wearing the armour through the player's own operation empties slot 1 and brings its
        // attributes into the totals, so the snapshot below starts from a properly dressed player.
        ASSERT_TRUE(main->EquipFromBag(0, 1));
        Put(0, 0, MakeItem(kOre, 4));
        // Taken after the preparation, so that the comparison sees the message's effect alone.
        const Possessions before = Possessions::Of(*main);
        Receive(peer::MoveItem(c.move));
        EXPECT_EQ(IdOf(main->GetEquipment(EQUIP_BODY)), c.bodyWorn);
        EXPECT_EQ(IdOf(main->GetBagItem(0, 5)), c.bagItem);
        EXPECT_EQ(!(Possessions::Of(*main) == before), c.changed);
    }
}

TEST_F(ItemCasesTest, AnotherPlayersEmptiedPositionTakesItsItemAndAttributesOff) {
    // Kept from before the armour is worn; the last check demands exactly these totals back, so a
    // bonus left behind by the removal would show.
    const AttributeTotals bare = rival->attributes;
    Receive(peer::UseOrEquipItem({.player = kRivalId, .worn = {.itemId = kArmour}}));
    ASSERT_EQ(IdOf(rival->GetEquipment(EQUIP_BODY)), kArmour);
    // Positions the message cannot mean leave the armour on.
    for (int16_t position : {int16_t{-1}, int16_t{15}, int16_t{300}}) {
        // An item id of -1 in the worn description says that the position is now empty.
        Receive(peer::MoveItem(
            {.player = kRivalId, .source = position, .sourceSlot = -1, .worn = {.itemId = -1}}));
        EXPECT_EQ(IdOf(rival->GetEquipment(EQUIP_BODY)), kArmour) << position;
    }
    Receive(
        peer::MoveItem({.player = kRivalId, .source = EQUIP_BODY, .sourceSlot = -1, .worn = {.itemId = -1}}));
    EXPECT_EQ(rival->GetEquipment(EQUIP_BODY)->base, nullptr);
    EXPECT_EQ(std::memcmp(&rival->attributes, &bare, sizeof bare), 0);
}

// Changes to one bag item, by kind; unknown kinds, counts below 1 and append slots outside the
// item's five change nothing.
TEST_F(ItemCasesTest, ChangeAnswersTouchOnlyTheirField) {
    struct Case {
        const char* what;
        int32_t kind;
        int32_t appendSlot;
        int32_t value;
        int32_t count;
        int32_t bind;
        int32_t level;
        int32_t appendLevel;
    };
    // The potion starts with count 5, bind 0, level 1 and append level 1, and a case that works
    // changes one of these. Bind flag 5 is stored as 1, so the flag is read as yes or no. Kind 10
    // appears only with append slots outside the five, hence no append is expected anywhere.
    const Case cases[] = {
        {"count", 1, 0, 17, 17, 0, 1, 1},
        {"bind flag 5 is bound", 2, 0, 5, 5, 1, 1, 1},
        {"level", 3, 0, 4, 5, 0, 4, 1},
        {"append level", 4, 0, 6, 5, 0, 1, 6},
        {"kind 7", 7, 0, 9, 5, 0, 1, 1},
        {"count 0", 1, 0, 0, 5, 0, 1, 1},
        {"count -3", 1, 0, -3, 5, 0, 1, 1},
        {"append slot 5", 10, 5, 1, 5, 0, 1, 1},
        {"append slot -1", 10, -1, 1, 5, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the item for each case, so a level or bind set by the one before is gone.
        Put(1, 2, MakeItem(kPotion, 5));
        Receive(peer::ChangeItem(c.kind, 1, 2, c.appendSlot, c.value));
        const ItemRecord* item = main->GetBagItem(1, 2);
        EXPECT_EQ(item->count, c.count);
        EXPECT_EQ(item->bind, c.bind);
        EXPECT_EQ(item->level, c.level);
        EXPECT_EQ(item->appendLevel, c.appendLevel);
        for (const ItemAppend* append : item->appends) EXPECT_EQ(append, nullptr);
    }
    // Outside the bags nothing is addressed.
    const Possessions before = Possessions::Of(*main);
    Receive({peer::ChangeItem(1, -1, 2, 0, 9), peer::ChangeItem(1, 1, 24, 0, 9),
             peer::ChangeItem(1, 4, 0, 0, 9)});
    EXPECT_TRUE(Possessions::Of(*main) == before);
}

// The bars' item shortcuts count the bags again after every answer that changes them, on their
// own: the bags window, whose refresh counts for them too, need not be made.
TEST_F(ItemCasesTest, TheSkillBarsCountTheBagsAfterEveryItemAnswer) {
    ItemBagsUI::DestroyInstance();
    // These two bars are not in kItemWindows, so TearDown does not drop them and the test destroys
    // them itself at the end.
    NewSkillUI* bar = NewSkillUI::GetInstance();
    NewGodSkillUI* godBar = NewGodSkillUI::GetInstance();
    Put(0, 0, MakeItem(kPotion, 1));
    bar->SetSlot(kPotion, 3, 9001);
    godBar->SetSlot(kPotion, 9001);
    struct Case {
        const char* what;
        Bytes message;
    };
    const Case cases[] = {
        {"a use", peer::UseOrEquipItem({.player = 1, .bag = 0, .slot = 0, .used = 1})},
        {"a move",
         peer::MoveItem({.player = 1, .source = 1, .sourceSlot = 0, .targetBag = 1, .targetSlot = 1})},
        {"a split refused", peer::BreakItem(1, 0, 0, 0, 1, 4)},
        {"a sale", peer::Sell(2, 0)},
        {"a deletion", peer::DeleteItem(2, 9)},
        {"a storage move", peer::StorageItem({})},
    };
    int8_t count = 2;
    for (const Case& c : cases) {
        // Writes the count straight into the record, which tells the bars nothing. The messages
        // leave the potions alone, so a text showing the new count, 3 in the first case and 8 in
        // the last, can come only from a recount caused by the message.
        main->GetBagItem(0, 0)->count = ++count;
        Receive(c.message);
        EXPECT_EQ(bar->slotTexts[3], std::to_wstring(count)) << c.what;
        EXPECT_EQ(godBar->itemCountText, std::to_wstring(count)) << c.what;
    }
    NewGodSkillUI::DestroyInstance();
    NewSkillUI::DestroyInstance();
}

TEST_F(ItemCasesTest, SplitsSalesDeletionsAndTimesReachTheirRecords) {
    Put(0, 0, MakeItem(kPotion, 10));
    Receive(peer::BreakItem(1, 0, 0, 0, 1, 4));
    EXPECT_EQ(main->GetBagItem(0, 1)->base, nullptr) << "only result 2 splits";
    Receive(peer::BreakItem(2, 0, 0, 0, 1, 4));
    // Four of the ten units move to slot 1 and six stay behind.
    EXPECT_EQ(main->GetBagItem(0, 0)->count, 6);
    EXPECT_EQ(main->GetBagItem(0, 1)->count, 4);
    Receive(peer::BreakItem(2, -1, 0, 0, 2, 1));
    EXPECT_EQ(main->GetBagItem(0, 2)->base, nullptr);

    main->GetBagItem(0, 1)->state = ITEM_FOR_SALE;
    const int32_t money = main->money;
    Receive(peer::Sell(0, 1));
    EXPECT_EQ(main->GetBagItem(0, 1)->base, nullptr);
    // Allows equality, so an item whose sale brings no money passes as well.
    EXPECT_GE(main->money, money);

    main->storage.PutItem(3, MakeItem(kOre, 2));
    Receive(peer::DeleteItem(1, 3));
    EXPECT_EQ(IdOf(main->storage.GetSlot(3)), kOre) << "only the storage container";
    Receive(peer::DeleteItem(2, 3));
    EXPECT_EQ(main->storage.GetSlot(3)->base, nullptr);
    EXPECT_GT(StorageUI::Find()->GetRefreshCount(), 0);

    // Times: a worn item, a bag item and a storage item; positions outside change nothing.
    Put(0, 5, MakeItem(kArmour));
    ASSERT_TRUE(main->EquipFromBag(0, 5));
    main->storage.PutItem(4, MakeItem(kOre));
    // Seconds come first, the hour third and the year sixth; the checks at the end expect second
    // 1, hour 3 and year 125.
    const peer::TimeBlock time{1, 2, 3, 4, 5, 125, 0, 0, 0};
    const Possessions before = Possessions::Of(*main);
    Receive({peer::TimeItem(0, 0, 15, time), peer::TimeItem(0, 0, -1, time), peer::TimeItem(1, 4, 0, time),
             peer::TimeItem(1, -1, 0, time), peer::TimeItem(2, 0, -5, time), peer::TimeItem(3, 0, 0, time)});
    EXPECT_TRUE(Possessions::Of(*main) == before);
    // Possessions holds no expiry times, so the comparison above would miss a time set wrongly on
    // the worn armour.
    EXPECT_EQ(main->GetEquipment(EQUIP_BODY)->expiry.year, 0);
    // The first number chooses the place: 0 is the equipment, 1 the bags and 2 the storage. The
    // last is the position in it, and the middle one is the bag.
    Receive({peer::TimeItem(0, 0, EQUIP_BODY, time), peer::TimeItem(1, 0, 0, time),
             peer::TimeItem(2, 0, 4, time)});
    EXPECT_EQ(main->GetEquipment(EQUIP_BODY)->expiry.year, 125);
    EXPECT_EQ(main->GetBagItem(0, 0)->expiry.second, 1);
    EXPECT_EQ(main->storage.GetSlot(4)->expiry.hour, 3);
}

// Storage pages: mask bits 0 and 5 of page 2 are slots 12 and 17; a first-storage count outside
// 1 to 40 ignores the page, as does a mask naming more entries than the message holds.
TEST_F(ItemCasesTest, StoragePagesFillTheirSlots) {
    // A page covers six slots, so bit 0 of page 2 is slot 2 * 6 + 0 = 12 and bit 5 is slot 17. The
    // entries belong to the set bits from the lowest up: the ore goes to 12 and the sword to 17.
    Receive(peer::Storage({.money = 300,
                           .slotCount = 24,
                           .page = 2,
                           .mask = 0b100001,
                           .entries = {{.itemId = kOre, .count = 7}, {.itemId = kSword}}}));
    EXPECT_EQ(main->storage.money, 300);
    EXPECT_EQ(main->storage.slotCount, 24);
    EXPECT_EQ(StorageUI::Find()->GetBag1Size(), 24);
    EXPECT_EQ(IdOf(main->storage.GetSlot(12)), kOre);
    EXPECT_EQ(main->storage.GetSlot(12)->count, 7);
    EXPECT_EQ(IdOf(main->storage.GetSlot(17)), kSword);

    const Possessions before = Possessions::Of(*main);
    // The message for page -1 repeats the money and slot count already held, so its part in the
    // comparison is about the slots alone. The others bring different money, which must not be
    // taken over.
    Receive({peer::Storage({.money = 9, .slotCount = 41, .mask = 1, .entries = {{.itemId = kPotion}}}),
             peer::Storage({.money = 9, .slotCount = 0, .mask = 1, .entries = {{.itemId = kPotion}}}),
             peer::Storage(
                 {.money = 300, .slotCount = 24, .page = -1, .mask = 1, .entries = {{.itemId = kPotion}}}),
             peer::Storage({.money = 7, .slotCount = 30, .mask = 0b111, .entries = {{.itemId = kPotion}}})});
    EXPECT_TRUE(Possessions::Of(*main) == before);

    // The second storage accepts 60 slots, more than the first one's limit of 40. Mask 2 has bit 1
    // set, which on page 0 is slot 1.
    Receive(peer::Storage({.slotCount = 60, .mask = 2, .second = 1, .entries = {{.itemId = kOre}}}));
    EXPECT_EQ(main->secondStorage.slotCount, 60);
    EXPECT_EQ(StorageUI::Find()->GetBag2Size(), 60);
    EXPECT_EQ(IdOf(main->secondStorage.GetSlot(1)), kOre);
    EXPECT_EQ(main->storage.money, 300) << "the second storage keeps no money";
}

TEST_F(ItemCasesTest, StorageMovesShiftMoneyAndItems) {
    main->storage.money = 50;
    // A deposit takes the money from the player: 1000 - 100 = 900 carried and 50 + 100 = 150
    // stored. The message after it has no deposit flag and brings 30 back, giving 930 and 120.
    Receive(peer::StorageItem({.money = 100, .deposit = 1}));
    EXPECT_EQ(main->money, 900);
    EXPECT_EQ(main->storage.money, 150);
    Receive(peer::StorageItem({.money = 30}));
    EXPECT_EQ(main->money, 930);
    EXPECT_EQ(main->storage.money, 120);

    Put(2, 6, MakeItem(kSword));
    main->GetBagItem(2, 6)->state = ITEM_STORAGE_WAITING;
    Receive(peer::StorageItem({.storageSlot = 9, .bag = 2, .bagSlot = 6, .deposit = 1}));
    EXPECT_EQ(IdOf(main->storage.GetSlot(9)), kSword);
    EXPECT_EQ(main->GetBagItem(2, 6)->base, nullptr);
    // Without the deposit flag and with no bag slot given, bag holds the target storage slot, so
    // the sword goes from 9 to 11.
    Receive(peer::StorageItem({.storageSlot = 9, .bag = 11}));
    EXPECT_EQ(IdOf(main->storage.GetSlot(11)), kSword) << "a move inside the storage";

    const Possessions before = Possessions::Of(*main);
    // The first message addresses nothing in the bags or the storage; the second names the sword's
    // slot 11 as its target but a source of -7.
    Receive({peer::StorageItem({.storageSlot = -1, .bag = -3, .bagSlot = 6, .deposit = 1}),
             peer::StorageItem({.storageSlot = -7, .bag = 11})});
    EXPECT_TRUE(Possessions::Of(*main) == before);
}

// Items the server gives and takes, each with its notice; full bags give no notice and trace the
// bag-full line; descriptions without a unit, empty slots and counts the stack lacks change nothing.
TEST_F(ItemCasesTest, GivenAndTakenItemsAreToldInNotices) {
    std::string trace = Receive(peer::SysAddItem({.itemId = kPotion, .count = 5}));
    EXPECT_EQ(main->GetBagItem(0, 0)->count, 5);
    ASSERT_EQ(NoticeTexts().size(), 1u);
    EXPECT_EQ(NoticeTexts()[0], Message("YouObtainItem") + Link(kPotion, 5));

    // The count is the number of units to take, not the new total: 5 - 2 leaves 3.
    trace = Receive(peer::SysUpdateItem({.itemId = kPotion, .count = 2}));
    EXPECT_NE(trace.find("MSG_SYS_ADD_ITEM"), std::string::npos);
    EXPECT_EQ(main->GetBagItem(0, 0)->count, 3);
    EXPECT_EQ(NoticeTexts().back(), Message("YouConsume") + Link(kPotion, 2));

    Receive(peer::DelItemOverlap(0, 0, 2));
    EXPECT_EQ(main->GetBagItem(0, 0)->count, 1);
    EXPECT_EQ(NoticeTexts().back(), Message("YouConsume") + Link(kPotion, 2));

    // Removes the whole stack whatever its size, and the notice names the units that were in it,
    // here the last one.
    Receive(peer::SysDelItem(0, 0));
    EXPECT_EQ(main->GetBagItem(0, 0)->base, nullptr);
    EXPECT_EQ(NoticeTexts().back(), Message("YouConsume") + Link(kPotion, 1));

    Put(0, 0, MakeItem(kPotion, 3));
    const size_t notices = NoticeTexts().size();
    const Possessions before = Possessions::Of(*main);
    // There is no ore for the update to take from, and four units are more than the three potions
    // held; such a request is dropped whole instead of taking what there is.
    Receive({peer::SysAddItem({.itemId = kPotion, .count = 0}),
             peer::SysAddItem({.itemId = 424242, .count = 1}),
             peer::SysUpdateItem({.itemId = kOre, .count = 1}), peer::DelItemOverlap(0, 0, 0),
             peer::DelItemOverlap(0, 0, -2), peer::DelItemOverlap(0, 0, 4), peer::DelItemOverlap(-1, 0, 1),
             peer::SysDelItem(0, 7), peer::SysDelItem(0, -1)});
    EXPECT_TRUE(Possessions::Of(*main) == before);
    EXPECT_EQ(NoticeTexts().size(), notices);

    // Swords in every slot leave the ore neither an empty slot nor a stack of its own kind to
    // join.
    for (Bag& bag : main->bags)
        for (ItemRecord& slot : bag.slots) slot = MakeItem(kSword);
    trace = Receive(peer::SysAddItem({.itemId = kOre, .count = 1}));
    EXPECT_NE(trace.find("MSG_SYS_ADD_ITEM  BAGFULL"), std::string::npos);
    EXPECT_EQ(NoticeTexts().size(), notices);
}

// The forge's refusal logs its code's text, marks a free item unusable and resets the window;
// its answer tells success or failure and lets the window go.
TEST_F(ItemCasesTest, ForgeAnswersMarkResetAndTell) {
    struct Case {
        int32_t code;
        int32_t stateBefore;
        const char* logged;
        int32_t stateAfter;
    };
    // Codes 11 and 0 have no text but still mark the free item with state 9. In the last case the
    // text is logged, yet the item is not free and keeps its state.
    const Case cases[] = {
        {1, ITEM_FREE, "Item Null Error", 9},
        {3, ITEM_FREE, "Item Id Error", 9},
        {10, ITEM_FREE, "Item app lv Error", 9},
        {11, ITEM_FREE, nullptr, 9},
        {0, ITEM_FREE, nullptr, 9},
        {6, ITEM_IN_FORGE, "Item Overlap Error", ITEM_IN_FORGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Put(0, 3, MakeItem(kSword));
        main->GetBagItem(0, 3)->state = c.stateBefore;
        // The log grows through the whole test, so only the part past this length belongs to the
        // current case.
        const std::string loggedBefore = LoggedText();
        // An item lying in the forge shows that the window emptied the work area.
        Put(0, 4, MakeItem(kSword));
        main->equipForge.slots[2] = main->GetBagItem(0, 4);
        Receive(peer::EquipForgeError(c.code, 0, 3));
        const std::string logged = LoggedText().substr(loggedBefore.size());
        // With an expected text both sides are true when it is found. With none the search is for
        // the word Error, and both sides are false when nothing of the kind was logged.
        EXPECT_EQ(logged.find(c.logged ? c.logged : "Error") != std::string::npos, c.logged != nullptr);
        EXPECT_EQ(main->GetBagItem(0, 3)->state, c.stateAfter);
        EXPECT_EQ(main->equipForge.slots[2], nullptr);
    }
    // The last case left the item in slot 3 in the forge. Bag -1 addresses no item, so that state
    // must still be there.
    Receive(peer::EquipForgeError(2, -1, 3));
    EXPECT_EQ(main->GetBagItem(0, 3)->state, ITEM_IN_FORGE);

    EquipForgeUI::Find()->SetWaiting(true);
    // The first number tells failure from success, 0 here and 1 in the next answer.
    Receive(peer::EquipForge(0, 1, 0, 0, {-1, -1, -1, -1, -1}));
    EXPECT_EQ(NoticeTexts().back(), Message("ForgeFailed"));
    EXPECT_FALSE(EquipForgeUI::Find()->IsWaiting());
    Receive(peer::EquipForge(1, 2, 0, 0, {-1, -1, -1, -1, -1}));
    EXPECT_EQ(NoticeTexts().back(), Message("ForgeSuccess"));
    // A roll of appends without its appends is dropped: the window keeps waiting.
    EquipForgeUI::Find()->SetWaiting(true);
    // Cutting the message to 24 bytes removes appends that it announces, so it has to be refused
    // before it reaches the window.
    Receive(peer::CutTo(peer::EquipForge(1, 3, 2, 2, {1, 2, 3, 4, 5}), 24));
    EXPECT_TRUE(EquipForgeUI::Find()->IsWaiting());
}

// The dial: its prizes arrive, a spin wins slot 4, the prize takes the dial's bag slot, and the
// resend asks with the kept claim's 16 bytes unchanged.
TEST_F(ItemCasesTest, DialAnswersMovePrizesAndResendTheClaim) {
    // Even places hold potions and odd ones ore, with a count one above the place. Place 4 is
    // therefore five potions, the prize expected in the checks below.
    std::array<peer::ItemDesc, 17> prizes;
    for (size_t i = 0; i < prizes.size(); ++i)
        prizes[i] = {.itemId = i % 2 ? kOre : kPotion, .count = static_cast<int8_t>(1 + i)};
    Receive(peer::GoldBoxInDial(30, 4500, prizes));
    CDialUI* dial = CDialUI::Find();
    EXPECT_TRUE(dial->IsShown());
    EXPECT_EQ(dial->GetAddsLeft(), 2);
    EXPECT_EQ(dial->GetDialSlot(), 30);
    EXPECT_EQ(dial->GetPrize(4).count, 5);

    Receive(peer::GoldBoxReturn(3, 16, 30));
    EXPECT_FALSE(dial->IsRunning()) << "winning slot 16 is no ring slot";
    Receive(peer::GoldBoxReturn(3, 4, 30));
    EXPECT_TRUE(dial->IsRunning());
    // Sends the first claim, whose bytes are the ones the resend further down must repeat.
    ASSERT_TRUE(dial->SendClaim());
    Receive(peer::GoldBoxReturn(7, 0, 0));
    // Dial slot 30 counts through the bags: with 24 slots to a bag, 30 - 24 = 6, which is slot 6
    // of bag 1.
    EXPECT_EQ(IdOf(main->GetBagItem(1, 6)), kPotion);
    EXPECT_EQ(main->GetBagItem(1, 6)->count, 5);
    EXPECT_EQ(dial->GetDialSlot(), CDialUI::kNoSlot);

    ASSERT_EQ(client.sent.size(), 1u);
    // Of these two answers just one leads to a resend, so exactly one more message may follow the
    // first claim.
    Receive({peer::GoldBoxReturn(9, 0, 0), peer::GoldBoxReturn(8, 0, 0)});
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[1], client.sent[0]);
    EXPECT_EQ(client.sent[0].size(), 16u);

    // The dial's deletion takes units of a free or dial-held item only, and at least one.
    main->GetBagItem(1, 6)->state = ITEM_ON_DIAL;
    // The requests for 0, -1 and 9 units and the one for bag -1 take nothing from the five
    // potions; asking for more than the stack has does not empty it.
    Receive({peer::DelItemDelItem(1, 6, 0), peer::DelItemDelItem(1, 6, -1), peer::DelItemDelItem(1, 6, 9),
             peer::DelItemDelItem(-1, 6, 1)});
    EXPECT_EQ(main->GetBagItem(1, 6)->count, 5);
    // Two of the five units go, and the item comes off the dial at the same time, its state back
    // to free.
    Receive(peer::DelItemDelItem(1, 6, 2));
    EXPECT_EQ(main->GetBagItem(1, 6)->count, 3);
    EXPECT_EQ(main->GetBagItem(1, 6)->state, ITEM_FREE);
    // An item in a trade is refused even though the stack has enough units.
    main->GetBagItem(1, 6)->state = ITEM_IN_TRADE;
    Receive(peer::DelItemDelItem(1, 6, 1));
    EXPECT_EQ(main->GetBagItem(1, 6)->count, 3);
}

TEST_F(ItemCasesTest, AspectChangesLogOutlandishPartIdsAndApplyThem) {
    const std::string loggedBefore = LoggedText();
    const int32_t refreshes = ItemBagsUI::Find()->GetRefreshCount();
    // The ids are logged with their place in the list: 20000 at place 2 and -4 at place 4. An
    // ordinary id such as the 1 at place 1 must leave no line.
    Receive(peer::ChangeAspect(kRivalId, 2, {0, 1, 20000, 3, -4, 5, 6, 7, 8, 9}));
    const std::string logged = LoggedText().substr(loggedBefore.size());
    EXPECT_NE(logged.find("cccId[2]:20000"), std::string::npos);
    EXPECT_NE(logged.find("cccId[4]:-4"), std::string::npos);
    EXPECT_EQ(logged.find("cccId[1]"), std::string::npos);
    // Exactly one refresh, so the outlandish ids did not stop the change from being applied.
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), refreshes + 1);
    Receive(peer::ChangeAspect(4242, 2, {}));
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), refreshes + 1) << "no such player";
}

// Outside the game the in-game answers take their message and do nothing; one byte short, any
// answer is refused by the pump.
TEST_F(ItemCasesTest, AnswersOutsideTheGameOrShortChangeNothing) {
    // The potions, the armour and the ore on the corpse give the messages something to act on; on
    // an empty player a wrongly accepted message could pass unseen.
    Put(0, 0, MakeItem(kPotion, 6));
    Put(0, 1, MakeItem(kArmour));
    SetDrops({kOre});
    const std::vector<Bytes> inGame = {
        peer::PickupDrops(1, kWolfId, 0),
        peer::Storage({.money = 5, .slotCount = 10, .mask = 1, .entries = {{.itemId = kOre}}}),
        peer::StorageItem({.money = 100, .deposit = 1}),
        peer::SysDelItem(0, 0),
        peer::SysUpdateItem({.itemId = kPotion, .count = 1}),
        peer::DelItemOverlap(0, 0, 1),
        peer::EquipForge(1, 2, 0, 0, {-1, -1, -1, -1, -1}),
    };
    // These are not sent whole outside the game; they are used for the shortened messages alone.
    const std::vector<Bytes> anywhere = {
        peer::UseOrEquipItem({.player = 1, .bag = 0, .slot = 1}),
        peer::MoveItem({.player = 1, .source = 0, .sourceSlot = 0, .targetBag = 1, .targetSlot = 0}),
        peer::ChangeItem(1, 0, 0, 0, 9),
        peer::BreakItem(2, 0, 0, 0, 5, 2),
        peer::TimeItem(1, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}),
        peer::SysAddItem({.itemId = kOre, .count = 2}),
        peer::EquipForgeError(1, 0, 0),
    };
    const Possessions before = Possessions::Of(*main);
    g_nCurModuleID = MODULE_LOGIN;
    Receive(inGame);
    EXPECT_TRUE(Possessions::Of(*main) == before);
    // Possessions covers the player and not the corpse, so the wolf's drop is checked apart.
    EXPECT_EQ(wolf->dropCount, 1);
    g_nCurModuleID = MODULE_MAIN;
    for (const std::vector<Bytes>* list : {&inGame, &anywhere})
        for (const Bytes& message : *list) {
            // Back in the game, the missing last byte is the one thing that keeps each message
            // from working.
            Receive(peer::CutTo(message, static_cast<uint16_t>(message.size() - 1)));
            // On failure this prints the message type, which lies low byte first at offsets 2 and
            // 3.
            EXPECT_TRUE(Possessions::Of(*main) == before) << message[2] + 256 * message[3];
        }
    EXPECT_EQ(wolf->dropCount, 1);
}

// Needs no fixture, since it looks at the table of cases alone. An item message that gets a case
// of its own should be added to this list.
TEST(ItemCasesTable, EveryItemCaseIsInstalledForItsOwnType) {
    MessageDispatcher dispatcher;
    InstallPumpCases(dispatcher);
    for (uint16_t type : {MSG_STORAGE,           MSG_PICKUP_DROPS,
                          MSG_USEOREQUIP_ITEM,   MSG_MOVE_ITEM,
                          MSG_DELETE_ITEM,       MSG_TIME_ITEM,
                          MSG_CHANGEITEM,        MSG_BREAK_ITEM,
                          MSG_STORAGE_ITEM,      MSG_SELL,
                          MSG_EQUPFORGE,         MSG_EQUPFORGE_ERROR,
                          MSG_GOLD_BOX_RETURN,   MSG_GOLD_BOX_INDIAL,
                          _MSG_DEL_ITEM_DELITEM, MSG_SYS_ADD_ITEM,
                          MSG_SYS_DEL_ITEM,      MSG_SYS_UPDATE_ITEM,
                          _MSG_DEL_ITEM_OVERLAP, _MSG_CHANGE_ASPECT})
        EXPECT_NE(FindPumpCase(type), nullptr) << type;
}
