/*
 * Compares the protocol message table with id lists, sizes and field offsets written out here by
 * hand, so a change on one side alone fails a test. The two helpers turn ranges or one stage of
 * the table into sorted sets that can be compared whole. The tests read the table row by row and
 * also through FindMessageInfo and MinimumMessageSize, which must agree with the rows. They share
 * no state and need no order.
 */
#include "protocol/message_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "platform/net/net_packet.h"

namespace {

// Expands inclusive ranges, so {2, 2} gives one id and {10001, 10002} gives two. The counter is 32
// bits wide because a 16-bit one would wrap from 65535 to 0 and never pass a range that ends
// there.
std::set<uint16_t> Ids(std::initializer_list<std::pair<uint16_t, uint16_t>> ranges) {
    std::set<uint16_t> ids;
    for (auto [first, last] : ranges)
        for (uint32_t id = first; id <= last; ++id) ids.insert(static_cast<uint16_t>(id));
    return ids;
}

// Walks the whole table instead of looking ids up. A set hides an id listed twice; the exact table
// size checked further down is what catches that.
std::set<uint16_t> IdsOfStage(MessageStage stage) {
    std::set<uint16_t> ids;
    for (size_t i = 0; i < GetMessageTableSize(); ++i)
        if (GetMessageTable()[i].stage == stage) ids.insert(GetMessageTable()[i].id);
    return ids;
}

// The claim lists the three handlers answer 1 for, written out independently of the table.
TEST(MessageTableTest, TheStageColumnMatchesWhatEachHandlerClaims) {
    std::set<uint16_t> login = Ids({{2, 2},
                                    {10001, 10002},
                                    {10008, 10008},
                                    {10015, 10019},
                                    {10025, 10025},
                                    {10027, 10027},
                                    {10032, 10032},
                                    {10036, 10036},
                                    {10081, 10084},
                                    {10086, 10086},
                                    {10115, 10115},
                                    {10117, 10119},
                                    {10121, 10127},
                                    {10129, 10129},
                                    {10131, 10131},
                                    {10135, 10136},
                                    {10164, 10164}});
    std::set<uint16_t> move = {10013, 10014, 10159};
    std::set<uint16_t> skill = Ids({{10033, 10035},
                                    {10037, 10042},
                                    {10103, 10105},
                                    {10107, 10107},
                                    {10111, 10111},
                                    {10113, 10114},
                                    {10132, 10134},
                                    {10138, 10138},
                                    {10157, 10157},
                                    {10196, 10198}});
    EXPECT_EQ(IdsOfStage(MessageStage::kLogin), login);
    EXPECT_EQ(IdsOfStage(MessageStage::kMove), move);
    EXPECT_EQ(IdsOfStage(MessageStage::kSkill), skill);
    // The pump's ids are checked by number and outer limits only, not one by one. With 34 login, 3
    // move and 24 skill ids they make 148, which leaves 30 of the 178 rows for other stage values.
    std::set<uint16_t> pump = IdsOfStage(MessageStage::kPump);
    EXPECT_EQ(pump.size(), 87u);
    EXPECT_GE(*pump.begin(), 10012);
    EXPECT_LE(*pump.rbegin(), 10195);
}

TEST(MessageTableTest, EveryIdOfBothRangesIsListedOrKnownUnused) {
    // Ids inside the two ranges that must have no row, 24 in number. Giving one of them a row
    // means removing it here and raising the expected table size.
    std::set<uint16_t> unused = Ids({{10005, 10005},
                                     {10009, 10011},
                                     {10096, 10096},
                                     {10099, 10099},
                                     {10120, 10120},
                                     {10130, 10130},
                                     {10139, 10144},
                                     {10150, 10150},
                                     {10156, 10156},
                                     {10170, 10177}});
    // The two conditions must differ: an id is either listed or unused. One that is both fails,
    // and so does one that is neither.
    for (uint16_t id : Ids({{1, 3}, {10000, 10198}})) {
        EXPECT_NE(FindMessageInfo(id) != nullptr, unused.count(id) == 1) << id;
    }
    // The ranges hold 3 + 199 = 202 ids, and 202 - 24 unused = 178. As each of those 178 must be
    // found, a table of exactly this size has no room for a duplicate or for an id outside the
    // ranges.
    EXPECT_EQ(GetMessageTableSize(), 178u);
    // The neighbours just outside both ranges, and the smallest and largest 16-bit ids.
    for (uint16_t id : {0, 4, 9999, 10199, 65535})
        EXPECT_EQ(FindMessageInfo(static_cast<uint16_t>(id)), nullptr);
}

TEST(MessageTableTest, EveryReceivedIdHasAMinimumSizeWithinTheZeroedSpanOfAPacket) {
    for (size_t i = 0; i < GetMessageTableSize(); ++i) {
        const MessageInfo& m = GetMessageTable()[i];
        SCOPED_TRACE(m.name);
        // Anything but kSent counts as received, so a row that is neither kSent nor kReceived must
        // fill the receiving columns and have a request size as well.
        bool received = m.direction != MessageDirection::kSent;
        EXPECT_EQ(received, m.stage != MessageStage::kNone);
        EXPECT_EQ(received, m.moduleTest != MessageModuleTest::kNotReceived);
        EXPECT_EQ(m.direction != MessageDirection::kReceived, m.requestSize != 0);
        if (received) {
            EXPECT_GE(m.minimumSize, sizeof(MessageHeader));
            // Handlers may read any fixed field of a message that passed the check.
            EXPECT_LE(m.minimumSize, kNetPacketReadSpan);
            EXPECT_EQ(MinimumMessageSize(m.id), m.minimumSize);
        } else {
            // A row that is only sent stores 0, but the lookup answers the header size for it, as
            // it does for an id without a row such as 9999. A caller therefore gets at least a
            // header's length to check against.
            EXPECT_EQ(m.minimumSize, 0);
            EXPECT_EQ(MinimumMessageSize(m.id), sizeof(MessageHeader));
        }
    }
    EXPECT_EQ(MinimumMessageSize(9999), sizeof(MessageHeader));
}

TEST(MessageTableTest, MinimumSizesAgreeWithTheWholeSizesTheLayoutsState) {
    // Received messages whose layout is the client's own request of the same id, and messages
    // whose whole length their layout states.
    const std::map<uint16_t, uint16_t> whole = {{MSG_SKILL, 40},
                                                {MSG_WALK_STEP, 28},
                                                {MSG_GAMESERVER_INFO, 84},
                                                {MSG_TEST, 72},
                                                {MSG_EVENT_INFO, 1894}};
    // Exact sizes: a smaller minimum would let a cut message pass, a larger one would refuse a
    // complete one.
    for (auto [id, size] : whole) EXPECT_EQ(MinimumMessageSize(id), size) << id;
    // Equipment entries follow these fixed parts and are bounded by the size instead.
    EXPECT_LE(MinimumMessageSize(MSG_OBJECTINFO), 628);
    // Only an upper limit, because a minimum that reached into the entries would refuse a message
    // that carries few or none of them.
    EXPECT_LE(MinimumMessageSize(MSG_ROLE_INFO), 404);
    EXPECT_EQ(FindMessageInfo(MSG_SKILL)->requestSize, 40);
    EXPECT_EQ(FindMessageInfo(MSG_PING)->requestSize, 4);
    EXPECT_EQ(FindMessageInfo(MSG_TALK)->requestSize, kVariableRequestSize);
}

TEST(MessageTableTest, MessagesHandedWholeToAnotherReaderCoverThatReadersFixedFields) {
    // The end of the last fixed field that the receiving module reads from the whole message.
    const std::map<uint16_t, uint16_t> ends = {
        {MSG_UPGRADE, 36},             // MP at 32
        {MSG_ACTIVESKILL_INFO, 10},    // 16-bit record count at 8
        {MSG_PASSIVESKILL_INFO, 10},   // 16-bit record count at 8
        {MSG_TEAM_REFLASH, 484},       // five 96-byte member records from 4
        {_MSG_REPETITION_REFLASH, 8},  // member count at 4
        {MSG_PRENTICE, 72},            // second name, 32 bytes at 40
        {MSG_PRENTICE_LIST, 316},      // last number at 312
        {MSG_PRENTICE_NOTICE, 12},     // number at 8
        {MSG_LUA_FULL_WIN, 93},        // option flag at 92
        {MSG_GOLD_BOX_INDIAL, 696},    // seventeen 40-byte items from 16
    };
    // Each end is the last field's offset plus its width: 4 + 5 * 96 = 484 for the team, 16 + 17 *
    // 40 = 696 for the gold box, 40 + 32 = 72 for the second name.
    for (auto [id, size] : ends) EXPECT_EQ(MinimumMessageSize(id), size) << id;
}

}  // namespace
