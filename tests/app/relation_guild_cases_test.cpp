/*
 * Builds social messages with the peer's builders, runs them through the login handler and checks
 * what the client then holds. A message goes in through Offer; the tests then read the hero's
 * relations, guild and altars, the windows, the message box, the notice feed and the pending
 * requests. SetUp makes the windows before it registers the hero and hands him to the relation
 * window. State carries over from one offer to the next within a test, so the expected lists and
 * notices depend on message order. Many guild tests begin with Found, which gives the hero a guild
 * for later messages to act on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/main_module.h"
#include "app/module_switch.h"
#include "handlers/pump_cases_fixture.h"
#include "login/login_handler.h"
#include "peer/social_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "state/scene_registry.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/message_box_ui.h"
#include "windows/services/pending_request.h"
#include "windows/social/consortia_ui.h"
#include "windows/social/relation_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/status/target_info.h"
#include "windows/window_lives.h"
#include "world/consortia.h"
#include "world/player.h"

// The server's friend, enemy and guild messages as the peer builds them, offered to the login
// stage as the pump offers them, against the main player (7, "Hero") in the scene.
namespace {

using Bytes = std::vector<uint8_t>;
using worldtest::Life;
using worldtest::WindowLife;

// The hero's founding messages carry the same id as his scene entry, and it comes back as the
// founder's memberId.
constexpr int32_t kHeroId = 7;

// SetUp and TearDown both walk this one table, so a window made is also dropped. Tests use the
// results of Find() without a null check, so a window they reach that way has to be listed here.
const WindowLife kWindows[] = {
    worldtest::NoticeFeedLife(), Life<CRelationUI>(),  Life<CConsortiaUI>(),
    Life<TargetInfo>(),          Life<MessageBoxUI>(),
};

// Keeps the records' stored order, so comparing the result checks sorting and duplicates as well
// as who is in the list.
std::vector<std::string> Names(const std::vector<RelationRecord>& records) {
    std::vector<std::string> names;
    for (const RelationRecord& record : records) names.emplace_back(record.name);
    return names;
}

// Guild titles and request questions are held as narrow text while Message gives wide text; this
// brings the two together for comparison.
std::wstring Wide(const std::string& text) { return platform::AnsiToWideText(text); }

class RelationGuildCasesTest : public worldtest::PumpCasesTest {
protected:
    // A fatal assertion in the base SetUp leaves only that function, hence the explicit check
    // before going on. The windows have to exist before relations() is used to hand over the hero.
    void SetUp() override {
        PumpCasesTest::SetUp();
        if (HasFatalFailure()) return;
        worldtest::MakeWindows(kWindows);
        hero = module().registry.AddPlayer(kHeroId, "Hero", 0.0f, 0.0f, 1);
        MainPlayer = hero;
        relations()->SetPlayer(hero);
    }
    // Requests are cleared while module() can still be asked for them, and the windows go before
    // the base fixture is torn down.
    void TearDown() override {
        ClearPendingRequests(*module().pendingRequests);
        worldtest::DropWindows(kWindows);
        PumpCasesTest::TearDown();
    }

    // Offers the message to the login stage; what the trace said.
    static std::string Offer(const Bytes& bytes) {
        // The packet length is 16 bits wide, so a message must stay within 65535 bytes or the cast
        // would shorten it.
        NetPacket packet(bytes.data(), static_cast<uint16_t>(bytes.size()));
        // Googletest allows one stdout capture at a time, so this must be paired with
        // GetCapturedStdout before the next Offer. The check in between is an EXPECT, which lets
        // the function run on to end the capture.
        testing::internal::CaptureStdout();
        // The result is 1 for refused and malformed messages too, so a test recognises a refusal
        // by unchanged state, not by this value.
        EXPECT_EQ(HandleLoginMessage(&packet), 1);
        return testing::internal::GetCapturedStdout();
    }
    static CRelationUI* relations() { return CRelationUI::Find(); }
    static CConsortiaUI* guildWindow() { return CConsortiaUI::Find(); }

    // The hero founds "Oaks" through the server's answer.
    void Found() {
        // The trailing 0 is the result that founds the guild; the refusal test passes other values
        // in its place.
        Offer(peer::ConsortiaCreateResponse({kHeroId, "Hero", 12, 3}, "Oaks", "Welcome", 0));
        ASSERT_NE(hero->consortia, nullptr);
    }
    // With newList true the message clears the members already held, the founder included; with
    // false it adds to them.
    void ListMembers(const std::vector<peer::GuildMember>& members, bool newList = true) {
        Offer(peer::ConsortiaMemberList(members, newList));
    }

    CPlayer* hero = nullptr;
};

// Online entries come first, then keys descending. The online keys 5, 9, 7, 9 become 9, 9, 7, 5
// and the offline 2, 8 become 8, 2. Nine and Nine2 share key 9 and keep their message order, so
// the sort has to be stable.
TEST_F(RelationGuildCasesTest, AListShowsOnlinePlayersFirstEachByKeyHighestFirst) {
    Offer(peer::RelationAll(peer::kFriendList, {{"Five", 1, {}, 5},
                                                {"Off2", 0, {}, 2},
                                                {"Nine", 1, {}, 9},
                                                {"Off8", 0, {}, 8},
                                                {"Seven", 1, {}, 7},
                                                {"Nine2", 1, {}, 9}}));
    EXPECT_EQ(Names(hero->relations.friends),
              (std::vector<std::string>{"Nine", "Nine2", "Seven", "Five", "Off8", "Off2"}));
    // A list's arrival disables the selection buttons of that list alone; the enemy buttons stay
    // enabled until the enemy list comes in below.
    EXPECT_FALSE(relations()->AreFriendSelectionButtonsEnabled());
    EXPECT_TRUE(relations()->AreEnemySelectionButtonsEnabled());

    // A new list replaces the old; the enemy list is apart from it.
    Offer(peer::RelationAll(peer::kFriendList, {{"Ann", 1, {1, 2, 3}, 4}}));
    Offer(peer::RelationAll(peer::kEnemyList, {{"Foe", 0, {}, 1}}));
    ASSERT_EQ(hero->relations.friends.size(), 1u);
    EXPECT_EQ(hero->relations.friends[0].shownValues[2], 3);
    EXPECT_EQ(Names(hero->relations.enemies), (std::vector<std::string>{"Foe"}));
    EXPECT_FALSE(relations()->AreEnemySelectionButtonsEnabled());

    // Kind 2 is neither the friend nor the enemy list, so both must stay as they were.
    Offer(peer::RelationAll(2, {{"Odd", 1, {}, 1}}));
    EXPECT_EQ(Names(hero->relations.friends), (std::vector<std::string>{"Ann"}));
    EXPECT_EQ(Names(hero->relations.enemies), (std::vector<std::string>{"Foe"}));
}

// Results 255 and 0 put the player's name before the text, 2 gives the text alone, and 1 posts
// nothing.
TEST_F(RelationGuildCasesTest, AFriendRequestsAnswerBecomesItsNotice) {
    struct Case {
        uint8_t result;
        std::vector<std::wstring> notices;
    };
    const Case cases[] = {
        {255, {L"Ann" + Message("NotThePeople")}},
        {0, {L"Ann" + Message("IsYourFriend")}},
        {2, {Message("FriendItemFull")}},
        {1, {}},
    };
    for (const Case& c : cases) {
        // A fresh feed for each case keeps the previous case's notice out of the comparison.
        worldtest::DropNoticeFeed();
        worldtest::MakeNoticeFeed();
        Offer(peer::RelationRequestAnswer("Ann", c.result));
        // The braces turn the byte into an int, since a uint8_t would be printed as a character.
        EXPECT_EQ(NoticeTexts(), c.notices) << "result " << int{c.result};
    }
}

// The refusal goes first: once Bob's acceptance has opened the prompt, a check that it is hidden
// would say nothing about Ann's answer.
TEST_F(RelationGuildCasesTest, AnotherPlayersAnswerPromptsOrIsARefusal) {
    Offer(peer::RelationResponse("Ann", 0));
    EXPECT_FALSE(relations()->IsPromptShown());
    EXPECT_EQ(NoticeTexts(), (std::vector<std::wstring>{L"Ann" + Message("RefuseRequest")}));

    Offer(peer::RelationResponse("Bob", 1));
    EXPECT_TRUE(relations()->IsPromptShown());
    EXPECT_EQ(relations()->GetPromptText(), L"Bob");
}

// The three shown values, the key and the online flag all differ, so two bytes read in each
// other's place would be noticed.
TEST_F(RelationGuildCasesTest, ARelationAddedGoesToItsListWithItsBytesInPlace) {
    Offer(peer::RelationAdded({"Ann", 1, {11, 22, 33}, 44}, peer::kFriendList));
    ASSERT_EQ(hero->relations.friends.size(), 1u);
    // This refers into the vector, so it is good only until a message changes the friend list.
    const RelationRecord& ann = hero->relations.friends[0];
    EXPECT_STREQ(ann.name, "Ann");
    EXPECT_EQ(ann.shownValues[0], 11);
    EXPECT_EQ(ann.shownValues[1], 22);
    EXPECT_EQ(ann.shownValues[2], 33);
    EXPECT_EQ(ann.sortKey, 44);
    EXPECT_EQ(ann.online, 1);
    EXPECT_EQ(NoticeTexts(), (std::vector<std::wstring>{Message("Had") + L"Ann" + Message("YourFriend")}));

    Offer(peer::RelationAdded({"Foe", 0, {}, 1}, peer::kEnemyList));
    // Kind 5 belongs to neither list: the entry is dropped, and the single notice counted below is
    // still Ann's.
    Offer(peer::RelationAdded({"Odd", 0, {}, 1}, 5));
    EXPECT_EQ(Names(hero->relations.enemies), (std::vector<std::string>{"Foe"}));
    EXPECT_EQ(hero->relations.friends.size(), 1u);
    EXPECT_EQ(NoticeTexts().size(), 1u) << "an enemy comes without a notice";
}

TEST_F(RelationGuildCasesTest, AFoundedGuildHoldsItsFounderAsFirstMember) {
    // The founding message gives the id, name, level 12 and online value 3 but no duty; the
    // founder's entry takes that from the player, so it is set first.
    hero->duty = ConsortiaMember::kChairman;
    Found();

    const Consortia& oaks = *hero->consortia;
    EXPECT_STREQ(oaks.name, "Oaks");
    EXPECT_STREQ(oaks.proclamation, "Welcome");
    ASSERT_EQ(oaks.MemberCount(), 1);
    const ConsortiaMember& founder = oaks.GetMemberList()[0];
    EXPECT_EQ(founder.memberId, kHeroId);
    EXPECT_EQ(founder.duty, ConsortiaMember::kChairman);
    EXPECT_EQ(founder.Name(), "Hero");
    EXPECT_EQ(founder.level, 12u);
    EXPECT_EQ(founder.online, 3);
    EXPECT_TRUE(guildWindow()->HasGuild());
    EXPECT_EQ(guildWindow()->GetGuildName(), "Oaks");
    EXPECT_EQ(guildWindow()->GetMemberRows(), (std::vector<std::string>{"Hero"}));
    EXPECT_EQ(NoticeTexts(), (std::vector<std::wstring>{Message("Createsucceed")}));
    EXPECT_TRUE(TargetInfo::Find()->IsGuildInviteButtonEnabled());
    EXPECT_EQ(relations()->GetGuildButtonsDuty(), ConsortiaMember::kChairman);
    // Success speaks through the feed alone; this box code belongs to the refusals.
    EXPECT_NE(MessageBoxUI::Find()->code, MSGBOX_GUILD_NOTICE);
}

// The guild is attached to the player named in the message, while the guild window follows the
// main player only.
TEST_F(RelationGuildCasesTest, AnotherPlayersFoundationStaysOutOfTheGuildWindow) {
    CPlayer* other = module().registry.AddPlayer(300, "Ivo", 3.0f, 0.0f, 1);
    Offer(peer::ConsortiaCreateResponse({300, "Ivo", 20, 1}, "Elms", "", 0));

    ASSERT_NE(other->consortia, nullptr);
    EXPECT_STREQ(other->consortia->name, "Elms");
    EXPECT_EQ(hero->consortia, nullptr);
    EXPECT_FALSE(guildWindow()->HasGuild());
    EXPECT_TRUE(guildWindow()->GetMemberRows().empty());

    // The hero needs rows of his own here, or deleting the other player's guild would have nothing
    // to disturb.
    Found();
    other->DeleteConsortia();
    EXPECT_EQ(guildWindow()->GetMemberRows(), (std::vector<std::string>{"Hero"}))
        << "his leaving keeps the hero's rows";
}

TEST_F(RelationGuildCasesTest, ARefusedFoundationShowsTheGuildBoxAndANotice) {
    // The box field only labels a failed check; the notice field is the key of the text expected
    // in the feed.
    struct Case {
        uint8_t result;
        const char* box;
        const char* notice;
    };
    const Case cases[] = {
        {1, "LevelNotEnough", "LevelNotEnough1"}, {2, "MoneyNotEnough", "MoneyNotEnough1"},
        {3, "HadConsortia", "HadConsortia1"},     {4, "HadConsortiaName", "HadConsortiaName1"},
        {9, "CannotCreate", "CannotCreate1"},
    };
    for (const Case& c : cases) {
        worldtest::DropNoticeFeed();
        worldtest::MakeNoticeFeed();
        // Reset so that the code found afterwards was set by this refusal and not left by the one
        // before.
        MessageBoxUI::Find()->code = 0;
        Offer(peer::ConsortiaCreateResponse({kHeroId, "Hero", 12, 3}, "Oaks", "", c.result));
        EXPECT_EQ(hero->consortia, nullptr) << c.box;
        EXPECT_EQ(MessageBoxUI::Find()->code, MSGBOX_GUILD_NOTICE) << c.box;
        EXPECT_EQ(NoticeTexts(), (std::vector<std::wstring>{Message(c.notice)})) << c.box;
    }
    EXPECT_FALSE(TargetInfo::Find()->IsGuildInviteButtonEnabled());
    EXPECT_FALSE(relations()->HasGuildInfo());
}

TEST_F(RelationGuildCasesTest, AMemberListReadsEveryFieldAndStartsAnewOnlyWhenFlagged) {
    Found();
    // The fields are name, online, duty, level, profession, minutes since login, bijou and money.
    // The list gives no member id, so the entry read back has memberId -1.
    peer::GuildMember ann{"Ann", -1, 5, 30, 2, 90, 1000, 2000};
    ListMembers({ann, {"Bob", 0, 1, 20}});

    const Consortia& oaks = *hero->consortia;
    EXPECT_EQ(oaks.MemberCount(), 2) << "the flag cleared the founder";
    const ConsortiaMember& read = oaks.FindMember("Ann");
    EXPECT_EQ(read.memberId, -1);
    EXPECT_EQ(read.online, -1);
    EXPECT_EQ(read.duty, 5);
    EXPECT_EQ(read.level, 30u);
    EXPECT_EQ(read.profession, 2);
    EXPECT_EQ(read.minutesSinceLogin, 90u);
    EXPECT_EQ(read.bijou, 1000u);
    EXPECT_EQ(read.money, 2000u);

    // Without the flag Cid joins the two already held, making three.
    ListMembers({{"Cid", 0}}, false);
    EXPECT_EQ(oaks.MemberCount(), 3);
    EXPECT_EQ(guildWindow()->GetMemberRows(), (std::vector<std::string>{"Ann", "Bob", "Cid"}));

    // The window's list follows its show-offline box.
    guildWindow()->SetShowOffline(false);
    // An online value of -1 counts as offline and 0 as online. Of Ann at -1 and Bob, Cid and Dan
    // at 0, only Ann loses her row, although she remains a member.
    ListMembers({{"Dan", 0}}, false);
    EXPECT_EQ(guildWindow()->GetMemberRows(), (std::vector<std::string>{"Bob", "Cid", "Dan"}));

    // A guild founded anew shows its founder alone.
    Found();
    // Founding over an existing guild replaces its members. Offline members are still hidden, but
    // the founder's online value is 3, so his row shows.
    EXPECT_EQ(guildWindow()->GetMemberRows(), (std::vector<std::string>{"Hero"}));
}

TEST_F(RelationGuildCasesTest, MessagesForAGuildTheHeroLacksStillPostTheirNotices) {
    ListMembers({{"Ann", 0}});
    EXPECT_TRUE(guildWindow()->GetMemberRows().empty());

    // The appointment notice is built from the message itself, the name and the text for duty 5,
    // so it needs no guild.
    Offer(peer::ConsortiaDuty("Ann", 5));
    EXPECT_EQ(NoticeTexts(), (std::vector<std::wstring>{Message("System") + L"Ann" + Message("AppointTo") +
                                                        Message("G5") + L"!"}));
    // A proclamation without a guild must neither reach the window nor create a guild to hold it.
    Offer(peer::ConsortiaText("Ignored"));
    EXPECT_TRUE(guildWindow()->GetProclaimText().empty());
    EXPECT_EQ(hero->consortia, nullptr);
}

TEST_F(RelationGuildCasesTest, AnAppointmentChangesOnlyAListedMember) {
    Found();
    // This list replaces the founder, so the final count of 1 is Ann alone: Zed's appointment
    // posts a notice but adds no member.
    ListMembers({{"Ann", 0, 1}});
    Offer(peer::ConsortiaDuty("Ann", ConsortiaMember::kAssistant));
    Offer(peer::ConsortiaDuty("Zed", ConsortiaMember::kAssistant));
    EXPECT_EQ(hero->consortia->FindMember("Ann").duty, ConsortiaMember::kAssistant);
    EXPECT_EQ(hero->consortia->MemberCount(), 1);
    EXPECT_EQ(NoticeTexts().size(), 3u) << "the foundation's and both appointments'";
}

TEST_F(RelationGuildCasesTest, LeavingRemovesTheMemberOrTheHerosWholeGuild) {
    Found();
    // The new list clears the founder, so Hero is named again to leave him in the guild once Ann
    // and Bob are gone.
    ListMembers({{"Ann", 0}, {"Bob", 0}, {"Hero", 0}});

    // Leaving and being removed both take out the member but post different notices, as the last
    // check shows.
    Offer(peer::ConsortiaExit("Ann"));
    Offer(peer::ConsortiaMemberDel("Bob"));
    EXPECT_EQ(hero->consortia->MemberCount(), 1);
    EXPECT_EQ(guildWindow()->GetMemberRows(), (std::vector<std::string>{"Hero"}));

    // The label is filled by hand so that its clearing can be seen when the hero himself leaves.
    hero->guildTitleFlag = 1;
    std::snprintf(hero->guildTitle, sizeof hero->guildTitle, "title");
    Offer(peer::ConsortiaExit("Hero"));
    EXPECT_EQ(hero->consortia, nullptr);
    EXPECT_EQ(hero->guildTitleFlag, 0);
    EXPECT_STREQ(hero->guildTitle, "");
    EXPECT_FALSE(guildWindow()->HasGuild());

    const std::wstring system = Message("System");
    EXPECT_EQ(NoticeTexts(),
              (std::vector<std::wstring>{Message("Createsucceed"), system + L"Ann" + Message("ExitConsortia"),
                                         system + L"Bob" + Message("TransFormConsortia"),
                                         system + Message("ExitConsortia")}));
}

// Removal ends the guild when it names the hero, while a dissolution does so under another
// player's name, here Ann. Found posts a notice as well, so only the last one is compared.
TEST_F(RelationGuildCasesTest, TheHeroRemovedOrTheGuildDissolvedEndsTheGuild) {
    Found();
    Offer(peer::ConsortiaMemberDel("Hero"));
    EXPECT_EQ(hero->consortia, nullptr);
    EXPECT_EQ(NoticeTexts().back(), Message("DismissConsortia_3"));

    Found();
    Offer(peer::ConsortiaDismiss("Ann"));
    EXPECT_EQ(hero->consortia, nullptr);
    EXPECT_TRUE(relations()->AreGuildMembersCleared());
    EXPECT_FALSE(relations()->HasGuildInfo());
    EXPECT_EQ(NoticeTexts().back(), Message("System") + L"Ann" + Message("DismissConsortia_2"));
}

TEST_F(RelationGuildCasesTest, AnInvitationWaitsAsAGuildRequest) {
    Offer(peer::ConsortiaInvite("Ann", "Oaks"));
    // The request stays on the stack unanswered until TearDown clears it.
    PendingRequestStack& requests = *module().pendingRequests;
    ASSERT_EQ(requests.size(), 1u);
    const PendingRequest& request = *requests.top();
    EXPECT_EQ(request.code, 13);
    EXPECT_STREQ(request.text->name, "Ann");
    EXPECT_STREQ(request.text->ownName, "Hero");
    EXPECT_EQ(Wide(request.text->question),
              L"Ann" + Message("InviteYouEnter") + L"Oaks" + Message("Consortia"));
}

TEST_F(RelationGuildCasesTest, TheProclamationKeeps127BytesInAnyModule) {
    Found();
    // From here the client counts as being in the login module. The proclamation still takes
    // effect, while the exit and the friend list further down must leave guild and friends
    // untouched.
    g_nCurModuleID = MODULE_LOGIN;
    // Picked by position, so the proclamation must remain the sixth entry of that list; at()
    // throws if the list becomes too short.
    Offer(peer::UnterminatedSocialMessages().at(5).bytes);
    EXPECT_EQ(std::string(hero->consortia->proclamation), std::string(127, 'p'));
    EXPECT_EQ(guildWindow()->GetProclaimText(), std::string(127, 'p'));

    // The in-game messages wait for the game screen.
    Offer(peer::ConsortiaExit("Hero"));
    Offer(peer::RelationAll(peer::kFriendList, {{"Ann", 1, {}, 1}}));
    EXPECT_NE(hero->consortia, nullptr);
    EXPECT_TRUE(hero->relations.friends.empty());
}

TEST_F(RelationGuildCasesTest, HostileMessagesAreDroppedWithNothingChanged) {
    Found();
    ListMembers({{"Ann", 0}});
    Offer(peer::RelationAll(peer::kFriendList, {{"Kept", 1, {}, 1}}));
    // Taken after the set-up messages, so a notice posted by a hostile one makes the feed differ
    // from this copy.
    const std::vector<std::wstring> notices = NoticeTexts();
    for (const peer::HostileSocialMessage& hostile : peer::HostileSocialMessages()) {
        Offer(hostile.bytes);
        EXPECT_EQ(Names(hero->relations.friends), (std::vector<std::string>{"Kept"})) << hostile.name;
        EXPECT_TRUE(hero->relations.enemies.empty()) << hostile.name;
        EXPECT_EQ(hero->consortia->MemberCount(), 1) << hostile.name;
        EXPECT_EQ(guildWindow()->GetMemberRows(), (std::vector<std::string>{"Ann"})) << hostile.name;
        EXPECT_EQ(NoticeTexts(), notices) << hostile.name;
    }
}

TEST_F(RelationGuildCasesTest, UnterminatedNamesAreCutToTheirFields) {
    Found();
    for (const peer::HostileSocialMessage& message : peer::UnterminatedSocialMessages()) Offer(message.bytes);

    const std::string relationName(RelationRecord::kNameSize - 1, 'n');
    // Two entries with the same cut name are expected: friends are not merged by name. One byte of
    // the field is kept for the terminator.
    EXPECT_EQ(Names(hero->relations.friends), (std::vector<std::string>{relationName, relationName}));
    ASSERT_EQ(module().pendingRequests->size(), 1u);
    EXPECT_STREQ(module().pendingRequests->top()->text->name, std::string(31, 'n').c_str());
    const std::string memberName(ConsortiaMember::kNameSize - 1, 'n');
    // Members are keyed by name, so the leaving message has to be cut to the same length as the
    // listing one to find the entry.
    EXPECT_EQ(hero->consortia->GetMemberMap().count(memberName), 0u) << "listed, then left";
}

// The guild's values as the peer's guild play tells them, under another name.
peer::GuildInfo Elms(const std::string& name) {
    // The single-number fields all differ, so a value read from the wrong place shows up. Only the
    // name varies between callers, which lets a test tell by it which message took effect.
    peer::GuildInfo guild;
    guild.name = name;
    guild.proclamation = "Grow";
    guild.funds = 1200;
    guild.bijou = 30;
    guild.level = 3;
    guild.values[0] = 8;
    guild.values[1] = 9;
    guild.memberLimit = 40;
    guild.fundsLimit = 5000;
    guild.bijouLimit = 300;
    guild.altarLimit = 4;
    guild.altarValue = 11;
    guild.worshipBonus = 0.25f;
    guild.buildings = {{1, 2}, {2, 1}};
    return guild;
}

TEST_F(RelationGuildCasesTest, TheBaseInformationFillsTheGuildAndANamelessOneKeepsTheLabel) {
    hero->duty = ConsortiaMember::kChairman;
    hero->guildTitleFlag = 1;
    hero->SetConsortiaTitle("Smiths");
    const std::string label = hero->guildTitle;
    // With an empty label, the later check that it is unchanged would prove nothing.
    ASSERT_FALSE(label.empty());

    Offer(peer::ConsortiaBaseInfo(Elms("")));
    ASSERT_NE(hero->consortia, nullptr) << "the record is made all the same";
    EXPECT_EQ(hero->consortia->level, 3);
    EXPECT_EQ(std::string(hero->guildTitle), label) << "a record naming no guild leaves the label";

    Offer(peer::ConsortiaBaseInfo(Elms("Elms")));
    // Bound after the second message, so it refers to the guild as that message left it.
    const Consortia& elms = *hero->consortia;
    EXPECT_STREQ(elms.name, "Elms");
    EXPECT_STREQ(elms.proclamation, "Grow");
    EXPECT_EQ(elms.funds, 1200);
    EXPECT_EQ(elms.bijou, 30);
    EXPECT_EQ(elms.values[0], 8);
    EXPECT_EQ(elms.values[1], 9);
    EXPECT_EQ(elms.memberLimit, 40);
    EXPECT_EQ(elms.fundsLimit, 5000);
    EXPECT_EQ(elms.bijouLimit, 300);
    EXPECT_EQ(elms.altarLimit, 4);
    EXPECT_EQ(elms.altarValue, 11);
    EXPECT_FLOAT_EQ(elms.worshipBonus, 0.25f);
    ASSERT_EQ(elms.altars.size(), 2u);
    EXPECT_EQ(elms.altars[0].altarId, 1);
    EXPECT_EQ(elms.altars[0].value, 2);
    EXPECT_EQ(elms.altars[1].altarId, 2);
    EXPECT_EQ(guildWindow()->GetGuildName(), "Elms");
    EXPECT_EQ(Wide(hero->guildTitle), L"\u3010Elms-" + Message("G6") + L"\u3011");
}

TEST_F(RelationGuildCasesTest, ABaseInformationThatBreaksItsLayoutChangesNothing) {
    Offer(peer::ConsortiaBaseInfo(Elms("Elms")));
    // The broken messages say "Oaks" while the guild held is "Elms", so even a partly applied
    // record would show in the name.
    const Bytes whole = peer::ConsortiaBaseInfo(Elms("Oaks"));
    Bytes cut(whole.begin(), whole.end() - 1);
    // The first two bytes hold the message length, low byte first; a size of 300, for example, is
    // written as 44 and 1. Correcting them makes the shortened message agree with its own length,
    // so the refusal has to come from reading the contents.
    cut[0] = static_cast<uint8_t>(cut.size());
    cut[1] = static_cast<uint8_t>(cut.size() >> 8);
    for (const Bytes& bytes :
         {cut, peer::ConsortiaBaseInfo(Elms("Oaks"), 17), peer::ConsortiaBaseInfo(Elms("Oaks"), -1)}) {
        Offer(bytes);
        EXPECT_STREQ(hero->consortia->name, "Elms");
        EXPECT_EQ(hero->consortia->altars.size(), 2u);
    }
}

TEST_F(RelationGuildCasesTest, TheAltarTableHoldsTheCountedPairsAndRefusesABadCount) {
    // The pair with value 0 is stored like the others, giving three entries.
    Offer(peer::AltarInfo({{1, 30}, {2, 0}, {5, 7}}));
    EXPECT_EQ(hero->altars, (std::map<int32_t, int32_t>{{1, 30}, {2, 0}, {5, 7}}));

    // In turn: a count of 2 over one pair, a negative count, 17 pairs that are really there but
    // exceed what is accepted, and a bare six-byte message that ends before any pair.
    for (const Bytes& bytes : {peer::AltarInfo({{1, 3}}, 2), peer::AltarInfo({}, -1),
                               peer::AltarInfo(std::vector<peer::GuildBuildingValue>(17, {4, 4})),
                               Bytes{6, 0, 0x91, 0x27, 0, 0}}) {
        Offer(bytes);
        // Still three entries: the old table may be replaced only once the new one has proved
        // sound.
        EXPECT_EQ(hero->altars.size(), 3u);
    }
    // Zero pairs is a valid table, unlike a count of -1, and it empties the one held.
    Offer(peer::AltarInfo({}));
    EXPECT_TRUE(hero->altars.empty());
}

}  // namespace
