/*
 * Checks how messages announcing and removing players, monsters and NPCs change the scene. Receive
 * passes built bytes to HandleLoginMessage, and the tests then look at the registry's lists and
 * pools and at the windows that refer to scene objects: both maps, the target window and the stall
 * window. Objects that leave are pooled and reused, so many tests check that nothing from an
 * earlier use, such as a marker, target, trade or stall, stays behind. The game module must be
 * current and the main player, id 1, on the announced map, which the fixture arranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "effects/spell_instance.h"
#include "handlers/object_info_case.h"
#include "login/login_handler.h"
#include "peer/object_messages.h"
#include "peer/team_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_text.h"
#include "ui/recording_font.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/status/min_map.h"
#include "windows/status/target_info.h"
#include "windows/status/world_map_set_ui.h"
#include "world/animation_state.h"
#include "world/creature_fixture.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/player.h"

// The scene's objects as the game server announces them and takes them away: the messages
// come from the peer's builders and go through the login stage as the pump hands them over.
namespace {

using Bytes = std::vector<uint8_t>;

class ObjectCasesTest : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // Loading the tables prints to stdout. The text is captured and dropped so it does not mix
        // with the test output.
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        TextTable::Instance()->Load();
        testing::internal::GetCapturedStdout();
        g_nCurModuleID = MODULE_MAIN;
        // Announcements must name this map to be accepted. Faction 1 makes the Trader, who has
        // faction 2, a player of the other camp.
        main->mapId = 0;
        main->faction = 1;
        // The windows the cases reach, as the game screen's entry makes them.
        CMinMap::GetInstance();
        CWorldMapSetUI::GetInstance();
        TargetInfo::GetInstance();
        StallBuyUI::GetInstance();
    }
    void TearDown() override {
        // The windows go before the base fixture tears down the scene, since the target and stall
        // windows can refer to its objects.
        CMinMap::DestroyInstance();
        CWorldMapSetUI::DestroyInstance();
        TargetInfo::DestroyInstance();
        StallBuyUI::DestroyInstance();
        g_nCurModuleID = MODULE_NULL;
        delete TextTable::Instance();
        ItemManager::Release();
        CreatureTest::TearDown();
    }

    SceneRegistry& registry() { return module().registry; }

    // Hands the message to the login stage; what the trace said meanwhile.
    static std::string Receive(const Bytes& bytes) {
        // The packet's size is the vector's size, so a shortened vector gives the handler a
        // message that really ends early.
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        testing::internal::CaptureStdout();
        // The handler answers 1 for refused announcements too, so a test must look at the trace or
        // the registry to tell the outcome.
        EXPECT_EQ(HandleLoginMessage(&packet), 1);
        return testing::internal::GetCapturedStdout();
    }

    // The base player of these tests, returned by value so each test can change its own copy. The
    // index into worn is the equipment position (0 head, 3 body), and an entry holds item id,
    // level and append level.
    static peer::ScenePlayer Trader() {
        peer::ScenePlayer p;
        p.roleId = 41;
        p.id = 300;
        p.x = 6.0f;
        p.z = -2.0f;
        p.facing = 1.25f;
        p.name = "Trader";
        p.stallOpen = true;
        p.stallName = "Fine Wares";
        p.guildName = "Lions";
        p.guildTitleFlag = 1;
        p.titleShown = 0;
        p.duty = 1;
        p.titleId = 7;
        p.maxHp = 400;
        p.hp = 350;
        p.sex = 1;
        p.faction = 2;
        p.appearance = 3;
        p.playerClass = 2;
        p.hair = 4;
        p.face = 5;
        p.level = 12;
        p.worn[3] = peer::WornItem{2190, 2, 1};
        p.worn[0] = peer::WornItem{2500, 1, 1};
        return p;
    }
    // Kind 18 announces a monster and 17 an NPC. The name selects the definition, so a name
    // without one creates no object.
    static peer::SceneObject Creature(uint32_t id, uint32_t kind, const char* name, float x = 3.0f,
                                      float z = 4.0f) {
        peer::SceneObject o;
        o.id = id;
        o.kind = kind;
        o.x = x;
        o.z = z;
        o.facing = 2.5f;
        o.name = name;
        o.maxHp = 80;
        o.hp = 60;
        o.faction = 2;
        o.level = 9;
        return o;
    }
    static int32_t WornId(CPlayer* player, int32_t position) {
        // An empty position and a record without a base item both count as 0, so callers need no
        // null check.
        const ItemRecord* item = player->GetEquipment(position);
        return item != nullptr && item->base != nullptr ? item->base->id : 0;
    }
    // The ids of the objects listed, in order.
    std::vector<int32_t> ListedIds() {
        // The main player is listed first with id 1, which is why the expected lists begin with 1
        // even when nothing was announced.
        std::vector<int32_t> ids;
        for (CGameObject* object : registry().Objects()) ids.push_back(object->GetID());
        return ids;
    }
};

TEST_F(ObjectCasesTest, APlayerComesWithItsValuesStallGuildTitleAndEquipment) {
    // The counter is global and keeps running from test to test, so only its growth is compared.
    const int32_t received = g_nRecvObjectCount;
    Receive(peer::PlayerInfo(Trader()));
    CPlayer* trader = registry().FindPlayerById(300);
    ASSERT_NE(trader, nullptr);
    EXPECT_STREQ(trader->name, "Trader");
    EXPECT_EQ(trader->GetPosition().x, 6.0f);
    EXPECT_EQ(trader->GetPosition().z, -2.0f);
    EXPECT_EQ(trader->heading, 1.25f);
    const std::vector<int32_t> values = {trader->roleId,
                                         trader->hp,
                                         trader->maxHp,
                                         trader->sex,
                                         trader->faction,
                                         trader->appearance,
                                         trader->playerClass,
                                         trader->hair,
                                         trader->face,
                                         trader->level,
                                         trader->duty,
                                         trader->titleList.currentId,
                                         trader->titleList.shown,
                                         trader->guildTitleFlag};
    EXPECT_EQ(values, (std::vector<int32_t>{41, 350, 400, 1, 2, 3, 2, 4, 5, 12, 1, 7, 0, 1}));
    EXPECT_EQ(trader->stall.open, 1);
    EXPECT_EQ(trader->stall.name, L"Fine Wares");
    EXPECT_EQ(trader->stall.narrowName, "Fine Wares");
    // The title is held in the narrow code page, so it is widened before the comparison. The word
    // after the dash comes from the text table under G1.
    EXPECT_EQ(platform::AnsiToWideText(trader->guildTitle),
              std::wstring(L"\u3010Lions-") + TextTable::Instance()->GetMessage("G1") + L"\u3011");
    EXPECT_EQ(WornId(trader, EQUIP_BODY), 2190);
    EXPECT_EQ(WornId(trader, EQUIP_HEAD), 2500);
    EXPECT_EQ(trader->GetEquipment(EQUIP_BODY)->level, 2);
    EXPECT_NE(trader->GetModel().entity, nullptr) << "the avatar is built";
    EXPECT_EQ(g_nRecvObjectCount, received + 1);
    EXPECT_EQ(trader->state, STATE_STAND);

    // Marked on both maps by its camp; a player announced dead dies at once, unmarked.
    peer::ScenePlayer friendly = Trader();
    // Three players are now announced: 300 in the other camp, 302 in the main player's camp and
    // 301 dead in the other camp.
    friendly.id = 302;
    friendly.faction = 1;
    peer::ScenePlayer fallen = Trader();
    fallen.id = 301;
    fallen.hp = 0;
    Receive(peer::PlayerInfo(friendly));
    Receive(peer::PlayerInfo(fallen));
    ASSERT_NE(registry().FindPlayerById(301), nullptr);
    EXPECT_EQ(registry().FindPlayerById(301)->state, STATE_DEAD);
    // A count of 1 for the other camp shows that the dead player 301 has no marker: with one, it
    // would be 2.
    for (MapMarkers* map : {static_cast<MapMarkers*>(CMinMap::GetInstance()),
                            static_cast<MapMarkers*>(CWorldMapSetUI::GetInstance())}) {
        EXPECT_NE(map->FindMarker(MapMarkers::kOtherCampPlayer, 300), nullptr);
        EXPECT_NE(map->FindMarker(MapMarkers::kSameCampPlayer, 302), nullptr);
        EXPECT_EQ(map->MarkerCount(MapMarkers::kOtherCampPlayer), 1u);
        EXPECT_EQ(map->MarkerCount(MapMarkers::kSameCampPlayer), 1u);
    }
}

// A player who shows the appearance item's look (the flag at 258) is dressed in its parts; one who
// hides it, or wears none, is not.
TEST_F(ObjectCasesTest, AnAnnouncedPlayerShowsItsAppearanceItemsLookWhenFlagged) {
    struct Case {
        const char* what;
        uint8_t flag;
        bool wearsStylish;
        bool dressed;
    };
    const Case cases[] = {
        {"shown", 1, true, true},
        {"hidden", 0, true, false},
        {"flagged without the item", 1, false, false},
    };
    // Each case announces id 300 again over the last one, so "hidden" also shows that the look put
    // on by "shown" is taken off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        peer::ScenePlayer p = Trader();
        // Without the Trader's usual body and head items, the skin and the circlet can only come
        // from the appearance item at position 12.
        p.worn[3].reset();
        p.worn[0].reset();
        if (c.wearsStylish) p.worn[12] = peer::WornItem{8001, 1, 1};
        p.aspectShown = c.flag;
        Receive(peer::PlayerInfo(p));
        CPlayer* trader = registry().FindPlayerById(300);
        ASSERT_NE(trader, nullptr);
        // Compares the body area of the player's skin with the texture file of the item's look.
        // The skin and the extra submesh must change together.
        const bool warlordBody = Texels(trader->GetModel().skin, rects_->rects[0]) ==
                                 FileTexels("./Characters/Male/Male_body_2190.rvo");
        EXPECT_EQ(warlordBody, c.dressed);
        EXPECT_EQ(trader->GetModel().entity->get_mesh()->get_submesh(25) != nullptr, c.dressed)
            << "the circlet";
    }
}
TEST_F(ObjectCasesTest, AnOpenStallShowsItsSignAndTitleAboveTheGuildTitleAndName) {
    RecordingFont enemySell;
    UI::GUIText sellText(-1, nullptr, UI::GUIRect{});
    // Puts a recording font under the template name used for the other camp's stall text, so the
    // drawn lines can be read back.
    for (TemplateFontText& entry : g_TemplateFonts)
        if (std::strcmp(entry.templateName, "T_enemysellfont") == 0)
            entry = {entry.templateName, &sellText, &enemySell};
    Receive(peer::PlayerInfo(Trader()));
    CPlayer* trader = registry().FindPlayerById(300);
    ASSERT_NE(trader, nullptr);
    trader->Render();
    v3d::OctreeSceneNode* sign = trader->GetStallSignNode();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->is_visible(), 1);
    v3d::Vector3 at;
    sign->get_position(at);
    EXPECT_EQ(at.x, 6.0f);
    EXPECT_EQ(at.z, -2.0f);
    // The lines stack upwards 15 pixels apart: guild title at y, name at y - 15, stall title at y
    // - 30.
    const int y = static_cast<int>(trader->screenPosition[1]);
    ASSERT_EQ(enemySell.drawn.size(), 2u);
    EXPECT_EQ(enemySell.drawn[0].rect.top, y) << "the guild title first";
    ASSERT_EQ(enemyFont->drawn.size(), 1u);
    EXPECT_EQ(enemyFont->drawn[0].text, L"Trader");
    EXPECT_EQ(enemyFont->drawn[0].rect.top, y - 15);
    EXPECT_EQ(enemySell.drawn[1].text, L"Fine Wares");
    EXPECT_EQ(enemySell.drawn[1].rect.top, y - 30);
    // Half the text's measured width is taken off the left side, and a shift of 30 means a width
    // of 60.
    EXPECT_EQ(enemySell.drawn[1].rect.left, static_cast<int>(trader->screenPosition[0]) - 30)
        << "centred by its measured width";

    peer::ScenePlayer plain = Trader();
    plain.stallOpen = false;
    plain.guildTitleFlag = 0;
    Receive(peer::PlayerInfo(plain));
    // The fonts add to their lists at every draw, so both are emptied before the second render.
    enemySell.drawn.clear();
    enemyFont->drawn.clear();
    trader->Render();
    EXPECT_EQ(sign->is_visible(), 0);
    EXPECT_TRUE(enemySell.drawn.empty());
    ASSERT_EQ(enemyFont->drawn.size(), 1u);
    // With no guild title below it, the name moves down from y - 15 to y.
    EXPECT_EQ(enemyFont->drawn[0].rect.top, y);
    // The font and text are locals, so the global table must let go of them before the test ends.
    for (TemplateFontText& entry : g_TemplateFonts)
        if (std::strcmp(entry.templateName, "T_enemysellfont") == 0)
            entry = {entry.templateName, nullptr, nullptr};
}

TEST_F(ObjectCasesTest, TheSameIdAgainReplacesTheListedObject) {
    Receive(peer::PlayerInfo(Trader()));
    CPlayer* first = registry().FindPlayerById(300);
    ASSERT_NE(first, nullptr);
    // Planted by hand, since the announcement does not fill the viewed items. It must be gone once
    // the stall is announced closed.
    first->stall.viewedItems[4].base = ItemManager::Instance()->FindItemBase(2190);
    peer::ScenePlayer closed = Trader();
    closed.stallOpen = false;
    closed.stallName.clear();
    closed.guildName.clear();
    // Every position is empty now, so the body item from the first announcement must be taken off
    // and not merely left unmentioned.
    closed.worn = {};
    closed.x = 9.0f;
    Receive(peer::PlayerInfo(closed));
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 300}));
    CPlayer* again = registry().FindPlayerById(300);
    EXPECT_EQ(again, first) << "the released player is taken again from the pool";
    EXPECT_EQ(again->GetPosition().x, 9.0f);
    EXPECT_EQ(again->stall.open, 0);
    EXPECT_EQ(again->stall.viewedItems[4].base, nullptr) << "a closed stall is cleared";
    EXPECT_EQ(again->guildTitle[0], '\0');
    EXPECT_EQ(WornId(again, EQUIP_BODY), 0);

    Receive(peer::ObjectInfo(Creature(20001, 18, "wolf")));
    CGameObject* wolf = registry().FindMonsterById(20001);
    // The id is the same but the name differs, so the one monster object must take on the new
    // definition.
    Receive(peer::ObjectInfo(Creature(20001, 18, "wolf_king")));
    EXPECT_EQ(registry().Monsters(), std::vector<CGameObject*>{wolf}) << "the pooled monster comes back";
    EXPECT_EQ(static_cast<CMonster*>(wolf)->definitionName, "wolf_king");

    // An id listed under another kind goes as well.
    Receive(peer::ObjectInfo(Creature(20001, 17, "npc_smith")));
    EXPECT_EQ(registry().FindMonsterById(20001), nullptr);
    EXPECT_NE(registry().FindNPCById(20001), nullptr);
    // The wolf goes to the monster pool although the object replacing it is an NPC: each kind has
    // its own pool.
    EXPECT_EQ(registry().MonsterPool(), std::vector<CGameObject*>{wolf});
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 300, 20001}));
}

// The Trader announced again while he trades with the main player and is its target (his stall
// closed): he is updated in place, and the trade and the target stay with him. What the
// announcement does not carry starts afresh: the walk he was on, his states, his damage numbers
// and his spells end, and he stands where he was announced.
TEST_F(ObjectCasesTest, APlayerAnnouncedAgainKeepsHisTradeAndTargetAndStartsAfresh) {
    Receive(peer::PlayerInfo(Trader()));
    CPlayer* trader = registry().FindPlayerById(300);
    ASSERT_NE(trader, nullptr);
    // The trade is linked from both sides, and each side needs its owner set. Both links must
    // survive the second announcement.
    MainPlayer->trade.owner = MainPlayer;
    trader->trade.owner = trader;
    MainPlayer->trade.SetPartner(trader);
    trader->trade.SetPartner(MainPlayer);
    MainPlayer->trade.state = trader->trade.state = Trade::kStateLocked;
    trader->trade.money = 40;
    MainPlayer->SetTarget(trader);
    // From here on the player gets leftovers of every sort: a walk segment, a queued step, a
    // destination, states, a damage number and spells. Each is checked to be gone below.
    trader->walkSegments.push_back(WalkSegment{.startX = 6.0f, .startZ = -2.0f, .offsetX = 0.5f});
    trader->QueueMoveStep(7.0f, -2.0f, 0.0f, STATE_RUN);
    trader->destination = v3d::Vector3(20.0f, 0.0f, -2.0f);
    trader->remainingDistance = 14.0f;
    SetState(trader, STATE_RUN);
    trader->status.stateIds = {3, 9};
    trader->ShowDamageNumber(trader->AddDamageNumber(50));
    // One local spell stands behind both pointers, so the announcement has to drop them without
    // the test needing a real cast.
    SpellInstance cast;
    trader->castSpell = trader->statusSpell = &cast;

    peer::ScenePlayer closed = Trader();
    closed.stallOpen = false;
    closed.worn = {};
    closed.x = 9.0f;
    Receive(peer::PlayerInfo(closed));
    EXPECT_EQ(registry().FindPlayerById(300), trader);
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 300}));
    EXPECT_EQ(trader->GetPosition().x, 9.0f);
    EXPECT_EQ(WornId(trader, EQUIP_BODY), 0) << "what he wears is told afresh";
    EXPECT_EQ(MainPlayer->trade.Partner(), trader);
    EXPECT_EQ(MainPlayer->trade.state, Trade::kStateLocked);
    EXPECT_EQ(trader->trade.money, 40) << "his offer stands";
    EXPECT_EQ(MainPlayer->GetTarget(), trader);

    EXPECT_EQ(trader->state, STATE_STAND);
    EXPECT_EQ(trader->destination.x, 0.0f) << "no destination";
    EXPECT_EQ(trader->remainingDistance, 0.0f);
    // A segment or queued step left in the lists would move him away from x = 9 within these
    // steps.
    for (int step = 0; step < 3; ++step) trader->UpdateStepLists();
    EXPECT_EQ(trader->GetPosition().x, 9.0f) << "he walks on from nowhere";
    EXPECT_TRUE(trader->status.stateIds.empty());
    // Compares every slot, so a damage number left in any of them fails the test.
    EXPECT_EQ(std::vector<int32_t>(std::begin(trader->damageTicks), std::end(trader->damageTicks)),
              std::vector<int32_t>(CGameObject::kDamageSlots, 0));
    EXPECT_EQ(trader->castSpell, nullptr);
    EXPECT_EQ(trader->statusSpell, nullptr);
    // Both sides are unlinked and the target is cleared, so the fixture does not take the scene
    // down with the two players still tied together.
    MainPlayer->trade.SetPartner(nullptr);
    trader->trade.SetPartner(nullptr);
    MainPlayer->ClearTarget();
}

TEST_F(ObjectCasesTest, AnnouncementsThatShowNothing) {
    struct Case {
        const char* what;
        Bytes message;
        int32_t module;
        const char* trace;
    };
    // Map index 1 while the main player is on map 0, so the object belongs to another map.
    peer::SceneObject otherMap = Creature(20001, 18, "wolf");
    otherMap.mapIndex = 1;
    peer::ScenePlayer self = Trader();
    self.id = 1;
    // NaN fails every ordered comparison, so a check that only asks whether x is too small or too
    // large would let it through.
    peer::ScenePlayer lost = Trader();
    lost.x = NAN;
    peer::ScenePlayer spinning = Trader();
    spinning.facing = INFINITY;
    const char* const offWorld = "with a position or facing that is not a number or off the world";
    // Each case must leave its trace and add no object. The coordinates -1e6 and 512.5 are finite
    // and fail only on the range check.
    const Case cases[] = {
        {"another map", peer::ObjectInfo(otherMap), MODULE_MAIN, "error to _MSG_OBJECTINFO MAPID is wrong"},
        {"outside the game", peer::ObjectInfo(Creature(20001, 18, "wolf")), MODULE_LOADING,
         "error to _MSG_OBJECTINFO MAPID is wrong"},
        {"kind 15", peer::ObjectInfo(Creature(20001, 15, "wolf")), MODULE_MAIN, "error to _MSG_OBJECTINFO"},
        {"kind 20", peer::ObjectInfo(Creature(20001, 20, "wolf")), MODULE_MAIN, "error to _MSG_OBJECTINFO"},
        {"kind 19", peer::ObjectInfo(Creature(20001, 19, "wolf")), MODULE_MAIN, "MSG_OBJECTINFO ID=20001"},
        {"the main player", peer::PlayerInfo(self), MODULE_MAIN, "the main player's own id 1"},
        {"an unknown monster", peer::ObjectInfo(Creature(20001, 18, "Monster01")), MODULE_MAIN,
         "Name=Monster01"},
        {"an unknown NPC", peer::ObjectInfo(Creature(5001, 17, "NPC01")), MODULE_MAIN, "Name=NPC01"},
        {"a player's x that is no number", peer::PlayerInfo(lost), MODULE_MAIN, offWorld},
        {"a player facing no number", peer::PlayerInfo(spinning), MODULE_MAIN, offWorld},
        {"a monster's z far off the world", peer::ObjectInfo(Creature(20001, 18, "wolf", 3.0f, -1e6f)),
         MODULE_MAIN, offWorld},
        {"an NPC's x just past the bound", peer::ObjectInfo(Creature(5001, 17, "npc_smith", 512.5f)),
         MODULE_MAIN, offWorld},
    };
    for (const Case& c : cases) {
        // The module is part of the case: the wolf refused under MODULE_LOADING is on the right
        // map and fails only because the game is not running.
        g_nCurModuleID = c.module;
        const std::string trace = Receive(c.message);
        EXPECT_NE(trace.find(c.trace), std::string::npos) << c.what << ": " << trace;
        EXPECT_EQ(ListedIds(), std::vector<int32_t>{1}) << c.what;
    }
    // The announcement with id 1 would otherwise have built a model for the main player.
    EXPECT_EQ(main->GetModel().entity, nullptr) << "the main player was not touched";
}

TEST_F(ObjectCasesTest, EquipmentStopsAtTheMessageEndAndBadLevelsAreOnlyLogged) {
    peer::ScenePlayer p = Trader();
    // Entries follow one another in the message by ascending position, so positions 0, 3 and 6
    // become entries 0, 1 and 2.
    p.worn = {};
    p.worn[0] = peer::WornItem{2500, 9, 1};  // level 9 cannot be
    p.worn[3] = peer::WornItem{2190, 1, 0};  // nor append level 0
    p.worn[6] = peer::WornItem{2190, 1, 1};
    // The third entry is cut off: the mask still names it.
    const std::string trace = Receive(peer::CutTo(peer::PlayerInfo(p), 348 + 2 * 32 + 31));
    // The message was cut to 348 + 2 * 32 + 31 = 443 bytes: two whole entries and a third lacking
    // its last byte. Reading that third entry would run past the end.
    EXPECT_NE(trace.find("names more entries"), std::string::npos) << trace;
    CPlayer* player = registry().FindPlayerById(300);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(WornId(player, EQUIP_HEAD), 2500) << "worn all the same";
    EXPECT_EQ(WornId(player, EQUIP_BODY), 2190);
    const std::string logged = LoggedText();
    // The logged index counts entries in the message, not positions: the body item is worn at
    // position 3 but logged as Index:1.
    EXPECT_NE(logged.find("BaseLV AppendLV Error Index:0  Id:2500-9,1"), std::string::npos) << logged;
    EXPECT_NE(logged.find("BaseLV AppendLV Error Index:1  Id:2190-1,0"), std::string::npos) << logged;
    EXPECT_NE(logged.find("usSize:443/628"), std::string::npos) << logged;
    EXPECT_TRUE(boxes.boxes.empty()) << "no box stops the game";
}

TEST_F(ObjectCasesTest, MonstersAreMarkedByTheirCamp) {
    // The main player has faction 1. Faction 2 gets the plain monster marker, while 0 and 3 both
    // count as the other camp.
    const struct {
        uint8_t faction;
        MapMarkers::Kind kind;
    } cases[] = {{1, MapMarkers::kSameCampMonster},
                 {2, MapMarkers::kMonster},
                 {0, MapMarkers::kOtherCampMonster},
                 {3, MapMarkers::kOtherCampMonster}};
    uint32_t id = 20001;
    for (const auto& c : cases) {
        peer::SceneObject wolf = Creature(id, 18, "wolf");
        wolf.faction = c.faction;
        Receive(peer::ObjectInfo(wolf));
        for (MapMarkers* map : {static_cast<MapMarkers*>(CMinMap::GetInstance()),
                                static_cast<MapMarkers*>(CWorldMapSetUI::GetInstance())})
            EXPECT_NE(map->FindMarker(c.kind, static_cast<int32_t>(id)), nullptr) << int{c.faction};
        // A new id each time keeps the earlier wolves in the scene, so the final count of 2 covers
        // factions 0 and 3 together.
        ++id;
    }
    EXPECT_EQ(CMinMap::GetInstance()->MarkerCount(MapMarkers::kOtherCampMonster), 2u);
}

TEST_F(ObjectCasesTest, MonstersAndNpcsTakeTheirValues) {
    Receive(peer::ObjectInfo(Creature(20001, 18, "wolf_king", 3.0f, 4.0f)));
    auto* monster = static_cast<CMonster*>(registry().FindMonsterById(20001));
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ((std::vector<int32_t>{monster->hp, monster->maxHp, monster->level, monster->faction}),
              (std::vector<int32_t>{60, 80, 9, 2}));
    EXPECT_EQ(monster->definitionName, "wolf_king");
    EXPECT_EQ(monster->heading, 2.5f);
    EXPECT_EQ(monster->GetPosition().z, 4.0f);

    peer::SceneObject smith = Creature(5001, 17, "npc_smith", -4.0f, -3.0f);
    smith.faction = 1;
    // An NPC does not take its health from the message: 0 of 80 is announced and 100 of 100 is
    // expected, so a zero here does not make it dead.
    smith.hp = 0;
    Receive(peer::ObjectInfo(smith));
    auto* npc = static_cast<CNPC*>(registry().FindNPCById(5001));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ((std::vector<int32_t>{npc->hp, npc->maxHp, npc->faction}), (std::vector<int32_t>{100, 100, 1}));
    EXPECT_EQ(npc->heading, 2.5f);
    // Each mark node is placed over the NPC at the fixed height even while hidden, so a mark needs
    // only to be made visible later.
    for (int mark = 0; mark < CNPC::kMarks; ++mark) {
        v3d::Vector3 at;
        npc->GetMarkNode(mark)->get_position(at);
        EXPECT_EQ(at.x, -4.0f);
        EXPECT_EQ(at.y, CNPC::kMarkHeight);
        EXPECT_EQ(at.z, -3.0f);
        EXPECT_EQ(npc->GetMarkNode(mark)->is_visible(), 0) << "the player's quest list is empty";
    }
    EXPECT_EQ(CMinMap::GetInstance()->NpcName(5001), npc->GetName());
    EXPECT_EQ(CWorldMapSetUI::GetInstance()->NpcName(5001), npc->GetName());

    // The smith offers its quest; announced again, it starts over without the offer.
    QuestRecord* quest = QuestManager::Instance()->GetQuest(12);
    // The offer is set up by hand on both sides, the quest's flag and the NPC's list, because
    // RefreshQuestMarks decides from them which mark to show.
    quest->offered = 1;
    npc->offeredQuests[0] = 12;
    npc->RefreshQuestMarks();
    EXPECT_EQ(npc->GetMarkNode(1)->is_visible(), 1);
    Receive(peer::ObjectInfo(smith));
    EXPECT_EQ(registry().FindNPCById(5001), npc);
    // -1 stands for an empty slot here, as 0 would look like an id.
    EXPECT_EQ(npc->offeredQuests[0], -1);
    EXPECT_EQ(npc->GetMarkNode(1)->is_visible(), 0);
    // The record belongs to the shared quest manager, so the flag set above must not stay for
    // later tests.
    quest->Reset();
}

TEST_F(ObjectCasesTest, LeaversArePooledAndForgotten) {
    for (uint32_t id : {20001u, 20002u, 20003u, 20004u}) Receive(peer::ObjectInfo(Creature(id, 18, "wolf")));
    Receive(peer::ObjectInfo(Creature(5001, 17, "npc_smith")));
    CGameObject* wolf = registry().FindMonsterById(20001);
    // One wolf is held in three places: the main player's target, the hovered object and the
    // target window. Its leaving must clear all three.
    main->SetTarget(wolf);
    registry().hovered = wolf;
    TargetInfo::GetInstance()->SetTarget(wolf);
    Receive(peer::PlayerInfo(Trader()));
    CPlayer* seller = registry().FindPlayerById(300);
    StallBuyUI::GetInstance()->SetSeller(seller);
    StallBuyUI::GetInstance()->Show(true);

    // Outside the game nothing leaves.
    g_nCurModuleID = MODULE_LOADING;
    // Both leave messages are tried, the single one and the list, and all four wolves must still
    // be there.
    Receive(peer::Leave(20001));
    Receive(peer::ColonyLeave({20002}));
    EXPECT_EQ(registry().Monsters().size(), 4u);
    g_nCurModuleID = MODULE_MAIN;

    EXPECT_NE(Receive(peer::Leave(20001)).find("MSG_LEAVE  ID=20001"), std::string::npos);
    EXPECT_EQ(registry().FindMonsterById(20001), nullptr);
    EXPECT_EQ(main->GetTarget(), nullptr);
    EXPECT_EQ(registry().hovered, nullptr);
    EXPECT_EQ(TargetInfo::GetInstance()->GetTarget(), nullptr);
    EXPECT_TRUE(StallBuyUI::GetInstance()->IsShown()) << "another's stall stays open";
    EXPECT_EQ(registry().MonsterPool(), std::vector<CGameObject*>{wolf});
    Receive(peer::Leave(20001));
    EXPECT_EQ(registry().MonsterPool().size(), 1u) << "an id no longer listed changes nothing";

    // Six ids claimed, four in the message: those four leave, nothing past the end is read.
    TargetInfo::GetInstance()->SetTarget(registry().FindNPCById(5001));
    // The list mixes two monsters, an NPC and a player, so each id must be looked up in whichever
    // kind it belongs to.
    const std::string trace = Receive(peer::ColonyLeave({20002, 5001, 300, 20003}, 6));
    EXPECT_NE(trace.find("MSG_COLONY_LEAVE ID=5001"), std::string::npos) << trace;
    EXPECT_NE(trace.find("6 ids claimed, 4"), std::string::npos) << trace;
    // Wolf 20001 left earlier and the four listed ids leave now, so only the main player and 20004
    // remain.
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 20004}));
    EXPECT_EQ(TargetInfo::GetInstance()->GetTarget(), nullptr);
    EXPECT_EQ(StallBuyUI::GetInstance()->GetSeller(), nullptr) << "the seller left";
    EXPECT_FALSE(StallBuyUI::GetInstance()->IsShown());
    EXPECT_EQ(registry().NpcPool().size(), 1u);

    // An empty list must pass without effect, and so must one naming the main player's own id.
    Receive(peer::ColonyLeave({}, 0));
    Receive(peer::ColonyLeave({1}));
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, 20004})) << "the main player never leaves";
}

TEST_F(ObjectCasesTest, APooledPlayerHandedToTheNextAnnouncedIsNoLongerTheWindowsPlayer) {
    struct Case {
        const char* what;
        std::function<void()> pool;  // ends the seller's use before the next announcement
        int32_t nextId;
        bool reused;  // the next player is the seller's object, taken from the pool
    };
    // The two ways differ in what happens to the seller's object: it stays in the pool for reuse,
    // or it is deleted.
    const Case cases[] = {
        {"a map change", [this] { module().ClearScene(); }, 301, true},
        // The seller's object is deleted: a window still holding it would read freed memory.
        {"a map change and the pools emptied",
         [this] {
             module().ClearScene();
             registry().EmptyPools();
         },
         301, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Receive(peer::PlayerInfo(Trader()));
        CPlayer* seller = registry().FindPlayerById(300);
        ASSERT_NE(seller, nullptr);
        StallBuyUI::GetInstance()->SetSeller(seller);
        StallBuyUI::GetInstance()->Show(true);
        TargetInfo::GetInstance()->SetTarget(seller);

        // From here the seller pointer may be dangling, so it must not be dereferenced.
        c.pool();
        peer::ScenePlayer next = Trader();
        next.id = static_cast<uint32_t>(c.nextId);
        next.name = "Newcomer";
        Receive(peer::PlayerInfo(next));
        CPlayer* newcomer = registry().FindPlayerById(c.nextId);
        ASSERT_NE(newcomer, nullptr);
        // Checked only for the pooled case. After a deletion a new object may happen to get the
        // same address, so comparing pointers would prove nothing.
        if (c.reused) {
            EXPECT_EQ(newcomer, seller);
        }
        EXPECT_EQ(StallBuyUI::GetInstance()->GetSeller(), nullptr);
        // In the pooled case the newcomer has the seller's old address, so a window that had kept
        // its pointer would take him for the seller.
        EXPECT_FALSE(StallBuyUI::GetInstance()->IsSeller(newcomer));
        EXPECT_FALSE(StallBuyUI::GetInstance()->IsShown());
        EXPECT_EQ(TargetInfo::GetInstance()->GetTarget(), nullptr);

        // The newcomer leaving is none of the windows' business.
        Receive(peer::Leave(static_cast<uint32_t>(c.nextId)));
        EXPECT_EQ(registry().FindPlayerById(c.nextId), nullptr);
        // Empties the scene so the next case starts without objects from this one.
        module().ClearScene();
    }
}

TEST_F(ObjectCasesTest, ThePeersObjectsScenarioLeavesAPlayerTwoMonstersAndAnNpc) {
    // The three names must exist among the loaded definitions, as an unknown name would create no
    // object.
    const peer::ObjectsScenario scenario{"wolf", "wolf_king", "npc_smith"};
    for (const Bytes& message : peer::ObjectsAnnouncements(scenario, 0, 0.0f, 0.0f, 1)) Receive(message);
    // The player, announced again as his stall closes, keeps his place in the list.
    EXPECT_EQ(ListedIds(), (std::vector<int32_t>{1, peer::kScenarioPlayerId, peer::kScenarioMonsterId,
                                                 peer::kScenarioSecondMonsterId, peer::kScenarioNpcId}));
    CPlayer* trader = registry().FindPlayerById(peer::kScenarioPlayerId);
    EXPECT_EQ(trader->stall.open, 0);
    EXPECT_EQ(WornId(trader, EQUIP_BODY), 2190);
    EXPECT_EQ(registry().MonsterPool().size(), 3u);
    // An empty player pool shows that the player's second announcement updated him in place
    // instead of leaving a released object behind.
    EXPECT_EQ(registry().PlayerPool().size(), 0u);
}

// A marker goes with its object's use, however the use ends, and an id announced again gets a
// fresh marker instead of the old one where the object was last seen.
TEST_F(ObjectCasesTest, MarkersGoWithTheirObjectsAndAReusedIdStartsAfresh) {
    auto maps = [] {
        return std::vector<MapMarkers*>{CMinMap::GetInstance(), CWorldMapSetUI::GetInstance()};
    };
    // Monster markers are switched on first, as the test needs one that is really shown before its
    // object leaves.
    for (MapMarkers* map : maps()) map->SetOption(MapMarkers::kMonster, true);
    Receive(peer::ObjectInfo(Creature(20001, 18, "wolf", 0.0f, 10.0f)));
    Receive(peer::ObjectInfo(Creature(20002, 18, "wolf")));
    Receive(peer::ObjectInfo(Creature(5001, 17, "npc_smith")));
    Receive(peer::PlayerInfo(Trader()));
    // Places the marker of the wolf at (0, 10). Its shown state must not pass to the next wolf
    // with the same id.
    for (MapMarkers* map : maps()) map->MoveMonsterMarker(registry().FindMonsterById(20001));
    ASSERT_TRUE(CMinMap::GetInstance()->FindMarker(MapMarkers::kMonster, 20001)->shown);

    // Four ways for an object's use to end: a single leave, a leave in a list, a monster's death
    // and a player's death. The deaths are called directly, without a message.
    Receive(peer::Leave(20001));
    Receive(peer::ColonyLeave({5001}));
    static_cast<CMonster*>(registry().FindMonsterById(20002))->Die();
    registry().FindPlayerById(300)->Die();
    for (MapMarkers* map : maps()) {
        EXPECT_EQ(map->FindMarker(MapMarkers::kMonster, 20001), nullptr) << "the leaver's";
        EXPECT_EQ(map->FindMarker(MapMarkers::kMonster, 20002), nullptr) << "the dead monster's";
        EXPECT_EQ(map->FindMarker(MapMarkers::kNpc, 5001), nullptr) << "the pooled NPC's";
        EXPECT_EQ(map->NpcName(5001), "");
        EXPECT_EQ(map->FindMarker(MapMarkers::kOtherCampPlayer, 300), nullptr) << "the dead player's";
    }

    // The same id at a distant place, so a marker kept from before would be in the wrong spot and
    // already shown.
    Receive(peer::ObjectInfo(Creature(20001, 18, "wolf", 50.0f, 50.0f)));
    for (MapMarkers* map : maps()) {
        const MapMarkers::Marker* fresh = map->FindMarker(MapMarkers::kMonster, 20001);
        ASSERT_NE(fresh, nullptr);
        EXPECT_FALSE(fresh->shown) << "hidden until the next marker step places it";
    }

    // The dead player announced again, then in the main player's camp, then dead: his one marker
    // is of the camp last told, and none once he is told dead.
    const struct {
        const char* what;
        uint8_t faction;
        int32_t hp;
        // kKinds is neither of the two player kinds compared below, so the dead case expects no
        // marker at all.
        MapMarkers::Kind kind;
    } told[] = {
        {"alive again", 2, 350, MapMarkers::kOtherCampPlayer},
        {"in the main player's camp", 1, 350, MapMarkers::kSameCampPlayer},
        {"dead", 1, 0, MapMarkers::kKinds},
    };
    // The announcements build on one another, so a change of camp must remove the marker of the
    // old camp as well as add the new one.
    for (const auto& t : told) {
        SCOPED_TRACE(t.what);
        peer::ScenePlayer again = Trader();
        again.faction = t.faction;
        again.hp = t.hp;
        Receive(peer::PlayerInfo(again));
        for (MapMarkers* map : maps())
            for (MapMarkers::Kind kind : {MapMarkers::kSameCampPlayer, MapMarkers::kOtherCampPlayer})
                EXPECT_EQ(map->FindMarker(kind, 300) != nullptr, kind == t.kind) << kind;
    }

    // A map change empties the scene and the maps with it.
    module().ClearScene();
    for (MapMarkers* map : maps()) EXPECT_EQ(map->MarkerCount(MapMarkers::kMonster), 0u);
}

// The peer's map marker objects: one of every kind about the player, the other camp's monster
// away and back, and a team with a member here and one on the next map.
TEST_F(ObjectCasesTest, ThePeersMapMarkerObjectsMarkEveryKind) {
    peer::ObjectsScenario scenario{"wolf", "wolf_king", "npc_smith"};
    // Adds the extra marker objects to the scenario. The team message comes last in the list, and
    // the next lines rely on that.
    scenario.mapMarkers = true;
    std::vector<Bytes> messages = peer::ObjectsAnnouncements(scenario, 0, 0.0f, 0.0f, 1);
    const Bytes team = messages.back();
    // The team message is taken out because it goes straight to the main player's RefreshTeam
    // below and not through Receive.
    messages.pop_back();
    ASSERT_EQ(team.size(), 484u);
    // Bytes 2 and 3 hold the message id with the low byte first, which confirms that the last
    // message really is the team's.
    EXPECT_EQ(team[2] | team[3] << 8, peer::kMsgTeamReflash);
    for (const Bytes& message : messages) Receive(message);

    const struct {
        int32_t id;
        MapMarkers::Kind kind;
    } marked[] = {{5011, MapMarkers::kNpc},
                  {310, MapMarkers::kSameCampPlayer},
                  {311, MapMarkers::kOtherCampPlayer},
                  {20030, MapMarkers::kMonster},
                  {20031, MapMarkers::kSameCampMonster},
                  {20032, MapMarkers::kOtherCampMonster}};
    CMinMap* mini = CMinMap::GetInstance();
    for (const auto& m : marked) EXPECT_NE(mini->FindMarker(m.kind, m.id), nullptr) << m.id;
    // The other camp's monster is announced again after going away, and this is where it must
    // stand at the end.
    EXPECT_EQ(registry().FindMonsterById(20030)->GetPosition().z, 10.0f);

    // The packet is built only now, with the objects already in the scene, so member 310 can be
    // found when the team is refreshed.
    NetPacket refresh(team.data(), static_cast<uint16_t>(team.size()));
    main->RefreshTeam(refresh);
    EXPECT_EQ(mini->GetTeamMembers(), (std::vector<int32_t>{310, 312}));
    ASSERT_NE(mini->FindTeamMarker(310), nullptr);
    EXPECT_TRUE(mini->FindTeamMarker(310)->shown);
    // A member who is not on this map keeps a marker and a name but is not drawn, while 310 is
    // here and shown.
    EXPECT_FALSE(mini->FindTeamMarker(312)->shown) << "on the next map";
    EXPECT_EQ(mini->TeamMarkerName(312), "Faraway");
}

}  // namespace
