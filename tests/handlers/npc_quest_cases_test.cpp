/*
 * Feeds server messages about NPCs, shops and quests to the client and checks what they leave
 * behind in the player, the scene's NPCs, the shared quest records and the windows. The fixture
 * makes the windows and two NPCs, and each test passes built messages to Receive() and then reads
 * the state directly. Quest records and texts come from singletons that outlive a test, so
 * TearDown puts back the records used here. The last test compares written snapshots to show that
 * certain messages change nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases_fixture.h"
#include "peer/byte_reader.h"
#include "peer/npc_quest_messages.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/npc_trade_ui.h"
#include "windows/items/storage_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/npc_quest/npc_fun.h"
#include "windows/npc_quest/npc_talk_ui.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/skills/new_skill_ui.h"
#include "windows/skills/skill_view_window_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/level_exp.h"
#include "windows/window_lives.h"
#include "world/npc.h"
#include "world/player.h"

// The server's NPC and quest messages as the peer builds them, pumped through a dispatcher that
// holds the pump's cases, against the main player and the smith (5001) in the scene.
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kSmithId = 5001;
constexpr int32_t kElderId = 5002;
// SetUp creates no NPC under this id, so a message naming it exercises the path for an NPC that is
// not in the scene.
constexpr int32_t kNobodyId = 5999;
// Quests of the sample quest table: the smith's, two more, and one with two places to explore.
constexpr int32_t kSmithQuest = 12;
constexpr int32_t kVillageQuest = 0;
constexpr int32_t kErrandQuest = 1;
constexpr int32_t kExplorerQuest = 3;
// TearDown resets these records and Snapshot() writes them out. A test that touches another quest
// must add its id here, or the change carries over into later tests and goes unseen by the
// snapshot. Each id must exist in the quest table, because the records are dereferenced unchecked.
constexpr int32_t kUsedQuests[] = {kVillageQuest, kErrandQuest, kExplorerQuest, 7, kSmithQuest, 13, 1999};
// Targets: the wolf the smith's quest asks for, and the ore it has collected.
constexpr uint16_t kWolf = 101;
constexpr uint16_t kOre = 201;
constexpr int32_t kTownScroll = 4101;
constexpr int32_t kSword = 1001;

using worldtest::Life;
using worldtest::WindowLife;

// SetUp makes these windows and TearDown drops them. The tests and Snapshot() use the result of
// Find() without a null check, so a window they read has to be in this list.
const WindowLife kWindows[] = {
    worldtest::NoticeFeedLife(),
    Life<ItemBagsUI>(),
    Life<NPCTalkUI>(),
    Life<NPCTradeUI>(),
    Life<CNpcFun>(),
    Life<StorageUI>(),
    Life<QuestInfoUI>(),
    Life<QuestViewUI>(),
    worldtest::ChatLife(),
    Life<CLevelExp>(),
    Life<CSkillViewWindowUI>(),
    Life<NewSkillUI>(),
    Life<NewGodSkillUI>(),
};

// The smith's quest: one wolf to kill, two ores to collect, 50 money and 3 bijou, a town scroll
// or a sword to choose.
peer::QuestBlock SmithBlock() {
    peer::QuestBlock block;
    block.first = 17;
    block.second = 23;
    block.monsterTargets = {kWolf, 0, 0, 0};
    block.monsterCounts = {1, 0, 0, 0};
    block.itemTargets = {kOre, 0, 0, 0};
    block.itemCounts = {2, 0, 0, 0};
    // Place 2 pays money and place 3 bijou: a player with 10 money who is rewarded for this quest
    // ends with 60, and with 3 bijou.
    block.values = {0, 0, 50, 3};
    // The place in rewards is the choice a reward message names, so choice 0 is the scroll and
    // choice 1 the sword.
    block.rewards[0].itemId = kTownScroll;
    block.rewards[1].itemId = kSword;
    return block;
}

// Gives any quest the same single objective, one wolf to kill, and leaves the state at its
// default. A test that needs another state or explored places sets them on the returned value.
peer::PlayerQuest HeldQuest(int32_t quest) {
    peer::PlayerQuest held;
    held.quest = quest;
    held.killTargets = {kWolf, 0, 0, 0};
    held.killsRequired = {1, 0, 0, 0};
    return held;
}

class NpcQuestCasesTest : public worldtest::PumpCasesTest {
protected:
    void SetUp() override {
        PumpCasesTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the lines below would go on with a fixture that is not fully set up.
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kWindows);
        main->SetBagCount(CPlayer::kBagCount);
        smith = CreateNPC("npc_smith", module(), kSmithId, 2.0f, 2.0f);
        elder = CreateNPC("npc_elder", module(), kElderId, -2.0f, 2.0f);
        ASSERT_NE(smith, nullptr);
        ASSERT_NE(elder, nullptr);
    }
    // The player's entries point at quest records and explorer points held by the quest manager,
    // so the entries go first and the records are reset after them. The base TearDown comes last,
    // the reverse of SetUp.
    void TearDown() override {
        worldtest::DropWindows(kWindows);
        main->quests.clear();
        QuestManager* quests = QuestManager::Instance();
        for (int32_t quest : kUsedQuests) quests->GetQuest(quest)->Reset();
        // The explored marks are shared with the manager's quest info. One left at 1 would make a
        // later test see a place as reached before any message said so.
        for (const auto& point : quests->GetQuestInfo(kExplorerQuest)->explorerPoints) point->explored = 0;
        PumpCasesTest::TearDown();
    }

    // Returns the shared record itself, not a copy: a reference taken before a message shows what
    // the message changed, and tests also write through it to clear a flag.
    static QuestRecord& Record(int32_t quest) { return *QuestManager::Instance()->GetQuest(quest); }
    // Unlike PlaceName(), this needs a quest that has a text record.
    static std::wstring QuestName(int32_t quest) { return TextTable::Instance()->GetQuestText(quest)->title; }
    // The place's name of a quest's text record; empty for a quest without texts.
    static std::wstring PlaceName(int32_t quest, int place) {
        const QuestText* text = TextTable::Instance()->GetQuestText(quest);
        return text != nullptr ? text->explorerStatus[place] : std::wstring();
    }
    // Which of the smith's three marks show, as "1" to "3"; empty for none.
    std::string SmithMarks() const {
        // Marks are numbered from 1 here, so a visible node at index 1 gives "2", and nodes 0 and
        // 2 together would give "13".
        std::string shown;
        for (int mark = 0; mark < CNPC::kMarks; ++mark)
            if (smith->GetMarkNode(mark)->is_visible()) shown += std::to_string(mark + 1);
        return shown;
    }
    static std::vector<std::wstring> ChatLines() { return worldtest::SystemLines(); }
    static std::vector<int32_t> LogQuests() {
        // Ids keep the order of the log's rows, so comparisons against this list also check the
        // order.
        std::vector<int32_t> ids;
        for (const QuestInfoUI::Row& row : QuestInfoUI::Find()->GetRows()) ids.push_back(row.questId);
        return ids;
    }
    int32_t CountOf(int32_t itemId) const { return main->CountItemById(itemId); }

    // Everything the NPC and quest cases may change, written out to compare before and after.
    std::string Snapshot() const {
        // The state becomes plain text so that one string comparison covers it and a failure
        // prints both sides. Something left out here can change without the last test noticing, so
        // new state that these messages may touch belongs here too.
        std::ostringstream out;
        for (const QuestEntry& entry : main->quests) {
            // The int{} conversions used in this function make a flag print as a number even when
            // its type is a character-sized integer, which a stream would write as a raw
            // character.
            out << "entry " << entry.record->questId << ' ' << entry.state << ' ' << entry.secondValue;
            for (uint16_t counter : entry.counters) out << ' ' << counter;
            for (const ExplorerPoint* point : entry.explorerPoints) out << " p" << int{point->explored};
            out << '\n';
        }
        for (int32_t id : kUsedQuests) {
            const QuestRecord& quest = Record(id);
            out << "quest " << id << ' ' << int{quest.offered} << ' ' << int{quest.known} << ' '
                << quest.details[0] << ' ' << quest.details[1];
            for (int k = 0; k < QuestRecord::kObjectives; ++k)
                out << ' ' << quest.itemObjectives[k].key << '/' << quest.itemObjectives[k].count << ' '
                    << quest.monsterObjectives[k].key << '/' << quest.monsterObjectives[k].count << ' '
                    << quest.rewardValues[k] << ' ' << quest.rewardItems[k].itemId;
            out << '\n';
        }
        // Both NPCs are written, so a message meant for the smith that changes the elder shows up
        // as well.
        for (const CNPC* npc : {smith, elder}) {
            out << "npc " << npc->GetID() << ' ' << int{npc->flag} << ' ' << npc->values[0] << ' '
                << npc->values[1];
            for (int i = 0; i < CNPC::kQuests; ++i)
                out << ' ' << npc->offeredQuests[i] << ':' << npc->finishQuests[i];
            for (const ItemVector& page : npc->goods) out << " page" << page.size();
            for (int mark = 0; mark < CNPC::kMarks; ++mark)
                out << ' ' << npc->GetMarkNode(mark)->is_visible();
            out << '\n';
        }
        const NPCTalkUI* talk = NPCTalkUI::Find();
        const NPCTradeUI* shop = NPCTradeUI::Find();
        const QuestViewUI* view = QuestViewUI::Find();
        // Counters such as the options built, the shop's fills and the bags' refreshes reveal a
        // window that was redone with the same contents. The number of sent messages reveals an
        // answer to the server that should not have gone out.
        out << "talk " << talk->GetGreeting().size() << ' ' << talk->GetOptionsBuilt() << ' '
            << talk->IsShown() << " shop " << shop->GetFillCount() << ' ' << shop->GetLastBought().index
            << " fun " << CNpcFun::Find()->GetOptions().size() << " storage "
            << StorageUI::Find()->GetBag1Size() << ' ' << main->storage.slotCount << " view "
            << view->GetQuest() << ' ' << view->IsShown() << " found "
            << QuestInfoUI::Find()->GetFoundQuests().size() << " notices " << worldtest::NoticeLines().size()
            << " chat " << worldtest::SystemLines().size() << " bags "
            << ItemBagsUI::Find()->GetRefreshCount() << ' ' << main->CountFreeBagSlots() << " purse "
            << main->money << ' ' << main->bijou << ' ' << main->experience << ' ' << main->skillPoints
            << " sent " << client.sent.size() << '\n';
        for (const QuestInfoUI::Row& row : QuestInfoUI::Find()->GetRows())
            out << "row " << row.questId << ' ' << row.status << '\n';
        return out.str();
    }

    // Plain pointers that each SetUp assigns anew; the fixture does not delete the NPCs itself.
    CNPC* smith = nullptr;
    CNPC* elder = nullptr;
};

}  // namespace

// The NPC's flag tells the two talks apart. The first answer finds it at 0, stores the two values,
// sends the data request and leaves the flag at 1; the second finds it at 1, sends nothing and
// fills the shop instead.
TEST_F(NpcQuestCasesTest, TheFirstTalkAsksForTheNpcsDataOnceAndALaterOneFillsTheShop) {
    Receive(peer::TalkNpcAnswer(kSmithId, 7, 9, "npc_smith"));
    // Stops the test here if nothing was sent, since sent[0] is read next.
    ASSERT_EQ(client.sent.size(), 1u);
    std::string fault;
    const peer::ByteReader request(client.sent[0]);
    EXPECT_EQ(peer::ReadNpcDataRequest(request, &fault), kSmithId) << fault;
    EXPECT_EQ(smith->flag, 1);
    EXPECT_EQ(smith->values[0], 7);
    EXPECT_EQ(smith->values[1], 9);
    EXPECT_EQ(NPCTalkUI::Find()->GetGreeting(), TextTable::Instance()->GetNPCDescription("npc_smith"));
    EXPECT_EQ(NPCTalkUI::Find()->GetOptionsNpc(), kSmithId);
    EXPECT_TRUE(NPCTalkUI::Find()->IsShown());
    EXPECT_EQ(NPCTradeUI::Find()->GetFillCount(), 0);

    // The values differ from the first 7 and 9 so that overwriting them would show.
    Receive(peer::TalkNpcAnswer(kSmithId, 70, 90, "npc_smith"));
    EXPECT_EQ(client.sent.size(), 1u) << "asked once";
    EXPECT_EQ(smith->values[0], 7) << "the first talk's values stay";
    EXPECT_EQ(NPCTradeUI::Find()->GetFillCount(), 1);
    EXPECT_EQ(NPCTradeUI::Find()->GetFilledNpc(), kSmithId);

    // An NPC not in the scene still greets, and nothing else.
    Receive(peer::TalkNpcAnswer(kNobodyId, 1, 2, "npc_guard"));
    // The greeting follows the name in the message, so it needs no NPC in the scene.
    EXPECT_EQ(NPCTalkUI::Find()->GetGreeting(), TextTable::Instance()->GetNPCDescription("npc_guard"));
    EXPECT_EQ(client.sent.size(), 1u);
    // The smith's two talks built the options once each, and the absent NPC added no third time.
    EXPECT_EQ(NPCTalkUI::Find()->GetOptionsBuilt(), 2);
}

// The talk's answer opens the talk before the data its first talk asks for arrive, and a server
// may send the goods before the quests, after them, or none: the open talk lists the quests it
// offers and takes back as they arrive, whatever came first. A talk with another NPC, or a closed
// one, is left as it was.
TEST_F(NpcQuestCasesTest, AnOpenTalkListsTheQuestsThatArriveAfterIt) {
    // The first value of a talk answer is the NPC's set of functions, one bit for each service,
    // and it ends up in values[0].
    constexpr int32_t kSmithMask = NPC_FUNCTION_QUEST_OFFER | NPC_FUNCTION_QUEST_HAND_IN | NPC_FUNCTION_SELL |
                                   NPC_FUNCTION_STORAGE | NPC_FUNCTION_MASTER_INVITE;
    // The errand is held and complete, which is what lets it be handed in. The smith's hand-in
    // list below also names his own quest, but the player does not hold that one, so it appears
    // only as an offer.
    peer::PlayerQuest errand = HeldQuest(kErrandQuest);
    errand.state = peer::kQuestComplete;
    Receive(peer::PlayerAcceptQuests({errand}));
    peer::NpcGoods scroll;
    scroll.itemId = kTownScroll;
    const Bytes goods = peer::NpcItemData(kSmithId, 0, {scroll});
    const Bytes offers = peer::NpcQuests(kSmithId, {{kSmithQuest, 1}});
    const Bytes handIns = peer::NpcQuestReward(kSmithId, {kErrandQuest, kSmithQuest});
    const struct {
        const char* what;
        std::vector<Bytes> data;
    } cases[] = {
        {"the goods first", {goods, peer::NpcStorageData(kSmithId, 40), offers, handIns}},
        {"the quests first", {offers, handIns, goods}},
        {"no goods", {handIns, offers}},
    };
    NPCTalkUI* talk = NPCTalkUI::Find();
    // A service that belongs to no quest carries -1 as its quest id. The order matters, because
    // the lists are compared element by element: services first, then the offer, then the hand-in.
    const std::vector<std::pair<int32_t, int32_t>> services = {
        {NPC_FUNCTION_SELL, -1}, {NPC_FUNCTION_MASTER_INVITE, -1}, {NPC_FUNCTION_STORAGE, -1}};
    std::vector<std::pair<int32_t, int32_t>> everything = services;
    everything.insert(everything.end(),
                      {{NPC_FUNCTION_QUEST_OFFER, kSmithQuest}, {NPC_FUNCTION_QUEST_HAND_IN, kErrandQuest}});
    // Reduces each option to its kind and quest id, read afresh from the window at every call.
    const auto listed = [&] {
        std::vector<std::pair<int32_t, int32_t>> options;
        for (const NpcTalkOption& option : talk->GetOptions())
            options.emplace_back(option.kind, option.questId);
        return options;
    };
    for (const auto& c : cases) {
        // Flag 0 makes the next talk count as a first one again, so every case starts before the
        // NPC's data have arrived.
        smith->flag = 0;
        Receive({peer::NpcQuests(kSmithId, {}), peer::NpcQuestReward(kSmithId, {})});
        // An empty offer list clears the NPC's offers but leaves the quest record's own flag at 1,
        // so the flag has to be cleared by hand between cases.
        Record(kSmithQuest).offered = 0;
        Receive(peer::TalkNpcAnswer(kSmithId, kSmithMask, 0, "npc_smith"));
        ASSERT_TRUE(talk->IsShown()) << c.what;
        EXPECT_EQ(listed(), services) << c.what << ": nothing told of the quests yet";
        Receive(c.data);
        EXPECT_EQ(listed(), everything) << c.what;
    }

    // The elder's talk stays his when the smith's quests change; a closed talk is not rebuilt.
    elder->values[0] = NPC_FUNCTION_SELL;
    // The talk is still open from the last case, so the only thing that keeps it from being
    // rebuilt is that it now belongs to the elder.
    talk->SetOptions(*elder);
    const int32_t built = talk->GetOptionsBuilt();
    Receive(peer::NpcQuest(kSmithId, kSmithQuest, 0));
    EXPECT_EQ(talk->GetOptionsNpc(), kElderId);
    EXPECT_EQ(talk->GetOptionsBuilt(), built);
    // Now the talk is the smith's again but closed, which leaves being hidden as the only reason
    // not to rebuild it.
    talk->SetOptions(*smith);
    talk->Show(false);
    Receive(peer::NpcQuest(kSmithId, kSmithQuest, 1));
    // The one extra build is the direct SetOptions() call for the smith; the message that came
    // after the window closed added none.
    EXPECT_EQ(talk->GetOptionsBuilt(), built + 1);
}

TEST_F(NpcQuestCasesTest, GoodsPagesFillTheShopAndAGrantedPurchaseCopiesTheGoodsIntoTheBags) {
    peer::NpcGoods scroll;
    scroll.itemId = kTownScroll;
    scroll.count = 5;
    scroll.priceKinds = {2, 0, 0};
    scroll.prices = {40, 0, 0};
    scroll.priceCount = 1;
    // The sword takes over the scroll's prices; only the item and its count differ.
    peer::NpcGoods sword = scroll;
    sword.itemId = kSword;
    sword.count = 1;
    Receive({peer::NpcItemData(kSmithId, 0, {scroll}), peer::NpcItemData(kSmithId, 1, {scroll, sword})});
    ASSERT_EQ(smith->goods.size(), 2u);
    EXPECT_EQ(NPCTradeUI::Find()->GetFilledPages(), 2);
    // No talk was opened here: each of the two goods pages built the options once.
    EXPECT_EQ(NPCTalkUI::Find()->GetOptionsBuilt(), 2);

    // The numbers after the NPC are page, place on the page and units, all counted from 0 except
    // the units. Page 1 holds the scroll and then the sword, so place 1 is the sword.
    Receive(peer::NpcSell(kSmithId, 1, 1, 1));
    EXPECT_EQ(CountOf(kSword), 1);
    EXPECT_EQ(smith->goods[1][1].count, 1) << "the goods keep their count";
    EXPECT_EQ(NPCTradeUI::Find()->GetLastBought().page, 1);
    EXPECT_EQ(NPCTradeUI::Find()->GetLastBought().index, 1);
    EXPECT_EQ(ItemBagsUI::Find()->GetRefreshCount(), 1);
    Receive(peer::NpcSell(kSmithId, 0, 0, 5));
    EXPECT_EQ(CountOf(kTownScroll), 5);
    // All five scrolls were bought, yet the shop still shows five: a purchase copies the goods and
    // does not use them up.
    EXPECT_EQ(smith->goods[0][0].count, 5);

    // Goods of no units are nothing to buy.
    peer::NpcGoods nothing = sword;
    nothing.count = 0;
    // Free slots are compared rather than swords, so even an item of zero units that took up a
    // slot would be noticed.
    const int32_t freeSlots = main->CountFreeBagSlots();
    Receive({peer::NpcItemData(kSmithId, 2, {nothing}), peer::NpcSell(kSmithId, 2, 0, 1)});
    EXPECT_EQ(main->CountFreeBagSlots(), freeSlots);

    Receive(peer::NpcStorageData(kSmithId, 40));
    // One message sets the size in two places, the player's storage and the storage window, and
    // they have to agree.
    EXPECT_EQ(main->storage.slotCount, 40);
    EXPECT_EQ(StorageUI::Find()->GetBag1Size(), 40);
}

// The options 5, 0 and 8 become 5 and 8, so 8 moves from place 2 to place 1. Each kept option also
// carries the NPC and the flag of its message.
TEST_F(NpcQuestCasesTest, AFunctionPageKeepsItsNonZeroOptions) {
    Receive(peer::LuaFullWin(kSmithId, 33, {5, 0, 8}, 1));
    const std::vector<NpcFunOption>& options = CNpcFun::Find()->GetOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(CNpcFun::Find()->GetFunctionId(), 33);
    EXPECT_EQ(options[1].value, 8);
    EXPECT_EQ(options[1].npcId, kSmithId);
    EXPECT_EQ(options[1].flag, 1);
}

// A mark needs both sides: the smith must list the quest and the quest's record must be flagged as
// offered. Each case sends its messages, then compares the smith's visible marks and the offered
// flags of four quests.
TEST_F(NpcQuestCasesTest, OffersAndAvailabilityMoveTheQuestMarks) {
    struct Case {
        const char* what;
        std::vector<Bytes> messages;
        std::string marks;
        std::vector<uint8_t> offered;  // of quests 0, 1, 3 and 12
    };
    // Two cases need care. With no offer at all, the mark disappears although the record stays
    // flagged. With three pairs but a count of 2, only the first two pairs are applied, so the
    // errand stays at 0 and the flags read 1, 0, 0, 1.
    const Case cases[] = {
        {"an offered quest available", {peer::NpcQuests(kSmithId, {{kSmithQuest, 1}})}, "2", {0, 0, 0, 1}},
        {"offered but unavailable", {peer::NpcQuests(kSmithId, {{kSmithQuest, 0}})}, "", {0, 0, 0, 0}},
        {"no offer at all",
         {peer::NpcQuests(kSmithId, {{kSmithQuest, 1}}), peer::NpcQuests(kSmithId, {})},
         "",
         {0, 0, 0, 1}},
        {"made available by its flag",
         {peer::NpcQuests(kSmithId, {{kSmithQuest, 0}}), peer::NpcQuest(kSmithId, kSmithQuest, 1)},
         "2",
         {0, 0, 0, 1}},
        {"two of three pairs available",
         {peer::NpcQuests(kSmithId, {{kSmithQuest, 0}}),
          peer::NpcQuestsAvailability(
              true, {{kElderId, kVillageQuest}, {kSmithId, kSmithQuest}, {kElderId, kErrandQuest}}, 2)},
         "2",
         {1, 0, 0, 1}},
        {"made unavailable",
         {peer::NpcQuests(kSmithId, {{kSmithQuest, 1}}),
          peer::NpcQuestsAvailability(false, {{kSmithId, kSmithQuest}})},
         "",
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Receive(c.messages);
        EXPECT_EQ(SmithMarks(), c.marks) << c.what;
        std::vector<uint8_t> offered;
        for (int32_t quest : {kVillageQuest, kErrandQuest, kExplorerQuest, kSmithQuest})
            offered.push_back(Record(quest).offered);
        EXPECT_EQ(offered, c.offered) << c.what;
        // Records outlive a case, so their flags are cleared here. The smith's own list needs no
        // clearing, because each case opens with a message that replaces it.
        for (int32_t quest : kUsedQuests) Record(quest).offered = 0;
    }
    Receive(peer::NpcQuests(kSmithId, {}));
    // An empty place holds -1 because 0 is a real quest id, that of the village quest.
    EXPECT_EQ(smith->offeredQuests[0], -1) << "count 0 leaves no offer";
}

// Follows one quest from offer to reward. The smith both offers it and takes it back, so his marks
// pass through 2 on offer, 3 in progress, 1 when complete and none after the reward.
TEST_F(NpcQuestCasesTest, AQuestIsAcceptedCountedCompletedAndRewarded) {
    Receive({peer::NpcQuests(kSmithId, {{kSmithQuest, 1}}), peer::NpcQuestReward(kSmithId, {kSmithQuest})});
    EXPECT_EQ(SmithMarks(), "2");
    Receive(peer::NpcAcceptQuest(kSmithId, kElderId, kSmithQuest, SmithBlock()));
    const QuestEntry* entry = main->FindQuest(kSmithQuest);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->state, peer::kQuestInProgress);
    // This refers to the shared record, not to the player's entry, so it can still be read at the
    // end, when the entry is gone.
    const QuestRecord& quest = Record(kSmithQuest);
    EXPECT_EQ(quest.offered, 0);
    EXPECT_EQ(quest.details[0], 17);
    EXPECT_EQ(quest.details[1], 23);
    EXPECT_EQ(quest.monsterObjectives[0].key, kWolf);
    EXPECT_EQ(quest.itemObjectives[0].count, 2);
    EXPECT_EQ(quest.rewardValues[2], 50);
    EXPECT_EQ(quest.rewardItems[1].itemId, kSword);
    EXPECT_EQ(SmithMarks(), "3") << "in progress";
    EXPECT_EQ(LogQuests(), std::vector<int32_t>{kSmithQuest});
    EXPECT_EQ(NoticeTexts().back(), Message("AcceptQuest") + QuestName(kSmithQuest));

    // A kill of another monster counts nothing and says nothing; the wolf counts.
    Receive({peer::NpcQuestKillOrCast(kSmithQuest, 1, kWolf + 1),
             peer::NpcQuestKillOrCast(kSmithQuest, 1, kWolf)});
    // The wrong monster, id 102, matches no objective. Exactly one chat line after two messages
    // shows that it stayed silent.
    EXPECT_EQ(main->FindQuest(kSmithQuest)->counters[0], 1);
    EXPECT_EQ(ChatLines(), std::vector<std::wstring>{
                               std::wstring(TextTable::Instance()->GetQuestMonster(kWolf)) + L" 1/1"});
    // An ore counts the use target, not the kill.
    Receive(peer::NpcQuestKillOrCast(kSmithQuest, 0, kOre));
    // Kill counters start at place 0 and use counters at kUseCounters. The ore therefore leaves
    // the kill count at 1 and brings its own counter to 1 of the 2 wanted.
    EXPECT_EQ(main->FindQuest(kSmithQuest)->counters[0], 1);
    EXPECT_EQ(main->FindQuest(kSmithQuest)->counters[QuestEntry::kUseCounters], 1);
    EXPECT_EQ(ChatLines().back(), std::wstring(TextTable::Instance()->GetQuestItem(kOre)) + L" 1/2");

    // Completion follows the server's message, not the client's counters: the ore still stands at
    // 1 of 2 when the quest turns complete.
    Receive(peer::NpcCompleteQuest(kSmithId, kSmithQuest));
    EXPECT_EQ(main->FindQuest(kSmithQuest)->state, peer::kQuestComplete);
    EXPECT_EQ(QuestInfoUI::Find()->GetRows()[0].status, peer::kQuestComplete);
    EXPECT_EQ(SmithMarks(), "1") << "ready to hand in";
    EXPECT_EQ(NoticeTexts().back(), QuestName(kSmithQuest) + Message("CompleteQuest"));

    // Starting from 10 shows that money is added and not replaced: 10 plus the 50 from the block
    // sent on acceptance makes 60.
    main->money = 10;
    Receive(peer::NpcRewardQuest(kSmithId, kElderId, kSmithQuest, 1, 900, 4));
    EXPECT_EQ(main->FindQuest(kSmithQuest), nullptr);
    EXPECT_TRUE(LogQuests().empty());
    EXPECT_EQ(CountOf(kSword), 1);
    EXPECT_EQ(main->money, 60);
    EXPECT_EQ(main->bijou, 3);
    // The reward message carries the new total of experience, not a gain.
    EXPECT_EQ(main->experience, 900);
    EXPECT_EQ(CLevelExp::Find()->GetExp(), 900u);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 4);
    EXPECT_EQ(quest.offered, 0);
    EXPECT_EQ(SmithMarks(), "");
    const std::vector<std::wstring> notices = NoticeTexts();
    // The second last notice is read next, so there must be at least two.
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[notices.size() - 2], Message("RewardQuest") + QuestName(kSmithQuest));
    // The obtain line names the sword and its count, and nothing of the quest's own words.
    const std::wstring obtained = notices.back();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix. Together with the ending checked below it fixes the line's frame, while
    // the item's name between the brackets is left open.
    EXPECT_EQ(obtained.rfind(Message("ObtainItem") + L"[", 0), 0u) << obtained;
    EXPECT_TRUE(obtained.ends_with(L"]x 1")) << obtained;
}

// Nothing obtained, nothing to name: the reward's notice is the last line.
TEST_F(NpcQuestCasesTest, ARewardWithoutAChosenItemPaysMoneyAndBijouOnly) {
    // Reward 2 names an item but has no units, so choosing it must give as little as choosing
    // none, which is -1.
    peer::QuestBlock noUnits = SmithBlock();
    noUnits.rewards[2].itemId = kSword;
    noUnits.rewards[2].count = 0;
    const struct {
        const char* what;
        int32_t reward;
    } cases[] = {{"none chosen", -1}, {"a reward of no units", 2}};
    for (const auto& c : cases) {
        // Both cases pay the same player, so the purse is emptied first; otherwise the second
        // would end at 100 money and 6 bijou.
        main->money = 0;
        main->bijou = 0;
        Receive(peer::NpcAcceptQuest(kSmithId, kElderId, kSmithQuest, noUnits));
        const int32_t freeSlots = main->CountFreeBagSlots();
        Receive(peer::NpcRewardQuest(kSmithId, kElderId, kSmithQuest, c.reward, 0, 0));
        EXPECT_EQ(main->FindQuest(kSmithQuest), nullptr) << c.what;
        EXPECT_EQ(main->CountFreeBagSlots(), freeSlots) << c.what;
        EXPECT_EQ(main->money, 50) << c.what;
        EXPECT_EQ(main->bijou, 3) << c.what;
        EXPECT_EQ(NoticeTexts().back(), Message("RewardQuest") + QuestName(kSmithQuest)) << c.what;
    }
}

// The server credits a reward whether or not the client still lists the quest: a reward for a
// quest the player does not hold keeps its experience and points and tells the player so.
TEST_F(NpcQuestCasesTest, ARewardForAQuestNotHeldStillBringsItsExperienceAndPoints) {
    // The case only means something if the quest is not held at the start.
    ASSERT_EQ(main->FindQuest(kSmithQuest), nullptr);
    // A start other than 0 tells a total from a gain: the result is 270, where adding would give
    // 390.
    main->experience = 120;
    Receive(peer::NpcRewardQuest(kSmithId, kElderId, kSmithQuest, -1, 270, 2));
    EXPECT_EQ(main->experience, 270);
    EXPECT_EQ(main->skillPoints, 2);
    EXPECT_EQ(CLevelExp::Find()->GetExp(), 270u);
    EXPECT_EQ(CSkillViewWindowUI::Find()->GetSkillPoints(), 2);
    EXPECT_EQ(NoticeTexts().back(), Message("RewardQuest") + QuestName(kSmithQuest));
}

TEST_F(NpcQuestCasesTest, CancelledAndFailedQuestsLeaveTheLog) {
    // The log lists the quests in the order of the message, and removing the middle one must keep
    // the other two in place.
    Receive(peer::PlayerAcceptQuests(
        {HeldQuest(kVillageQuest), HeldQuest(kSmithQuest), HeldQuest(kErrandQuest)}));
    EXPECT_EQ(LogQuests(), (std::vector<int32_t>{kVillageQuest, kSmithQuest, kErrandQuest}));

    // The last argument is the quest's new availability, which ends up in the record's offered
    // flag.
    Receive(peer::NpcCancelQuest(kSmithId, kElderId, kSmithQuest, 1));
    EXPECT_EQ(main->FindQuest(kSmithQuest), nullptr);
    EXPECT_EQ(Record(kSmithQuest).offered, 1) << "offered again";
    EXPECT_EQ(LogQuests(), (std::vector<int32_t>{kVillageQuest, kErrandQuest}));
    EXPECT_EQ(NoticeTexts().back(), Message("CancelQuest") + QuestName(kSmithQuest));

    Receive(peer::NpcQuestFailed(kSmithId, kErrandQuest));
    // Failure differs from cancelling: the player keeps the entry, now in the failed state, and
    // only the log's row goes.
    ASSERT_NE(main->FindQuest(kErrandQuest), nullptr);
    EXPECT_EQ(main->FindQuest(kErrandQuest)->state, peer::kQuestFailed) << "held, failed";
    EXPECT_EQ(LogQuests(), std::vector<int32_t>{kVillageQuest});
}

TEST_F(NpcQuestCasesTest, TheQuestDialogueShowsTheQuestsDataAndAReachedPlaceIsMarked) {
    Receive(peer::NpcQuestView(kSmithId, kSmithQuest, SmithBlock()));
    // Comparing addresses shows that the window points at the shared record itself and not at a
    // copy.
    EXPECT_EQ(QuestViewUI::Find()->GetQuest(), &Record(kSmithQuest));
    EXPECT_TRUE(QuestViewUI::Find()->IsShown());
    EXPECT_EQ(Record(kSmithQuest).known, 1);
    EXPECT_EQ(Record(kSmithQuest).offered, 0) << "a look offers nothing";
    // The same quest data arrive by another message, and this one does offer the quest: the flag
    // becomes 1, where the plain view left it at 0.
    Receive(peer::NpcNextQuest(kSmithId, kErrandQuest, SmithBlock()));
    EXPECT_EQ(QuestViewUI::Find()->GetQuest(), &Record(kErrandQuest));
    EXPECT_EQ(Record(kErrandQuest).offered, 1);

    peer::PlayerQuest explorer = HeldQuest(kExplorerQuest);
    // The message has room for four places but this quest has two, so only the first two marks end
    // up in the entry.
    explorer.explored = {1, 0, 0, 0};
    Receive(peer::PlayerAcceptQuests({explorer}));
    const QuestEntry* entry = main->FindQuest(kExplorerQuest);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->explorerPoints.size(), 2u);
    EXPECT_EQ(entry->explorerPoints[0]->explored, 1);
    EXPECT_EQ(entry->explorerPoints[1]->explored, 0);
    // The number is the place within the quest, counted from 0, so this reaches the second one.
    Receive(peer::NpcQuestExplorerResult(kExplorerQuest, 1));
    // The entry was looked up before the message and still sees the change, because it holds
    // pointers to the points and not copies.
    EXPECT_EQ(entry->explorerPoints[1]->explored, 1);
    EXPECT_EQ(Record(kExplorerQuest).explorerPoints[1]->explored, 1) << "shared with the quest's record";
    EXPECT_EQ(ChatLines().back(), Message("FindAPlace") + L" : " + PlaceName(kExplorerQuest, 1));

    Receive(peer::FindQuestResult({kSmithQuest, kExplorerQuest}));
    EXPECT_EQ(QuestInfoUI::Find()->GetFoundQuests(), (std::vector<int32_t>{kSmithQuest, kExplorerQuest}));
}

TEST_F(NpcQuestCasesTest, HostileMessagesAndInGameMessagesOutsideTheGameChangeNothing) {
    peer::NpcGoods goods;
    goods.itemId = kTownScroll;
    // Gives the player a quest and the smith goods and a talk, so that the messages below have
    // existing state they could disturb.
    Receive({peer::PlayerAcceptQuests({HeldQuest(kSmithQuest)}), peer::NpcItemData(kSmithId, 0, {goods}),
             peer::TalkNpcAnswer(kSmithId, 1, 2, "npc_smith")});
    ASSERT_NE(main->FindQuest(kSmithQuest), nullptr);
    // Taken once and compared after every message, so a change made by one message also fails the
    // checks of those that follow it.
    const std::string before = Snapshot();
    for (const peer::HostileMessage& hostile : peer::HostileNpcQuestMessages(kSmithId, kSmithQuest)) {
        Receive(hostile.bytes);
        EXPECT_EQ(Snapshot(), before) << hostile.name;
    }

    // These are ordinary messages of kinds that the tests above show taking effect in the game.
    const std::vector<Bytes> inGame = {
        peer::TalkNpcAnswer(kSmithId, 1, 2, "npc_smith"),
        peer::LuaFullWin(kSmithId, 1, {1}, 0),
        peer::NpcItemData(kSmithId, 0, {goods, goods}),
        peer::NpcStorageData(kSmithId, 12),
        peer::NpcSell(kSmithId, 0, 0, 1),
        peer::NpcQuest(kSmithId, kErrandQuest, 1),
        peer::NpcNextQuest(kSmithId, kErrandQuest, SmithBlock()),
        peer::NpcQuests(kSmithId, {{kErrandQuest, 1}}),
        peer::NpcQuestsAvailability(true, {{kSmithId, kErrandQuest}}),
        peer::NpcQuestsAvailability(false, {{kSmithId, kSmithQuest}}),
        peer::NpcQuestReward(kSmithId, {kSmithQuest}),
        peer::FindQuestResult({kSmithQuest}),
    };
    // The messages stay the same and only the current module changes, so being outside the game is
    // the one reason left for them to be ignored.
    g_nCurModuleID = MODULE_LOGIN;
    for (const Bytes& message : inGame) {
        Receive(message);
        // The message type sits in bytes 2 and 3 with the low byte first, so bytes 0x34 and 0x12
        // print as 4660, which is 0x1234.
        EXPECT_EQ(Snapshot(), before) << "type " << (message[2] | message[3] << 8);
    }
}
