// The full world (--world full) over loopback: every creature it shows in either town is of a kind
// that town's data defines and one smith stands among them; each camp's role enters its own town,
// whose guard sends the player to the other town and back, each town showing its own monsters as
// the player left them and nothing of the town left behind; the wolf dies, raises the level, and
// another stands in its place once its time has passed on the server's clock, while the corpse lies
// on until it fades; every monster shown is fought with its own HP and comes back likewise; a potion
// heals; the smith's quest counts only once taken, and only wolves, and its reward raises the level
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "peer/item_messages.h"
#include "peer/message_ids.h"
#include "peer/npc_quest_messages.h"
#include "peer/object_messages.h"
#include "peer/peer_settings.h"
#include "peer/scenario_fixture.h"
#include "peer/skill_scenario.h"
#include "peer/stall_trade_messages.h"
#include "peer/storage_fun_requests.h"
#include "peer/title_queue_messages.h"
#include "peer/travel_scenario.h"
#include "peer/walk_messages.h"
#include "sbase/ini.h"
#include "support/temp_dir.h"

namespace {

using namespace peertest;

constexpr uint32_t kWolf = 10001;
constexpr uint32_t kSmith = 5001;
// The ids that monsters coming back take, in the order of their deaths.
constexpr uint32_t kFirstBack = peer::FightScenario::kFirstReturnId;
constexpr uint32_t kGuard = peer::TravelScenario::kGuardId;
constexpr uint8_t kSparta = 0, kAthens = 1;

int32_t GetI(const Bytes& m, size_t offset) { return static_cast<int32_t>(Get32(m, offset)); }

// The section names of a data file of the content tree.
std::set<std::string> Sections(const std::string& file) {
    std::ifstream in(testsupport::ContentDir() / "Localization/zh_cn/Settings/Sys" / file);
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (line.size() > 2 && line[0] == '[') names.insert(line.substr(1, line.find(']') - 1));
    return names;
}

Bytes Attack(uint32_t attacker, uint32_t target) {
    Bytes m = Record(10021, 32);
    Put32(m, 4, attacker);
    Put32(m, 20, target);
    return m;
}
Bytes Pickup(uint32_t monster, uint32_t drop) {
    Bytes m = Record(peer::kMsgPickupDrops, 16);
    Put32(m, 4, monster);
    Put32(m, 12, drop);
    return m;
}
Bytes UseItem(int16_t slot) {
    Bytes m = Record(peer::kMsgUseOrEquipItem, 80);
    m[10] = static_cast<uint8_t>(slot);
    return m;
}
Bytes TalkNpc(uint32_t npc) {
    Bytes m = Record(peer::kTalkNpc, 48);
    Put32(m, 4, npc);
    return m;
}
Bytes AcceptQuest(int32_t quest) {
    Bytes m = Record(peer::kMsgNpcAcceptQuest, 232);
    Put32(m, 12, static_cast<uint32_t>(quest));
    for (size_t k = 0; k < 4; ++k)
        for (size_t at : {0, 8, 12, 16, 20, 24}) Put32(m, 72 + 40 * k + at, 0xFFFFFFFFu);
    return m;
}
// The guard's road chosen in his talk: MSG_NPCFUN with the function as its one chosen value.
Bytes Road(int32_t function, uint32_t npc = kGuard) {
    Bytes m = Record(peer::kMsgNpcFun, 92);
    for (size_t at = 4; at < 92; at += 4) Put32(m, at, 0xFFFFFFFFu);
    Put32(m, 4, npc);
    Put32(m, 8, static_cast<uint32_t>(function));
    Put32(m, 12, static_cast<uint32_t>(function));
    return m;
}
Bytes Step(uint32_t player, uint16_t map, float x, float z) {
    Bytes m = Record(peer::kWalkStep, 28);
    Put32(m, 4, player);
    m[8] = static_cast<uint8_t>(map);
    std::memcpy(m.data() + 12, &x, 4);
    std::memcpy(m.data() + 16, &z, 4);
    Put32(m, 24, 2);
    return m;
}
// The monster table of a map of the content tree: MapIdToNameConfig.ini names its file.
std::string MonsterTable(uint16_t map) {
    sbase::CIni names(
        (testsupport::ContentDir() / "Localization/zh_cn/Settings/Sys/MapIdToNameConfig.ini").c_str(), false);
    return std::string("Monster/") + names.GetString("config", ("MapID" + std::to_string(map)).c_str()) +
           ".ini";
}
// A look at the Trader's stall and a purchase of one of his world goods, as the client sends them.
Bytes LookAtTheStall() {
    Bytes m = Record(peer::kMsgStallItem, 104);
    Put32(m, 4, peer::kScenarioPlayerId);
    PutText(m, 8, peer::kScenarioPlayerName);
    return m;
}
Bytes BuyFromTheStall(uint32_t buyer, int32_t slot) {
    const peer::StallOffer good = peer::TraderWorldStallGoods().at(static_cast<size_t>(slot));
    return peer::StallBuyItem(good.owner, static_cast<int32_t>(buyer), good.serial, good.page, good.slot);
}
Bytes HandIn(int32_t quest, int32_t reward) {
    Bytes m = Record(peer::kMsgNpcCompleteQuest, 16);
    Put32(m, 8, static_cast<uint32_t>(quest));
    Put32(m, 12, static_cast<uint32_t>(reward));
    return m;
}

// The monsters a scene entry shows, each as "id name HP", but for the objects' passers-by that
// leave again at once.
std::set<std::string> MonstersShown(const std::vector<Bytes>& scene) {
    std::set<std::string> shown;
    for (const Bytes& m : scene) {
        if (Type(m) != peer::kObjectInfo || Get32(m, 12) != 18) continue;
        const uint32_t id = Get32(m, 8);
        if (std::count(std::begin(peer::kScenarioLeaverIds), std::end(peer::kScenarioLeaverIds), id) == 0)
            shown.insert(std::to_string(id) + " " + GetText(m, 102, 64) + " " + std::to_string(GetI(m, 244)));
    }
    return shown;
}

// One line a message: its type and, for the few the full world adds, the fields it sets.
std::string Describe(const Bytes& m) {
    std::string line = std::to_string(Type(m));
    auto add = [&](int32_t v) { line += " " + std::to_string(v); };
    switch (Type(m)) {
        case peer::kUpgrade:  // player, level, next threshold, experience, HP, MP
            add(GetI(m, 4)), add(m[8]), add(GetI(m, 12)), add(GetI(m, 16)), add(GetI(m, 24)),
                add(GetI(m, 32));
            break;
        case peer::kResune:  // player, HP, MP
            add(GetI(m, 4)), add(GetI(m, 8)), add(GetI(m, 12));
            break;
        case peer::kLeave:
            add(GetI(m, 4));
            break;
        case peer::kObjectInfo:  // id, name, HP; a player's stall flag and name
            add(GetI(m, 8)), line += " " + GetText(m, 102, 64), add(GetI(m, 244));
            if (Get32(m, 12) == 16) add(m[36]), line += " '" + GetText(m, 38, 64) + "'";
            break;
        case peer::kMsgStall:  // owner, open flag
            add(GetI(m, 4)), add(m[8]);
            break;
        case peer::kMsgStallItem:  // owner, slot, item, money
            add(GetI(m, 4)), add(GetI(m, 52)), add(GetI(m, 56)), add(GetI(m, 92));
            break;
        case peer::kMsgStallBuyItem:  // seller, buyer, slot
            add(GetI(m, 4)), add(GetI(m, 8)), add(GetI(m, 92));
            break;
    }
    return line;
}

class WorldPresetTest : public PeerScenarioTest {
protected:
    // Into the full world with a new role, of level 1; answers the player's id and keeps the
    // entry's messages and the scene's.
    uint32_t EnterTheWorld(Connection& game, uint8_t camp = kAthens) {
        clock = [this] { return now.load(); };
        const std::string content = testsupport::ContentDir().string();
        Start({"--roles", "0", "--world", "full", "--walk-map", content + "/Map/Sparta.hmp",
               "--athens-walk-map", content + "/Map/Athens.hmp"});
        const std::string ticket = ArriveAtGameServer(game);
        EXPECT_EQ(game.Next(1).size(), 1u);
        game.Send(CreateRole("Newcomer", camp, camp));
        EXPECT_EQ(game.Next(1).size(), 1u);
        game.Send(EnterGame("Newcomer", ticket));
        entry = game.Next(3);
        EXPECT_EQ(entry.size(), 3u);
        if (entry.size() != 3) return 0;
        const uint32_t player = Get32(entry[0], 52);
        map = Get16(entry[0], 46);
        this->ticket = ticket;
        game.Send(EnterScene(player, ticket));
        scene = Answers(game);
        return player;
    }
    // The guard's road taken: the messages of the scene entry that follows the scene change.
    std::vector<Bytes> Travel(Connection& game, uint32_t player, int32_t road) {
        game.Send(Road(road));
        const std::vector<Bytes> change = Answers(game);
        EXPECT_TRUE(change.size() == 1 && Type(change[0]) == peer::kSceneChange);
        game.Send(EnterScene(player, ticket));
        return Answers(game);
    }
    // Everything the peer sends before its answer to a ping sent now.
    static std::vector<Bytes> Answers(Connection& game) {
        game.Send(Record(peer::kPing, 4));
        std::vector<Bytes> read = NextUpTo(game, peer::kPing);
        EXPECT_FALSE(read.empty());
        if (!read.empty()) read.pop_back();
        return read;
    }
    // What the peer sends unasked, or in answer to the request, before a ping's answer.
    static std::vector<std::string> Described(Connection& game, const std::optional<Bytes>& request = {}) {
        if (request) game.Send(*request);
        std::vector<std::string> lines;
        for (const Bytes& m : Answers(game)) lines.push_back(Describe(m));
        return lines;
    }

