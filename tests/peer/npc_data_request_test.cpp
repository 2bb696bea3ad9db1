/*
 * Gives the reader one well-formed request and four variants, each spoiled in a single way, and
 * checks that an NPC comes back for the first alone. A fault text has to appear in exactly the
 * cases where no NPC is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/byte_writer.h"
#include "peer/npc_quest_messages.h"
#include "peer/object_messages.h"

// The peer's strict reader of the client's NPC data request.
namespace {

TEST(NpcDataRequestTest, OnlyTheEightByteRequestNamesItsNpc) {
    const std::vector<uint8_t> request = peer::ByteWriter(peer::kMsgNpcDataRequest, 8).I32(4, 5001).Take();
    std::vector<uint8_t> sizeFieldWrong = request;
    // The first byte is the low byte of the message's size, so this header claims 9 bytes while 8
    // are there.
    sizeFieldWrong[0] = 9;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool read;
    };
    const Case cases[] = {
        {"the request", request, true},
        {"one byte more", peer::CutTo(request, 9), false},
        {"one byte short", peer::CutTo(request, 7), false},
        {"a size field that is not its size", sizeFieldWrong, false},
        {"another type", peer::ByteWriter(peer::kMsgNpcDataRequest + 1, 8).I32(4, 5001).Take(), false},
    };
    for (const Case& c : cases) {
        std::string fault;
        const peer::ByteReader reader(c.bytes);
        const std::optional<int32_t> npc = peer::ReadNpcDataRequest(reader, &fault);
        EXPECT_EQ(npc.has_value(), c.read) << c.what;
        EXPECT_EQ(fault.empty(), c.read) << c.what;
        if (npc) {
            EXPECT_EQ(*npc, 5001);
        }
    }
}

}  // namespace
