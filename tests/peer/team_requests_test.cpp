/*
 * Checks the readers of the party and prentice requests on messages built in memory, with no
 * connection involved. Each test builds a well-formed record, reads it back field by field or
 * spoils one thing in it, and hands it to the reader. A reader returns the parsed request, or
 * nothing and a text in `fault` that says what is wrong. The tests look for a fragment of that
 * text, so a request refused for another reason than the intended one fails them.
 */
#include "peer/team_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/byte_writer.h"
#include "peer/object_messages.h"
#include "peer/team_messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The id at 4 is followed by two 64-byte names at 8 and 72, which fill the record exactly: 72 + 64
// = 136.
Bytes PartyRequest(uint16_t type, int32_t id, const std::string& first, const std::string& second) {
    peer::ByteWriter request(type, 136);
    request.I32(4, id).Text(8, 64, first).Text(72, 64, second);
    return request.Take();
}

// Takes its own copy, so one good message can serve several cases. The offset is not checked and
// must lie inside the message.
Bytes With(Bytes bytes, size_t offset, uint8_t value) {
    bytes[offset] = value;
    return bytes;
}

TEST(TeamRequestsTest, APartyRequestIsReadFieldByField) {
    std::string fault;
    const Bytes accept = PartyRequest(peer::kMsgTeamAccept, 55, "Asker", "Hero");
    const auto read = peer::ReadTeamRequest(peer::ByteReader(accept), peer::kMsgTeamAccept, &fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_EQ(read->id, 55);
    EXPECT_EQ(read->first, "Asker");
    EXPECT_EQ(read->second, "Hero");
}

TEST(TeamRequestsTest, EveryFaultOfAPartyRequestIsNamed) {
    const Bytes good = PartyRequest(peer::kMsgTeam, 7, "Hero", "Far");
    struct Case {
        const char* name;
        Bytes bytes;
        uint16_t type;
        const char* fault;
    };
    // Offset 0 is the low byte of the size field, so 100 there contradicts the 136 bytes present.
    // Offset 130 is inside the second name, far behind the end of "Far", and so tests the padding.
    // A leave uses the same record but must keep the second name's bytes empty.
    const Case cases[] = {
        {"a byte short", peer::CutTo(good, 135), peer::kMsgTeam, "135 bytes"},
        {"a size field that lies", With(good, 0, 100), peer::kMsgTeam, "size field 100"},
        {"another type", good, peer::kMsgTeamAccept, "type 10103 instead of 10106"},
        {"no party request at all", good, 10111, "not a party request"},
        {"an unterminated first name", peer::Unterminated(good, 8, 64), peer::kMsgTeam,
         "first name is not terminated"},
        {"bytes after the second name", With(good, 130, 1), peer::kMsgTeam, "second name is not zero-padded"},
        {"a second name in a leave", PartyRequest(peer::kMsgTeamLeave, 7, "Hero", "x"), peer::kMsgTeamLeave,
         "bytes 72 to 135"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string fault;
        EXPECT_FALSE(peer::ReadTeamRequest(peer::ByteReader(c.bytes), c.type, &fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(TeamRequestsTest, ThePrenticeRecordTakesItsOperationsOnly) {
    std::string fault;
    const Bytes accept = peer::Prentice(6, "Sage", "Hero");
    const auto read = peer::ReadPrenticeRequest(peer::ByteReader(accept), &fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_EQ(read->operation, 6);
    EXPECT_EQ(read->first, "Sage");
    EXPECT_EQ(read->second, "Hero");
    for (int32_t operation : {1, 4, 8, -1}) {
        EXPECT_FALSE(
            peer::ReadPrenticeRequest(peer::ByteReader(peer::Prentice(operation, "Sage", "Hero")), &fault));
        EXPECT_NE(fault.find("operation"), std::string::npos) << fault;
    }
    // The second name takes 32 bytes from offset 40, half the width of a party request's names.
    EXPECT_FALSE(peer::ReadPrenticeRequest(peer::ByteReader(peer::Unterminated(accept, 40, 32)), &fault));
    EXPECT_NE(fault.find("second name"), std::string::npos) << fault;
}

}  // namespace