    std::atomic<uint64_t> now{1000};
    std::vector<Bytes> entry;
    std::vector<Bytes> scene;
    uint16_t map = 0;
    std::string ticket;
};

TEST_F(WorldPresetTest, EachCampEntersItsTownWhereEveryCreatureIsOfThatTownsDataAndOneSmithStands) {
    for (const auto& [camp, town] : {std::pair{kSparta, 1}, std::pair{kAthens, 0}}) {
        SCOPED_TRACE(camp);
        Connection game;
        ASSERT_NE(EnterTheWorld(game, camp), 0u);
        EXPECT_EQ(map, town);
        const std::set<std::string> monsters = Sections(MonsterTable(map));
        const std::set<std::string> npcs = Sections("NPC.ini");
        ASSERT_FALSE(monsters.empty());
        ASSERT_FALSE(npcs.empty());
        // The last announcement of each id is what stands.
        std::map<uint32_t, std::pair<uint32_t, std::string>> standing;
        for (const Bytes& m : scene) {
            if (Type(m) == peer::kObjectInfo && (Get32(m, 12) == 17 || Get32(m, 12) == 18)) {
                standing[Get32(m, 8)] = {Get32(m, 12), GetText(m, 102, 64)};
                EXPECT_EQ(Get16(m, 16), town) << Get32(m, 8);
            }
            if (Type(m) == peer::kLeave) standing.erase(Get32(m, 4));
        }
        int smiths = 0, creatures = 0;
        for (const auto& [id, what] : standing) {
            const auto& [kind, name] = what;
            ++creatures;
            if (kind == 17) {
                EXPECT_EQ(npcs.count(name), 1u) << id << " is no NPC of the sample data: " << name;
                smiths += name == "npc_smith";
            } else {
                EXPECT_EQ(monsters.count(name), 1u) << id << " is no monster of map " << map << ": " << name;
            }
        }
        EXPECT_EQ(smiths, 1);
        EXPECT_EQ(standing[kSmith].second, "npc_smith");
        EXPECT_EQ(standing[kWolf].second, "wolf");
        EXPECT_EQ(standing[kGuard].second, peer::TravelScenario::kGuardName);
        EXPECT_GE(creatures, 6)
            << "the wolf, the smith, the guard, the captain and the objects' two monsters";
    }
    // The bags hold the prize boxes, their keys and the charms beside the potions, and the dial
    // answers.
    EXPECT_EQ(Get32(entry[0], 88), 100u) << "level 1's threshold";
    const Bytes& bags = entry[2];
    ASSERT_EQ(Type(bags), peer::kKitbag);
    std::map<int32_t, int> items;
    for (size_t at = 24; at + 32 <= bags.size(); at += 32) items[GetI(bags, at)] = bags[at + 30];
    EXPECT_EQ(items[4001], 20);
    EXPECT_EQ(items[4431], 2) << "the prize box";
    EXPECT_EQ(items[4433], 2) << "its key";
    EXPECT_EQ(items[4434], 2) << "the charms that buy the dial another spin";
    EXPECT_TRUE(sequence->Dial().On());
}

TEST_F(WorldPresetTest, TheGuardSendsThePlayerToTheOtherTownAndBackWhereThePlayGoesOn) {
    Connection game;
    const uint32_t player = EnterTheWorld(game, kAthens);
    ASSERT_NE(player, 0u);
    ASSERT_EQ(map, 0);
    // Athens' guard offers the road to Sparta alone; his data request is no fault.
    EXPECT_EQ(Described(game, TalkNpc(kGuard)), (std::vector<std::string>{"10057"}));
    Bytes dataRequest = Record(peer::kMsgNpcDataRequest, 8);
    Put32(dataRequest, 4, kGuard);
    EXPECT_TRUE(Described(game, dataRequest).empty());
    game.Send(TalkNpc(kGuard));
    const std::vector<Bytes> talk = Answers(game);
    ASSERT_EQ(talk.size(), 1u);
    EXPECT_EQ(GetI(talk[0], 8), peer::TravelScenario::kScripted);
    EXPECT_EQ(GetI(talk[0], 12), peer::TravelScenario::kToSparta);
    EXPECT_TRUE(Described(game, Road(peer::TravelScenario::kToAthens)).empty()) << "no road from here";
    EXPECT_TRUE(Described(game, Road(peer::TravelScenario::kToSparta, kSmith)).empty()) << "the smith's";
    EXPECT_EQ(sequence->Travel().Trips(), 0);
    // A kill before the trip: the level it gave holds after it.
    for (int i = 0; i < 6; ++i) Described(game, Attack(player, kWolf));
    ASSERT_EQ(sequence->Fight().LevelUps(), 1);

    // To Sparta: the scene change names the entry point there, and the scene entry that follows
    // shows the town's creatures, the guard among them, but tells the player nothing it knew.
    for (const auto& [road, town] :
         {std::pair{peer::TravelScenario::kToSparta, 1}, std::pair{peer::TravelScenario::kToAthens, 0}}) {
        SCOPED_TRACE(town);
        game.Send(Road(road));
        const std::vector<Bytes> change = Answers(game);
        ASSERT_EQ(change.size(), 1u);
        ASSERT_EQ(Type(change[0]), peer::kSceneChange);
        EXPECT_EQ(Get32(change[0], 4), player);
        EXPECT_EQ(Get16(change[0], 22), town);
        EXPECT_EQ(Get32(change[0], 8), 0u);
        EXPECT_EQ(Get32(change[0], 16), 0u);
        EXPECT_TRUE(Described(game, Road(road)).empty()) << "no second trip before the arrival";
        game.Send(EnterScene(player, ticket));
        std::map<uint32_t, std::string> shown;
        for (const Bytes& m : Answers(game)) {
            EXPECT_NE(Type(m), peer::kMsgDesignateInfo) << "the titles again";
            if (Type(m) == peer::kObjectInfo && Get16(m, 16) == town)
                shown[Get32(m, 8)] = GetText(m, 102, 64);
        }
        EXPECT_EQ(shown[kGuard], peer::TravelScenario::kGuardName);
        // Sparta's own wolf; Athens' lies dead, the next not back yet.
        EXPECT_EQ(shown[kWolf], town == 1 ? "wolf" : "");
        EXPECT_EQ(shown[kSmith], "npc_smith");
        // Steps there are checked on that town's map; the smith's data is asked for afresh.
        Described(game, Step(player, static_cast<uint16_t>(town), 0.1f, 0.0f));
        Bytes smithData = Record(peer::kMsgNpcDataRequest, 8);
        Put32(smithData, 4, kSmith);
        EXPECT_FALSE(Described(game, smithData).empty());
    }
    EXPECT_EQ(sequence->Travel().Trips(), 2);
    EXPECT_EQ(sequence->Fight().LevelUps(), 1);
    EXPECT_EQ(Log().find("walk check"), std::string::npos) << Log();
    // The four refused roads (two before the trips, one on each road) and nothing else.
    size_t bad = 0;
    for (size_t at = Log().find("bad request"); at != std::string::npos;
         at = Log().find("bad request", at + 1))
        ++bad;
    EXPECT_EQ(bad, 4u) << Log();
}

TEST_F(WorldPresetTest, EachTownShowsItsOwnMonstersAsTheyStandAndNothingOfTheTownLeft) {
    Connection game;
    const uint32_t player = EnterTheWorld(game, kAthens);
    ASSERT_NE(player, 0u);
    constexpr uint32_t kBoar = peer::kScenarioMonsterId, kWolfKing = peer::kScenarioSecondMonsterId;
    const auto fell = [&](uint32_t monster) {
        for (int attacks = 0; attacks < 20; ++attacks) {
            const std::vector<std::string> answers = Described(game, Attack(player, monster));
            if (std::count(answers.begin(), answers.end(), "10022") > 0) return;
        }
        ADD_FAILURE() << monster << " never died";
    };
    const auto answered = [&](uint32_t monster) { return !Described(game, Attack(player, monster)).empty(); };
    const auto back = [](int nth) { return "10017 " + std::to_string(kFirstBack + nth) + " "; };
    // Athens: its wolf dies, the next stands in its place; the wolf king is hurt.
    fell(kWolf);
    EXPECT_TRUE(answered(kWolfKing)) << "45 of its 300";
    now += peer::kWorldMonsterReturnMs;
    EXPECT_EQ(Described(game), (std::vector<std::string>{back(0) + "wolf 200"}));

    // Sparta, the first time: its own monsters, whole. Its boar dies; once Athens' corpse has had
    // its time, the boar is back, and nothing of Athens is told: Sparta's wolf of the same id stands.
    EXPECT_EQ(MonstersShown(Travel(game, player, peer::TravelScenario::kToSparta)),
              (std::set<std::string>{"10001 wolf 200", "20010 boar 120", "20011 wolf_king 300"}));
    fell(kBoar);
    now += peer::kWorldCorpseFadeMs - peer::kWorldMonsterReturnMs;
    EXPECT_EQ(Described(game), (std::vector<std::string>{back(1) + "boar 120"}));
    fell(kWolf);

    // Athens again: what stands there under the ids and with the HP it has now, no corpse. The
    // return of Sparta's wolf falls due meanwhile, untold here.
    EXPECT_EQ(MonstersShown(Travel(game, player, peer::TravelScenario::kToAthens)),
              (std::set<std::string>{"40001 wolf 200", "20010 boar 120", "20011 wolf_king 255"}));
    EXPECT_FALSE(answered(kWolf)) << "the corpse went with the trip";
    EXPECT_TRUE(answered(kFirstBack));
    now += peer::kWorldMonsterReturnMs;
    EXPECT_TRUE(Described(game).empty());

    // Sparta again: the wolf that came back meanwhile stands; the next one, killed just before a
    // trip there and back, is not back yet on the return and comes at its time.
    EXPECT_EQ(MonstersShown(Travel(game, player, peer::TravelScenario::kToSparta)),
              (std::set<std::string>{"40002 boar 120", "40003 wolf 200", "20011 wolf_king 300"}));
    fell(kFirstBack + 2);
    Travel(game, player, peer::TravelScenario::kToAthens);
    EXPECT_EQ(MonstersShown(Travel(game, player, peer::TravelScenario::kToSparta)),
              (std::set<std::string>{"40002 boar 120", "20011 wolf_king 300"}));
    now += peer::kWorldMonsterReturnMs;
    EXPECT_EQ(Described(game), (std::vector<std::string>{back(3) + "wolf 200"}));
    EXPECT_TRUE(answered(kFirstBack + 3));
    const std::string refused = "is not the player's at a monster of the scene; ignored";
    size_t refusals = 0;
    for (size_t at = Log().find(refused); at != std::string::npos; at = Log().find(refused, at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 1u) << "the one attack at the corpse\n" << Log();
}

TEST_F(WorldPresetTest, TheWolfRaisesTheLevelAndAnotherStandsInItsPlaceWhileTheCorpseLiesOn) {
    Connection game;
    const uint32_t player = EnterTheWorld(game);
    ASSERT_NE(player, 0u);
    const std::string p = std::to_string(player);
    // One hit back leaves 94 of 100 HP; a potion heals 50 of it, up to the most.
    EXPECT_EQ(Described(game, Attack(player, kWolf)), (std::vector<std::string>{"10021", "10021"}));
    EXPECT_EQ(Described(game, UseItem(0)),
              (std::vector<std::string>{"10044", "10155", "10081 " + p + " 100 100"}));
    // 45, a miss, 70, 45, a miss, then 70 more: 230 of the wolf's 200 HP. Its 120 experience pass
    // level 1's 100: level 2, whole, the next threshold 300.
    for (int i = 0; i < 4; ++i) Described(game, Attack(player, kWolf));
    EXPECT_EQ(
        Described(game, Attack(player, kWolf)),
        (std::vector<std::string>{"10021", "10022", "10026", "10024", "10025 " + p + " 2 300 120 100 100"}));
    EXPECT_EQ(sequence->Fight().LevelUps(), 1);
    // Dead until its time has passed: 24.999 s on, attacks still go unanswered.
    now += peer::kWorldMonsterReturnMs - 1;
    EXPECT_TRUE(Described(game, Attack(player, kWolf)).empty());
    now += 1;
    const std::string back = std::to_string(kFirstBack);
    EXPECT_EQ(Described(game), (std::vector<std::string>{"10017 " + back + " wolf 200"}))
        << "a new wolf, the corpse left lying";
    EXPECT_EQ(Described(game, Attack(player, kFirstBack)), (std::vector<std::string>{"10021", "10021"}));
    EXPECT_TRUE(Described(game, Attack(player, kWolf)).empty()) << "the corpse fights no more";
    EXPECT_EQ(sequence->Fight().Returns(), 1);
    // Its loot is still there to take; the corpse fades once its own time has passed.
    EXPECT_EQ(Described(game, Pickup(kWolf, 0)), (std::vector<std::string>{"10043"}));
    now += peer::kWorldCorpseFadeMs - peer::kWorldMonsterReturnMs - 1;
    EXPECT_TRUE(Described(game).empty());
    now += 1;
    EXPECT_EQ(Described(game), (std::vector<std::string>{"10018 10001"}));
}

// The wolf's corpse holds a sword and three potions. With every place of the bag taken (as the
// client reports it), a pick the bag cannot hold goes unanswered, no fault, and the drop stays
// for a later take: the sword wants an empty place, the potions room on their stack.
TEST_F(WorldPresetTest, ADropTheBagsCannotHoldStaysOnTheCorpse) {
    constexpr int32_t kPotionStack = 0, kLastPlace = 23;
    Connection game;
    const uint32_t player = EnterTheWorld(game);
    ASSERT_NE(player, 0u);
    for (int i = 0; i < 6; ++i) Described(game, Attack(player, kWolf));
    ASSERT_EQ(sequence->Fight().Deaths(), 1);
    for (int32_t slot = 8; slot <= kLastPlace; ++slot) game.Send(KitbagSync(0, slot, 5002, 1));
    game.Send(KitbagSync(0, kPotionStack, 4001, 97));
    EXPECT_TRUE(Described(game, Pickup(kWolf, 0)).empty()) << "the sword";
    EXPECT_TRUE(Described(game, Pickup(kWolf, 1)).empty()) << "three potions onto 97 of 99";
    game.Send(KitbagSync(0, kPotionStack, 4001, 96));
    EXPECT_EQ(Described(game, Pickup(kWolf, 1)), (std::vector<std::string>{"10043"}));
    EXPECT_TRUE(Described(game, Pickup(kWolf, 0)).empty()) << "the potions filled their stack";
    game.Send(KitbagSync(0, kLastPlace, -4, 0));
    EXPECT_EQ(Described(game, Pickup(kWolf, 0)), (std::vector<std::string>{"10043"}));
    EXPECT_TRUE(Described(game, Pickup(kWolf, 0)).empty());
    const peer::TradeScenario& loot = sequence->TradePlay();
    EXPECT_EQ(loot.Picks(), 2);
    EXPECT_EQ(loot.PicksRefused(), 3);
    const std::vector<std::string> faults = loot.Faults();
    ASSERT_EQ(faults.size(), 1u) << Log();
    EXPECT_NE(faults[0].find("drop 0 of monster 10001 was taken already"), std::string::npos) << faults[0];
    EXPECT_NE(Log().find("drop 1 of monster 10001 stays on the corpse"), std::string::npos) << Log();
}

TEST_F(WorldPresetTest, EveryMonsterShownIsFoughtWithItsOwnHpAndComesBackAsANewObject) {
    Connection game;
    const uint32_t player = EnterTheWorld(game);
    ASSERT_NE(player, 0u);
    std::map<uint32_t, std::string> shown;
    for (const Bytes& m : scene)
        if (Type(m) == peer::kObjectInfo && Get32(m, 12) == 18) shown[Get32(m, 8)] = Describe(m);
    EXPECT_EQ(shown[peer::kScenarioMonsterId], "10017 20010 boar 120");
    EXPECT_EQ(shown[peer::kScenarioSecondMonsterId], "10017 20011 wolf_king 300");
    EXPECT_EQ(Described(game, AcceptQuest(12)), (std::vector<std::string>{"10072"}));
    // Attacks until the death: the player's hits go round 45, a miss, 70.
    auto fell = [&](uint32_t monster) {
        int attacks = 0;
        std::vector<std::string> last;
        while (attacks < 20 && std::count(last.begin(), last.end(), "10022") == 0) {
            last = Described(game, Attack(player, monster));
            ++attacks;
        }
        EXPECT_EQ(std::count(last.begin(), last.end(), std::to_string(peer::kMsgNpcQuestKillOrCast)), 0)
            << monster << " is no wolf of the smith's quest";
        return attacks;
    };
    EXPECT_EQ(fell(peer::kScenarioMonsterId), 4) << "45, 0, 70, 45 of the boar's 120";
    EXPECT_EQ(fell(peer::kScenarioSecondMonsterId), 8)
        << "0, 70, 45, 0, 70, 45, 0, 70 of the wolf king's 300";
    EXPECT_TRUE(Described(game, Attack(player, peer::kScenarioMonsterId)).empty());
    now += peer::kWorldMonsterReturnMs;
    EXPECT_EQ(Described(game),
              (std::vector<std::string>{"10017 " + std::to_string(kFirstBack) + " boar 120",
                                        "10017 " + std::to_string(kFirstBack + 1) + " wolf_king 300"}));
    EXPECT_EQ(Described(game, Attack(player, kFirstBack + 1)), (std::vector<std::string>{"10021", "10021"}));
    EXPECT_EQ(sequence->Fight().Deaths(), 2);
    EXPECT_EQ(sequence->Fight().CurrentId(0, peer::kScenarioMonsterId), 0u) << "no such connection";
}

TEST_F(WorldPresetTest, TheSmithsQuestCountsOnlyOnceTakenAndItsRewardRaisesTheLevel) {
    Connection game;
    const uint32_t player = EnterTheWorld(game);
    ASSERT_NE(player, 0u);
    const std::string p = std::to_string(player);
    auto kill = [&](uint32_t wolf) {
        std::vector<std::string> last;
        for (int i = 0; i < 6; ++i) last = Described(game, Attack(player, wolf));
        return last;
    };
    auto count = [](const std::vector<std::string>& lines, const std::string& type) {
        return std::count(lines.begin(), lines.end(), type);
    };
    // A kill before the quest is taken counts nothing toward it; talking rewards nothing.
    EXPECT_EQ(count(kill(kWolf), std::to_string(peer::kMsgNpcQuestKillOrCast)), 0);
    EXPECT_EQ(count(Described(game, TalkNpc(kSmith)), std::to_string(peer::kMsgNpcRewardQuest)), 0);
    EXPECT_EQ(Described(game, AcceptQuest(12)), (std::vector<std::string>{"10072"}));
    now += peer::kWorldMonsterReturnMs;
    EXPECT_EQ(Described(game).size(), 1u) << "another wolf stands";
    const std::vector<std::string> second = kill(kFirstBack);
    EXPECT_EQ(count(second, std::to_string(peer::kMsgNpcQuestKillOrCast)), 2);
    EXPECT_EQ(count(second, std::to_string(peer::kMsgNpcCompleteQuest)), 1);
    // 240 of the kills and 150 of the quest pass level 2's 300.
    EXPECT_EQ(Described(game, HandIn(12, 1)),
              (std::vector<std::string>{"10076", "10025 " + p + " 3 600 390 100 100"}));
    EXPECT_EQ(sequence->NpcQuests().Rewards(), 1);
}

TEST_F(WorldPresetTest, TheTradersStallStaysOpenSellsEachGoodOnceAndClosesWhenSoldOut) {
    Connection game;
    const uint32_t player = EnterTheWorld(game);
    ASSERT_NE(player, 0u);
    const std::string p = std::to_string(player);
    // Whether he is announced with his stall open, once in each scene entry's messages.
    const auto trader = [](const std::vector<Bytes>& messages) {
        std::vector<std::string> lines;
        for (const Bytes& m : messages)
            if (Type(m) == peer::kObjectInfo && Get32(m, 8) == peer::kScenarioPlayerId)
                lines.push_back(Describe(m));
        return lines;
    };
    const std::string open = "10017 300 Trader 100 1 'Fine Wares'";
    EXPECT_EQ(trader(scene), std::vector<std::string>{open});
    EXPECT_EQ(
        Described(game, LookAtTheStall()),
        (std::vector<std::string>{"10055 300 0 4101 40", "10055 300 1 5001 60", "10055 300 2 1001 150"}));
    EXPECT_EQ(Described(game, BuyFromTheStall(player, 1)),
              (std::vector<std::string>{"10056 300 " + p + " 1"}));
    EXPECT_TRUE(Described(game, BuyFromTheStall(player, 1)).empty()) << "sold once";
    EXPECT_EQ(Described(game, LookAtTheStall()),
              (std::vector<std::string>{"10055 300 0 4101 40", "10055 300 2 1001 150"}));
    // A trip to the other town and back finds the stall as it was left.
    EXPECT_EQ(trader(Travel(game, player, peer::TravelScenario::kToSparta)), std::vector<std::string>{open});
    EXPECT_EQ(Described(game, BuyFromTheStall(player, 0)),
              (std::vector<std::string>{"10056 300 " + p + " 0"}));
    // The last good sold, he closes his stall; nothing is left to look at or buy.
    EXPECT_EQ(Described(game, BuyFromTheStall(player, 2)),
              (std::vector<std::string>{"10056 300 " + p + " 2", "10052 300 0"}));
    EXPECT_TRUE(Described(game, LookAtTheStall()).empty());
    EXPECT_TRUE(Described(game, BuyFromTheStall(player, 2)).empty());
    EXPECT_EQ(trader(Travel(game, player, peer::TravelScenario::kToAthens)),
              std::vector<std::string>{"10017 300 Trader 100 0 ''"});
    EXPECT_EQ(Log().find("bad request"), std::string::npos) << Log();
}

// A skill the magic table lacks reads controller type 0 (and intonation skill 0), each logged as a
// fault at every world entry.
TEST(WorldPresetDataTest, EverySkillTheWorldTeachesHasAControllerInTheSampleMagicTable) {
    const std::string file =
        (testsupport::ContentDir() / "Localization/zh_cn/Settings/Sys/magic.ini").string();
    sbase::CIni magic(file.c_str(), false);
    for (const peer::ActiveSkill& skill : peer::SkillScenario::ActiveSkills()) {
        const std::string section = std::to_string(skill.skillId);
        SCOPED_TRACE(section);
        ASSERT_TRUE(magic.HasSection(section.c_str()));
        const int ctrl = magic.GetInt(section.c_str(), "CtrlType");
        EXPECT_TRUE(ctrl >= 1 && ctrl <= 3) << ctrl;
        const int intonate = magic.GetInt(section.c_str(), "Intonate");
        EXPECT_TRUE(intonate == -1 || magic.HasSection(std::to_string(intonate).c_str())) << intonate;
    }
}

TEST(WorldPresetSettingsTest, TheWorldIsAPresetThatLaterOptionsAndTheFileBend) {
    testsupport::ScopedTempDir dir;
    dir.Write("world.ini", "[ACCOUNT]\nNAME=a\nPASSWORD=b\n[SCENARIO]\nWORLD=full\nDIAL=off\n");
    peer::PeerSettings fromFile;
    std::string error;
    ASSERT_TRUE(peer::ParsePeerArguments({"--login-port", "1", "--game-port", "2", "--settings", "world.ini"},
                                         &fromFile, &error))
        << error;
    EXPECT_EQ(fromFile.dial, peer::DialPlay::kOff) << "the file's other keys bend the preset";
    EXPECT_TRUE(fromFile.npcQuests);
    peer::PeerSettings fromLine;
    ASSERT_TRUE(peer::ParsePeerArguments({"--login-port", "1", "--game-port", "2", "--account", "a",
                                          "--password", "b", "--world", "full", "--fight", "300"},
                                         &fromLine, &error))
        << error;
    ASSERT_TRUE(fromLine.fight.has_value());
    EXPECT_EQ(fromLine.fight->monsterHp, 300);
    EXPECT_EQ(fromLine.fight->returnMs, 0u) << "a fight given after the world is that fight alone";
    EXPECT_FALSE(peer::ParsePeerArguments(
        {"--login-port", "1", "--game-port", "2", "--account", "a", "--password", "b", "--world", "empty"},
        &fromLine, &error));
    EXPECT_EQ(error, "bad value for --world: empty");
}

}  // namespace
