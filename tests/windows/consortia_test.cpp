/*
 * Checks a guild's member record, which keeps its members twice: a list that takes every arrival,
 * repeats included, and a map with one record per name. The tests feed members in through the
 * guild's own calls, then compare the list order, the map's count, the online count and, in most
 * cases, the rows and counts of the guild window. The window has to exist and be fed before
 * members are set, which the fixture sees to. The sorting test works on guilds of its own that
 * feed no window.
 */
#include "world/consortia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/social/consortia_ui.h"

namespace {

// The online marker defaults to 0, which counts as online, so a test that wants someone offline
// has to pass -1.
ConsortiaMember Member(const char* name, uint32_t level, int32_t duty, uint32_t bijou, uint32_t money,
                       uint8_t profession, int32_t online = 0) {
    ConsortiaMember member;
    member.SetName(name);
    member.level = level;
    member.duty = duty;
    member.bijou = bijou;
    member.money = money;
    member.profession = profession;
    member.online = online;
    return member;
}

// Reads the list and not the map, so repeats and the sorted order both show in the result.
std::vector<std::string> ListNames(const Consortia& guild) {
    std::vector<std::string> names;
    for (const ConsortiaMember& member : guild.GetMemberList()) names.push_back(member.Name());
    return names;
}

// The guild record with the guild window made, whose rows mirror every change.
class ConsortiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = CConsortiaUI::GetInstance();
        guild.FeedWindow();
    }
    // The fixture's fields are destroyed after TearDown, so the window goes while the guild that
    // feeds it still exists, and no rows carry over to the next test.
    void TearDown() override { CConsortiaUI::DestroyInstance(); }

    Consortia guild;
    CConsortiaUI* window = nullptr;
};

TEST_F(ConsortiaTest, AMemberSetTwiceIsCountedOnceAndListedTwice) {
    guild.SetMember(Member("Ann", 1, 0, 0, 0, 0));
    guild.SetMember(Member("Ann", 2, 0, 0, 0, 0));

    EXPECT_EQ(guild.MemberCount(), 1);
    EXPECT_EQ(guild.FindMember("Ann").level, 2u) << "the map keeps the newer record";
    EXPECT_EQ(ListNames(guild), (std::vector<std::string>{"Ann", "Ann"}));
    EXPECT_EQ(window->GetMemberRows(), (std::vector<std::string>{"Ann", "Ann"}));
    EXPECT_EQ(window->GetShownMemberCount(), 1);
}

TEST_F(ConsortiaTest, LookingUpAStrangerNeverMakesHimAMember) {
    guild.SetMember(Member("Ann", 1, 0, 0, 0, 0));

    // A miss gives back a record marked with -1 in both memberId and online. The map is checked
    // afterwards because a lookup that inserted would raise the count.
    const ConsortiaMember& stranger = guild.FindMember("Zed");
    EXPECT_EQ(stranger.memberId, -1);
    EXPECT_EQ(stranger.online, -1);
    EXPECT_EQ(guild.MemberCount(), 1);
    EXPECT_EQ(guild.GetMemberMap().count("Zed"), 0u);

    // MemberAt keeps its insertion: the map grows, the list does not.
    EXPECT_STREQ(guild.MemberAt("Zed").name, "Zed");
    // The two sizes can differ either way: here the map holds 2 names against 1 list entry, while
    // a name set twice gives 1 against 2.
    EXPECT_EQ(guild.MemberCount(), 2);
    EXPECT_EQ(guild.GetMemberList().size(), 1u);
}

TEST_F(ConsortiaTest, RemovingANameTakesEveryEntryAndRowOfIt) {
    guild.SetMember(Member("Ann", 1, 0, 0, 0, 0));
    guild.SetMember(Member("Bob", 1, 0, 0, 0, 0));
    guild.SetMember(Member("Ann", 1, 0, 0, 0, 0));

    // Removing an unknown name must leave both stores alone: two names in the map, three entries
    // in the list.
    guild.RemoveMember("Nobody");
    EXPECT_EQ(guild.MemberCount(), 2);
    EXPECT_EQ(guild.GetMemberList().size(), 3u);

    guild.RemoveMember("Ann");
    EXPECT_EQ(guild.MemberCount(), 1);
    EXPECT_EQ(ListNames(guild), (std::vector<std::string>{"Bob"}));
    EXPECT_EQ(window->GetMemberRows(), (std::vector<std::string>{"Bob"}));

    guild.ClearMembers();
    EXPECT_EQ(guild.MemberCount(), 0);
    EXPECT_TRUE(window->GetMemberRows().empty());
}

TEST_F(ConsortiaTest, OnlyMarkerMinusOneIsOffline) {
    guild.SetMember(Member("Off", 1, 0, 0, 0, 0, -1));
    guild.SetMember(Member("Zero", 1, 0, 0, 0, 0, 0));
    guild.SetMember(Member("Map", 1, 0, 0, 0, 0, 12));

    EXPECT_EQ(guild.CountOnline(), 2);
    EXPECT_EQ(window->GetShownOnlineCount(), 2);
}

