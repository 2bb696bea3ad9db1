// The peer's strict readers of the target, revive and title windows' requests: a request laid
// out as the server reads it is taken with its values; one byte out of place is refused, saying
// why.
#include "peer/status_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/byte_writer.h"
#include "peer/message_ids.h"
#include "peer/stall_trade_messages.h"
#include "peer/team_messages.h"
#include "peer/title_queue_messages.h"

namespace {

using Bytes = std::vector<uint8_t>;
using peer::ByteWriter;

// The name's 64 bytes follow the asker directly, from 5 to 68, so the name is not aligned. Bytes
// 69 to 71 are left zero, as the reader demands.
Bytes TeamQuery(const std::string& name) {
    return ByteWriter(peer::kMsgTeamInfo, 72).U8(4, 1).Text(5, 64, name).Take();
}
// The own id is fixed at 1, so passing 1 as the other makes a trade with oneself. The two names
// fill the message to its end: 84 + 64 = 148.
Bytes Trade(int32_t operation, int32_t other = 300) {
    return ByteWriter(peer::kMsgTrade, 148)
        .I32(4, 1)
        .I32(8, other)
        .I32(12, operation)
        .I32(16, 1)
        .Text(20, 64, "Hero1")
        .Text(84, 64, "Trader")
        .Take();
}
Bytes Details(const std::string& name) {
    return ByteWriter(peer::kTargetInfo, 72).I32(4, 1).Text(8, 64, name).Take();
}
Bytes Revive(int32_t choice) { return ByteWriter(peer::kMsgRevive, 12).I32(4, 1).I32(8, choice).Take(); }
Bytes TitleChange(int32_t id) { return ByteWriter(peer::kMsgChangeDesig, 8).I32(4, id).Take(); }

// Changes a copy, and throws on an offset outside the message, so a mistyped case fails loudly.
Bytes With(Bytes bytes, size_t offset, uint8_t value) {
    bytes.at(offset) = value;
    return bytes;
}
// Keeps the size field in step with the length, so that the length itself is what the reader
// refuses. Growing adds zeros: a revive of 13 bytes is the valid 12 with a zero behind it.
Bytes Resized(Bytes bytes, size_t size) {
    bytes.resize(size);
    bytes[0] = static_cast<uint8_t>(size);
    bytes[1] = static_cast<uint8_t>(size >> 8);
    return bytes;
}
// Overwrites a whole field, leaving no zero in it; a name filled this way has no terminator.
Bytes Filled(Bytes bytes, size_t offset, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes.at(offset + i) = 'x';
    return bytes;
}

TEST(StatusRequestsTest, WellLaidRequestsAreReadWithTheirValues) {
    std::string fault;
    // 1 and 2 are the askers a query may carry; the values on either side, 0 and 3, are among the
    // refused cases below.
    for (uint8_t asker : {1, 2}) {
        const auto query =
            peer::ReadTeamInfoQuery(peer::ByteReader(With(TeamQuery("Trader"), 4, asker)), &fault);
        ASSERT_TRUE(query) << fault;
        EXPECT_EQ(query->asker, asker);
        EXPECT_EQ(query->name, "Trader");
    }

    // Operation 4 is taken although 3 is refused below, so the valid operations are not one
    // unbroken range.
    const auto trade = peer::ReadTradeRequest(peer::ByteReader(Trade(4)), &fault);
    ASSERT_TRUE(trade) << fault;
    EXPECT_EQ(trade->ownId, 1);
    EXPECT_EQ(trade->targetId, 300);
    EXPECT_EQ(trade->operation, 4);
    EXPECT_EQ(trade->ownName, "Hero1");
    EXPECT_EQ(trade->targetName, "Trader");

    const auto details = peer::ReadTargetInfoRequest(peer::ByteReader(Details("Trader")), &fault);
    ASSERT_TRUE(details) << fault;
    EXPECT_EQ(details->ownId, 1);
    EXPECT_EQ(details->targetName, "Trader");

    const auto revive = peer::ReadReviveRequest(peer::ByteReader(Revive(2)), &fault);
    ASSERT_TRUE(revive) << fault;
    EXPECT_EQ(revive->playerId, 1);
    EXPECT_EQ(revive->choice, 2);

    // Title 0 is a valid id. The optional keeps it apart from a refusal, since an empty one does
    // not equal 0.
    EXPECT_EQ(peer::ReadChangeDesigRequest(peer::ByteReader(TitleChange(0)), &fault), 0) << fault;
    EXPECT_EQ(peer::ReadChangeDesigRequest(peer::ByteReader(TitleChange(2)), &fault), 2) << fault;
}

TEST(StatusRequestsTest, EveryFaultIsNamed) {
    using Reader = std::function<bool(const Bytes&, std::string*)>;
    // Each reader returns an optional of its own type; the lambdas reduce them to a plain yes or
    // no so that one table can drive all five.
    const Reader team = [](const Bytes& b, std::string* f) {
        return peer::ReadTeamInfoQuery(peer::ByteReader(b), f).has_value();
    };
    const Reader trade = [](const Bytes& b, std::string* f) {
        return peer::ReadTradeRequest(peer::ByteReader(b), f).has_value();
    };
    const Reader details = [](const Bytes& b, std::string* f) {
        return peer::ReadTargetInfoRequest(peer::ByteReader(b), f).has_value();
    };
    const Reader revive = [](const Bytes& b, std::string* f) {
        return peer::ReadReviveRequest(peer::ByteReader(b), f).has_value();
    };
    const Reader title = [](const Bytes& b, std::string* f) {
        return peer::ReadChangeDesigRequest(peer::ByteReader(b), f).has_value();
    };
    // The reader is held by reference, so the named functions above must live as long as the
    // table.
    struct Case {
        const char* name;
        const Reader& reader;
        Bytes bytes;
        const char* fault;
    };
    // Every row starts from a valid request or a builder given one bad value, and names a fragment
    // of the expected reason. A team query handed to the trade reader is also too short, 72 bytes
    // for 148, yet the type must be what is reported. The size field of 70 sits on a message that
    // still has 72 bytes. The 'y' at 140 falls in the other name's padding, since "Trader" ends at
    // 89.
    const Case cases[] = {
        {"a team query a byte short", team, Resized(TeamQuery("Trader"), 71), "71 bytes"},
        {"nobody's team query", team, With(TeamQuery("Trader"), 4, 0), "asker at 4 is 0"},
        {"a team answer's asker", team, With(TeamQuery("Trader"), 4, 3), "asker at 4 is 3"},
        {"a team query about nobody", team, TeamQuery(""), "name is empty"},
        {"an unterminated team name", team, Filled(TeamQuery(""), 5, 64), "not terminated"},
        {"a set byte 69", team, With(TeamQuery("Trader"), 69, 1), "bytes 69 to 71"},
        {"a reserved byte 71", team, With(TeamQuery("Trader"), 71, 1), "bytes 69 to 71"},
        {"another type as a trade", trade, TeamQuery("Trader"), "type 10105 instead of 10087"},
        {"a trade operation 3", trade, Trade(3), "operation 3"},
        {"a trade without its 1 at 16", trade, With(Trade(1), 16, 0), "value at 16 is 0"},
        {"a trade with oneself", trade, Trade(1, 1), "oneself"},
        {"a trade name padded with junk", trade, With(Trade(1), 140, 'y'), "other name is not zero-padded"},
        {"a size field that lies", details, With(Details("Trader"), 0, 70), "size field 70"},
        {"details of nobody", details, Details(""), "name is empty"},
        {"a revive a byte long", revive, Resized(Revive(2), 13), "13 bytes"},
        {"a negative title", title, TitleChange(-1), "title id -1"},
        {"a title change of 12 bytes", title, Resized(TitleChange(2), 12), "12 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so that a reason can only come from the reader just
        // called.
        std::string fault;
        EXPECT_FALSE(c.reader(c.bytes, &fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

}  // namespace
