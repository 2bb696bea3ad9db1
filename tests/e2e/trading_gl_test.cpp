// Trading as a player meets it, against the peer's trading play: a click on the Trader and his
// menu's trade open the trade; potions dragged in from the bags and money typed are mirrored by
// him, the lock locks both offers (their picture) and the second click trades; with his stall
// open a click on him shows his wares and the bijou good is bought through the box; a corpse's
// drops are looted; G opens the guild window on the peer's members, and a click on a member asks
// after his team for the guild window, whose information page shows the guild the server told;
// F's relation window disbands the guild from its guild page; the bar's mall button opens the
// item mall and a discounted good is bought; automatic fighting drinks a potion once the HP
// falls below its threshold. The peer's records match the requests byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_module.h"
#include "data/item_base.h"
#include "data/text_table.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "e2e/screen_points.h"
#include "peer/combat_messages.h"
#include "peer/guild_scenario.h"
#include "peer/item_scenario.h"
#include "peer/mall_scenario.h"
#include "peer/object_messages.h"
#include "peer/skill_messages.h"
#include "peer/stall_trade_messages.h"
#include "peer/trade_scenario.h"
#include "platform/win/code_page.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/golden_image.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_message_box.h"
#include "ui/gui_tab_bar.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/mall.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/status/system_bar.h"
#include "windows/status/target_info.h"
#include "world/bag.h"
#include "world/game_object.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

using e2e::Bytes;
using e2e::CentreOf;
using e2e::OfTypes;
using e2e::PartOf;
using e2e::Point;
using e2e::Put;
using e2e::Put16;
using e2e::Put32;
using e2e::Request;

constexpr uint16_t kPickupDrops = 10043;
constexpr uint16_t kStallItem = 10055;
constexpr uint16_t kStallBuyItem = 10056;
constexpr uint16_t kTrade = 10087;
constexpr uint16_t kTradeMoney = 10088;
constexpr uint16_t kTradeAddItem = 10090;
constexpr uint16_t kTradeRemoveItem = 10091;
constexpr uint16_t kTeamInfo = 10105;
constexpr uint16_t kMallItemData = 10145;
constexpr uint16_t kMallSell = 10147;
// The bag slot of the potions the role entered with, and the money offered.
constexpr int32_t kPotionSlot = 0;
constexpr int32_t kOfferedMoney = 50;
// The bijou the player holds for the stall's bijou good (which costs 6), and that good's row.
constexpr int32_t kBijou = 10;
constexpr int32_t kBijouRow = 1;
// The bijou the player holds in the mall, and the place of its sword at 85 % on the first page.
constexpr int32_t kMallBijou = 100;
constexpr int32_t kDiscountedSword = 1;
// Long enough for an object to fade in completely (36 steps of 40 ms).
constexpr int kFadeInFrames = 120;
// The guild window's member list.
constexpr int32_t kMemberList = 390106;
constexpr uint16_t kConsortiaDismiss = 10122;
constexpr uint16_t kUseOrEquip = 10044;
// The item ids automatic fighting drinks as healing remedies.
constexpr int32_t kFirstHealingRemedy = 4000;
constexpr int32_t kHealingRemedies = 30;
// The relation window's guild page.
constexpr int32_t kGuildPage = 4;
// The guild page's buttons that open the guild window's boxes.
constexpr int32_t kRelationGuildInvite = 120323;
constexpr int32_t kRelationGuildProclaim = 120326;

std::wstring Msg(const char* key) {
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    return text != nullptr ? text : L"";
}

class TradingTest : public e2e::ClientFixture {
protected:
    std::vector<std::string> Lines(const std::vector<Bytes>& requests) const {
        std::vector<std::string> lines;
        for (const Bytes& request : requests) lines.push_back(GameLine(request));
        return lines;
    }
    // The player's own request: its id at 4.
    static Bytes Own(uint16_t type, uint16_t size) {
        Bytes m = Request(type, size);
        Put32(m, 4, static_cast<uint32_t>(MainPlayer->GetID()));
        return m;
    }
    static Bytes TradeOperation(int32_t operation, int32_t at16) {
        Bytes m = Own(kTrade, 148);
        Put32(m, 8, peer::kScenarioPlayerId);
        Put32(m, 12, static_cast<uint32_t>(operation));
        Put32(m, 16, static_cast<uint32_t>(at16));
        Put(m, 20, MainPlayer->GetName());
        Put(m, 84, peer::kScenarioPlayerName);
        return m;
    }