TEST_F(ConsortiaTest, TheOnlineCountFollowsEveryRecordThatComesChangesOrGoes) {
    guild.SetMember(Member("Ann", 1, 0, 0, 0, 0, 3));
    guild.SetMembers({Member("Bob", 1, 0, 0, 0, 0, -1), Member("Cid", 1, 0, 0, 0, 0, 5)});
    EXPECT_EQ(guild.CountOnline(), 2);

    guild.SetMember(Member("Ann", 2, 0, 0, 0, 0, -1));  // logged out: replaced, not added
    EXPECT_EQ(guild.CountOnline(), 1);
    // Bob comes twice in one batch and was offline before. The last record wins and he counts
    // once, so Cid and Bob make 2; adding one per online record would give 3.
    guild.SetMembers({Member("Bob", 2, 0, 0, 0, 0, 7), Member("Bob", 3, 0, 0, 0, 0, 8)});
    EXPECT_EQ(guild.CountOnline(), 2);
    EXPECT_EQ(window->GetShownOnlineCount(), 2);

    guild.RemoveMember("Cid");
    guild.RemoveMember("Nobody");
    EXPECT_EQ(guild.CountOnline(), 1);

    // The write goes through the returned reference with no setter to notice it, so a tally kept
    // up only by the setters would miss Ann. Bob and Ann make 2.
    guild.MemberAt("Ann").online = 4;  // a record changed in place
    guild.MemberAt("Dan");             // a stranger's default record is offline
    EXPECT_EQ(guild.CountOnline(), 2);

    Consortia copy = guild;
    guild.ClearMembers();
    EXPECT_EQ(guild.CountOnline(), 0);
    EXPECT_EQ(copy.CountOnline(), 2);
}

TEST_F(ConsortiaTest, ADutyGoesOnlyToAListedName) {
    guild.SetMember(Member("Ann", 1, 0, 0, 0, 0));

    guild.SetMemberDuty("Ann", ConsortiaMember::kAssistant);
    guild.SetMemberDuty("Zed", ConsortiaMember::kChairman);

    EXPECT_EQ(guild.FindMember("Ann").duty, ConsortiaMember::kAssistant);
    EXPECT_EQ(guild.MemberCount(), 1);
    EXPECT_EQ(window->GetTipRefreshes(), 2);
}

// Every column sorts stably, both ways, by its own comparison: the level by its low byte, the
// duty signed, bijou and money unsigned, anything else by profession.
TEST_F(ConsortiaTest, EachColumnSortsStablyInBothDirections) {
    // The values are picked to expose a wrong comparison. Level 0x105 is 261 in full, above D's
    // 255, but its low byte 5 ties with C. Duty -1 sorts lowest because it is signed, and bijou
    // 0xFFFFFFFF sorts highest because it is not. Tied members keep their arrival order in both
    // directions: A stays before C even with level descending.
    const std::vector<ConsortiaMember> members = {
        Member("A", 0x105, 5, 10, 300, 2),
        Member("B", 7, 6, 10, 100, 1),
        Member("C", 5, 1, 0xFFFFFFFFu, 200, 2),
        Member("D", 255, -1, 3, 200, 0),
    };
    struct Case {
        int32_t key;
        // Zero sorts descending and any other value ascending, which the case with 7 checks.
        int32_t ascending;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {CONSORTIA_SORT_LEVEL, 1, {"A", "C", "B", "D"}},      {CONSORTIA_SORT_LEVEL, 0, {"D", "B", "A", "C"}},
        {CONSORTIA_SORT_DUTY, 0, {"B", "A", "C", "D"}},       {CONSORTIA_SORT_DUTY, 7, {"D", "C", "A", "B"}},
        {CONSORTIA_SORT_BIJOU, 1, {"D", "A", "B", "C"}},      {CONSORTIA_SORT_BIJOU, 0, {"C", "A", "B", "D"}},
        {CONSORTIA_SORT_MONEY, 1, {"B", "C", "D", "A"}},      {CONSORTIA_SORT_MONEY, 0, {"A", "C", "D", "B"}},
        {CONSORTIA_SORT_PROFESSION, 1, {"D", "B", "A", "C"}}, {9, 0, {"A", "C", "B", "D"}},
    };
    for (const Case& c : cases) {
        // A stable sort keeps ties in the order it finds them, so a guild reused from the previous
        // case would start from the wrong order.
        Consortia sorted;
        for (const ConsortiaMember& member : members) sorted.SetMember(member);
        sorted.SortMembers(c.key, c.ascending);
        EXPECT_EQ(ListNames(sorted), c.order) << "key " << c.key << ", ascending " << c.ascending;
    }
}

TEST_F(ConsortiaTest, ALongNameIsCutToLeaveItsFieldTerminated) {
    ConsortiaMember member;
    member.SetName(std::string(40, 'n'));
    EXPECT_EQ(member.Name(), std::string(ConsortiaMember::kNameSize - 1, 'n'));
}

}  // namespace