    // A click on the Trader and his menu's trade: the trade opens on both sides.
    void OpenTheTrade(CGameObject* trader) {
        ClickObject(trader);
        ASSERT_TRUE(WaitUntil("the Trader selected", [&] {
            return MainPlayer->GetTarget() == trader && Shown(ById(TargetInfo::kWindowId));
        }));
        Click(ById(TargetInfo::kPortrait));
        ASSERT_TRUE(Shown(Element("PopMenu")));
        Click(ById(TargetInfo::kMenuTrade));
        ASSERT_TRUE(WaitUntil("the trade open",
                              [&] { return TradePlay()->Opened() == 1 && TradeUI::Find()->IsShown(); }));
    }
};

TEST_F(TradingTest, EscEndsTheTradeAsItsCloseButtonDoes) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithTrading());
    CGameObject* trader = Object(peer::kScenarioPlayerId);
    ASSERT_NE(trader, nullptr);
    Frames(kFadeInFrames);
    ASSERT_NO_FATAL_FAILURE(OpenTheTrade(trader));
    Press(SDLK_ESCAPE);
    ASSERT_TRUE(WaitUntil("the trade ended", [&] { return !TradeUI::Find()->IsShown(); }));
    constexpr int32_t kCancel = 4;
    EXPECT_EQ(OfTypes(Records(), {kTrade}), Lines({TradeOperation(1, 1), TradeOperation(kCancel, 0)}));
    EXPECT_EQ(TradePlay()->Faults(), std::vector<std::string>{});
}

TEST_F(TradingTest, ThePlayerTradesBuysFromAStallLootsAndOpensTheGuildByInput) {
    ASSERT_NO_FATAL_FAILURE(ReachTheWorldWithTrading());
    ASSERT_NO_FATAL_FAILURE(PushMessage(PurseWithBijou(kBijou)));
    ASSERT_TRUE(WaitUntil("the bijou", [] { return MainPlayer->bijou == kBijou; }));
    CGameObject* trader = Object(peer::kScenarioPlayerId);
    ASSERT_NE(trader, nullptr);
    Frames(kFadeInFrames);

    // The trade: the potions dragged in from the bags and money typed, each mirrored by the
    // Trader; the lock locks both offers.
    ASSERT_NO_FATAL_FAILURE(OpenTheTrade(trader));
    TradeUI* trade = TradeUI::Find();
    Press(SDLK_b);
    ASSERT_TRUE(ItemBagsUI::Find()->IsShown());
    const Point potions = CentreOf(ById(ItemBagsUI::kFirstBagSlot + kPotionSlot));
    const Point slot = CentreOf(trade->GetOwnSlot(0));
    Drag(potions.x, potions.y, slot.x, slot.y);
    ASSERT_TRUE(WaitUntil("the Trader's mirrored offer", [&] {
        const CPlayer* partner = MainPlayer->trade.Partner();
        return TradePlay()->Offers() == 1 && partner != nullptr && partner->trade.items[0] != nullptr;
    }));
    Press(SDLK_b);
    Click(trade->GetMoneyEntry());
    Type(std::to_string(kOfferedMoney));
    Press(SDLK_RETURN);
    // The amount is offered once, on Enter, not at each digit typed.
    ASSERT_TRUE(WaitUntil("the Trader's mirrored money", [&] {
        return TradePlay()->Offers() == 2 && ById(TradeUI::kPartnerMoney)->text == L"50";
    }));
    Click(ById(TradeUI::kLockButton));
    ASSERT_TRUE(WaitUntil("both offers locked",
                          [&] { return Shown(trade->GetOwnLock()) && Shown(trade->GetPartnerLock()); }));
    Frames(5);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/trading_both_locked.png",
                                           PartOf(Capture(), {ById(TradeUI::kWindow)}), 8));
    // The second click on the locked offers trades.
    Click(ById(TradeUI::kLockButton));
    ASSERT_TRUE(
        WaitUntil("the trade done", [&] { return TradePlay()->Completed() == 1 && !trade->IsShown(); }));

    Bytes addItem = Own(kTradeAddItem, 84);
    Put32(addItem, 8, 0);
    Put32(addItem, 12, 0);
    Put32(addItem, 16, kPotionSlot);
    Put(addItem, 20, MainPlayer->GetName());
    Bytes money = Own(kTradeMoney, 80);
    Put32(money, 8, static_cast<uint32_t>(kOfferedMoney));
    Put(money, 16, MainPlayer->GetName());
    EXPECT_EQ(OfTypes(Records(), {kTrade, kTradeAddItem, kTradeMoney, kTradeRemoveItem}),
              Lines({TradeOperation(1, 1), addItem, money, TradeOperation(2, 0), TradeOperation(2, 0)}));
    EXPECT_EQ(TradePlay()->Faults(), std::vector<std::string>{});

    // His stall opens; a click on him shows its wares, and the bijou good is bought through the
    // box.
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::StallState(peer::kScenarioPlayerId, 1, "Fine Wares")));
    ASSERT_TRUE(WaitUntil("his stall open", [&] { return static_cast<CPlayer*>(trader)->stall.open == 1; }));
    ClickObject(trader);
    StallBuyUI* stall = StallBuyUI::Find();
    ASSERT_TRUE(WaitUntil("his wares", [&] {
        return stall->IsShown() && static_cast<CPlayer*>(trader)->stall.slots[kBijouRow].item != nullptr;
    }));
    auto* wares = dynamic_cast<UI::GUIListBox*>(ById(StallBuyUI::kList));
    ASSERT_NE(wares, nullptr);
    Click(wares->GetItem(kBijouRow));
    ASSERT_EQ(wares->GetActive(), kBijouRow);
    Click(ById(StallBuyUI::kBuyButton));
    MessageBoxUI* box = MessageBoxUI::Find();
    ASSERT_TRUE(box->IsShown());
    Click(box->GetBox()->GetOKButton());
    ASSERT_TRUE(WaitUntil("the bijou good bought", [] { return MainPlayer->bijou == kBijou - 6; }));
    Bytes look = Own(kStallItem, 104);
    Put32(look, 4, peer::kScenarioPlayerId);
    Put(look, 8, peer::kScenarioPlayerName);
    Bytes buy = Request(kStallBuyItem, 96);
    Put32(buy, 4, peer::kScenarioPlayerId);
    Put32(buy, 8, static_cast<uint32_t>(MainPlayer->GetID()));
    Put(buy, 12, peer::kScenarioPlayerName);
    Put(buy, 44, MainPlayer->GetName());
    Put32(buy, 80, 3002);
    Put32(buy, 84, 1);
    Put32(buy, 92, kBijouRow);
    EXPECT_EQ(OfTypes(Records(), {kStallItem, kStallBuyItem}), Lines({look, buy}));
    Click(ById(StallBuyUI::kCloseButton));
    ASSERT_FALSE(stall->IsShown());

    // A wolf falls with its drops; a click on the corpse opens the loot, and all is picked.
    CGameObject* wolf = Object(peer::kScenarioMonsterId);
    ASSERT_NE(wolf, nullptr);
    peer::DeathReport death;
    death.dead = static_cast<int32_t>(peer::kScenarioMonsterId);
    death.killer = MainPlayer->GetID();
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::Dead(death)));
    peer::DropItem sword;
    sword.itemId = peer::ItemScenario::kSword;
    peer::DropItem more;
    more.itemId = 4001;
    more.count = 3;
    ASSERT_NO_FATAL_FAILURE(PushMessage(peer::Drops(peer::kScenarioMonsterId, {sword, more})));
    auto* corpse = static_cast<CMonster*>(wolf);
    ASSERT_TRUE(WaitUntil("the corpse with its drops",
                          [&] { return wolf->state == STATE_DEAD && corpse->drops[1].base != nullptr; }));
    Frames(30);
    ClickObject(wolf);

    PickupDropsUI* loot = PickupDropsUI::Find();
    ASSERT_TRUE(WaitUntil("the loot window", [&] { return loot->IsShown() && loot->ShowsDropsOf(wolf); }));
    Click(ById(PickupDropsUI::kPickAllButton));
    ASSERT_TRUE(WaitUntil("the drops picked", [&] { return TradePlay()->Picks() == 2; }));
    std::vector<Bytes> picks;
    for (int32_t i : {0, 1}) {
        Bytes pick = Request(kPickupDrops, 16);
        Put32(pick, 4, peer::kScenarioMonsterId);
        Put32(pick, 12, static_cast<uint32_t>(i));
        picks.push_back(pick);
    }
    EXPECT_EQ(OfTypes(Records(), {kPickupDrops}), Lines(picks));

    // G opens the guild window on the peer's members; a click on the Trader's row asks after
    // his team for the guild window, and the answer lets the player invite him.
    Press(SDLK_g);
    CConsortiaUI* guild = CConsortiaUI::Find();
    ASSERT_TRUE(guild->IsShown());
    const std::vector<peer::GuildMember> members = peer::GuildScenario::Members({});
    ASSERT_EQ(guild->GetMemberRows().size(), members.size());
    // The member list (the layout's other pages have lists of that name too).
    auto* rows = dynamic_cast<UI::GUIListBox*>(ById(kMemberList));
    ASSERT_NE(rows, nullptr);
    int32_t traderRow = -1;
    for (size_t i = 0; i < guild->GetMemberRows().size(); ++i)
        if (guild->GetMemberRows()[i] == peer::kScenarioPlayerName) traderRow = static_cast<int32_t>(i);
    ASSERT_GE(traderRow, 0);
    Click(rows->GetItem(traderRow));
    ASSERT_TRUE(WaitUntil("the guild window's team answer",
                          [&] { return Guild()->TeamQueries() == 1 && guild->GetTeamButtonState() == 1; }));
    Bytes query = Request(kTeamInfo, 72);
    query[4] = 2;
    Put(query, 5, peer::kScenarioPlayerName);
    EXPECT_EQ(OfTypes(Records(), {kTeamInfo}), Lines({query}));
    EXPECT_EQ(StatusPlay()->Faults(), std::vector<std::string>{});
    EXPECT_EQ(TradePlay()->Faults(), std::vector<std::string>{});
    EXPECT_TRUE(boxes.boxes.empty());

    // The guild's information as its base information told it, the label over the player's
    // head kept; the building page lists the guild's two altars.
    const std::wstring chairman = Msg("G6");
    EXPECT_EQ(platform::AnsiToWideText(MainPlayer->GetTitleText()), L"\u3010Smiths-" + chairman + L"\u3011");
    EXPECT_EQ(guild->GetGuildName(), peer::GuildScenario::kGuildName);
    EXPECT_EQ(Element("ConNowNameText")->text, L"Smiths");
    EXPECT_EQ(Element("ConLV")->text, Msg("ConsortiaLevel") + L" 2");
    EXPECT_EQ(Element("ConMaxNum")->text, Msg("MemberMax200") + L" 5/50");
    EXPECT_EQ(Element("Fund")->text, Msg("ConsortiaFunds") + L" 12000/100000");
    EXPECT_EQ(Element("Bijou")->text, Msg("ConsortiaBijou") + L": 80/1000");
    UI::IGUIElement* buildingPage = Element("Building");
    ASSERT_NE(buildingPage, nullptr);
    auto* buildings = dynamic_cast<UI::GUIListBox*>(buildingPage->GetChildByName("ListBox", true));
    ASSERT_NE(buildings, nullptr);
    EXPECT_EQ(buildings->GetItemCount(), 2);
    EXPECT_EQ(MainPlayer->altars.at(1), 30);

    Press(SDLK_g);
    ASSERT_FALSE(guild->IsShown());

    // F opens the relation window; its guild page lists the members, and the chairman disbands
    // the guild there through the box: the server's dissolution ends the guild.
    Press(SDLK_f);
    CRelationUI* relations = CRelationUI::Find();
    ASSERT_TRUE(relations->IsShown());
    auto* tabs = dynamic_cast<UI::GUITabBar*>(ById(CRelationUI::kTabBar));
    ASSERT_NE(tabs, nullptr);
    Click(tabs->GetTabButton(kGuildPage));
    ASSERT_EQ(tabs->GetActiveTab(), kGuildPage);
    EXPECT_EQ(relations->GetGuildRows().size(), members.size());
    // Recruiting opens the guild window's invitation box: a name typed and OK invites him; the
    // proclamation button opens its box, which Cancel closes unsent.
    Click(ById(kRelationGuildInvite));
    UI::IGUIElement* inviteBox = Element("IniviteMsgBox");
    ASSERT_TRUE(Shown(inviteBox));
    Click(inviteBox->GetChildByName("InputEdt", false));
    Type("Stranger");
    Click(inviteBox->GetChildByName("SureBtn", false));
    ASSERT_TRUE(WaitUntil("the invitation", [&] { return Guild()->Invitations() == 1; }));
    EXPECT_FALSE(Shown(inviteBox));
    Click(ById(kRelationGuildProclaim));
    UI::IGUIElement* proclaimBox = Element("ProclaimMsgBox");
    ASSERT_TRUE(Shown(proclaimBox));
    Click(proclaimBox->GetChildByName("CancelBtn", false));
    EXPECT_FALSE(Shown(proclaimBox));
    ASSERT_TRUE(ById(CRelationUI::kGuildDisband)->IsEnable());
    Click(ById(CRelationUI::kGuildDisband));
    MessageBoxUI* disband = MessageBoxUI::Find();
    ASSERT_TRUE(disband->IsShown());
    EXPECT_EQ(disband->code, MSGBOX_GUILD_DISBAND);
    Click(disband->GetBox()->GetOKButton());
    ASSERT_TRUE(WaitUntil("the guild dissolved",
                          [&] { return Guild()->Dismissals() == 1 && MainPlayer->consortia == nullptr; }));
    Bytes dismiss = Request(kConsortiaDismiss, 36);
    Put(dismiss, 4, MainPlayer->GetName());
    EXPECT_EQ(OfTypes(Records(), {kConsortiaDismiss}), Lines({dismiss}));
    EXPECT_TRUE(relations->GetGuildRows().empty());
    EXPECT_EQ(Guild()->Faults(), std::vector<std::string>{});
    Press(SDLK_f);
    ASSERT_FALSE(relations->IsShown());

    // The bar's mall button asks for the catalogue; the window opens with its last page, and the
    // sword discounted to 85 % is chosen by a click and bought: 85 bijou charged, as shown.
    ASSERT_NO_FATAL_FAILURE(PushMessage(PurseWithBijou(kMallBijou)));
    ASSERT_TRUE(WaitUntil("the mall's bijou", [] { return MainPlayer->bijou == kMallBijou; }));
    const int swords = CountInBags(peer::ItemScenario::kSword);
    Click(ById(SystemBar::kMallButton));
    CMall* mall = CMall::Find();
    ASSERT_TRUE(WaitUntil("the catalogue", [&] { return mall->IsShown() && Mall()->Catalogues() == 1; }));
    Click(ById(CMall::kFirstCell + kDiscountedSword));
    ASSERT_EQ(mall->GetSelectedIndex(), kDiscountedSword);
    Frames(5);
    EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/trading_mall_page.png",
                                           PartOf(Capture(), {ById(CMall::kWindow)}), 8));
    Click(ById(CMall::kBuyButton));
    ASSERT_TRUE(WaitUntil("the sword bought", [&] {
        return Mall()->Purchases() == 1 && CountInBags(peer::ItemScenario::kSword) == swords + 1;
    }));
    EXPECT_EQ(MainPlayer->bijou, kMallBijou - 85);
    Bytes sell = Request(kMallSell, 20);
    Put32(sell, 4, 0);
    Put32(sell, 8, kDiscountedSword);
    Put32(sell, 12, 1);
    Put32(sell, 16, peer::ItemScenario::kSword);
    EXPECT_EQ(OfTypes(Records(), {kMallItemData, kMallSell}), Lines({Request(kMallItemData, 8), sell}));
    EXPECT_EQ(Mall()->Faults(), std::vector<std::string>{});

    // Automatic fighting with the HP box ticked (below 50 %): a blow leaves a fifth of the HP,
    // and one healing remedy of the first bag slot holding one is drunk; the HP unchanged, no
    // second.
    int32_t remedyBag = -1, remedySlot = -1;
    for (int32_t bag = 0; bag < 4 && remedyBag < 0; ++bag)
        for (int32_t slot = 0; slot < Bag::kSlots && remedyBag < 0; ++slot)
            if (const ItemRecord* item = MainPlayer->GetBagItem(bag, slot);
                item != nullptr && item->base != nullptr && item->base->id >= kFirstHealingRemedy &&
                item->base->id < kFirstHealingRemedy + kHealingRemedies) {
                remedyBag = bag;
                remedySlot = slot;
            }
    ASSERT_GE(remedyBag, 0);
    const int32_t remediesBefore = MainPlayer->GetBagItem(remedyBag, remedySlot)->count;
    Click(Element("AutoFightBtn"));
    ASSERT_TRUE(Shown(Element("AutoFightWindow")));
    Click(Element("checkboxhp"));
    Click(Element("StartBtn"));
    ASSERT_NO_FATAL_FAILURE(PushMessage(
        peer::Resune(static_cast<uint32_t>(MainPlayer->GetID()), MainPlayer->maxHp / 5, MainPlayer->mp)));
    ASSERT_TRUE(WaitUntil("a potion drunk", [&] {
        const ItemRecord* item = MainPlayer->GetBagItem(remedyBag, remedySlot);
        return item != nullptr && item->count == remediesBefore - 1;
    }));
    Frames(25);
    Click(Element("StartBtn"));
    Bytes drink = Request(kUseOrEquip, 80);
    Put16(drink, 8, static_cast<int16_t>(remedyBag));
    Put16(drink, 10, static_cast<int16_t>(remedySlot));
    EXPECT_EQ(OfTypes(Records(), {kUseOrEquip}), Lines({drink}));
    EXPECT_EQ(MainPlayer->GetBagItem(remedyBag, remedySlot)->count, remediesBefore - 1);
}

}  // namespace
