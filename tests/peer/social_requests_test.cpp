// The peer's strict readers of the client's relation and guild requests: a request laid out as
// the server reads it is taken with its values; one byte out of place is refused, saying why.
#include "peer/social_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/byte_writer.h"
#include "peer/social_messages.h"

namespace {

using Bytes = std::vector<uint8_t>;
using peer::ByteWriter;

// Whether the reader takes the bytes; its fault otherwise.
using Reader = std::function<bool(const peer::ByteReader&, std::string*)>;

// The readers return optionals of different types, so each is wrapped into one signature that
// keeps only whether a value came back. That lets the case table hold them side by side. The
// reader is captured by copy, so the wrapper outlives the argument it was made from.
template <class Read>
Reader Taking(Read read) {
    return [read](const peer::ByteReader& request, std::string* fault) {
        return read(request, fault).has_value();
    };
}

// A foundation the reader takes; the refusal cases each spoil one byte of it. The founder stands
// in it twice and both must agree: the id at 4 and 400, the name at 72 and 408. Bytes 104 to 399
// stay zero.
Bytes Creation() {
    return ByteWriter(peer::kMsgConsortiaCreate, 464)
        .I32(4, 7)
        .Text(8, 64, "Oaks")
        .Text(72, 32, "Hero")
        .I32(400, 7)
        .I32(404, 6)
        .Text(408, 32, "Hero")
        .U8(448, 12)
        .I32(452, 3)
        .Take();
}

// Works on its own copy, so one base request serves many cases. An offset past the end throws
// instead of writing outside the message.
Bytes With(Bytes bytes, size_t offset, uint8_t value) {
    bytes.at(offset) = value;
    return bytes;
}

// Rewrites the size field, low byte first, to agree with the new length. A cut request is then
// refused for its length and not for a field that lies: 69 gives the bytes 69 and 0.
Bytes Resized(Bytes bytes, size_t size) {
    bytes.resize(size);
    bytes[0] = static_cast<uint8_t>(size);
    bytes[1] = static_cast<uint8_t>(size >> 8);
    return bytes;
}

TEST(SocialRequestsTest, WellLaidRequestsAreReadWithTheirValues) {
    std::string fault;
    const auto creation = peer::ReadConsortiaCreate(peer::ByteReader(Creation()), &fault);
    ASSERT_TRUE(creation) << fault;
    EXPECT_EQ(creation->founderId, 7);
    EXPECT_EQ(creation->guildName, "Oaks");
    EXPECT_EQ(creation->founderName, "Hero");
    EXPECT_EQ(creation->level, 12);
    EXPECT_EQ(creation->mapId, 3);

    // The name's 31 bytes run from 12 to 42, which leaves 43 for the refusal flag.
    const Bytes answer =
        ByteWriter(peer::kMsgConsortiaResponse, 44).I32(8, 7).Text(12, 31, "Ann").U8(43, 1).Take();
    const auto read = peer::ReadConsortiaResponse(peer::ByteReader(answer), &fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_EQ(read->inviterName, "Ann");
    EXPECT_TRUE(read->refused);

    // The duty is a signed byte: 0xFF at 69 must come back as -1, not 255.
    const Bytes duty =
        ByteWriter(peer::kMsgConsortiaDuty, 70).Text(4, 33, "Hero").Text(37, 32, "Ann").U8(69, 0xFF).Take();
    const auto appointment = peer::ReadConsortiaDuty(peer::ByteReader(duty), &fault);
    ASSERT_TRUE(appointment) << fault;
    EXPECT_EQ(appointment->memberName, "Ann");
    EXPECT_EQ(appointment->duty, -1);
}

TEST(SocialRequestsTest, ABreachOfTheLayoutIsRefusedWithItsReason) {
    const Bytes request =
        ByteWriter(peer::kMsgRelationRequest, 70).Text(4, 32, "Hero").Text(36, 32, "Ann").U8(68, 1).Take();
    const Bytes change = ByteWriter(peer::kMsgRelationChange, 38).Text(4, 32, "Ann").Take();
    const Bytes exit = ByteWriter(peer::kMsgConsortiaExit, 70).Text(4, 32, "Hero").Take();
    // All 32 bytes of the target name, 36 to 67, are filled so that no zero is left to end it.
    Bytes unterminated = request;
    for (size_t i = 36; i < 68; ++i) unterminated[i] = 'n';
    struct Case {
        const char* name;
        Reader read;
        Bytes bytes;
        const char* fault;
    };
    // Each fault is a fragment the reader's reason must contain. The offsets are picked to hit one
    // rule: "Ann" fills 36 to 38 and ends with the zero at 39, so an 'x' at 40 is padding, not
    // name.
    const Case cases[] = {
        {"another type", Taking(peer::ReadRelationResponse), change, "type"},
        {"one byte short", Taking(peer::ReadRelationRequest), Resized(request, 69), "69 bytes"},
        {"a size field that lies", Taking(peer::ReadRelationRequest), With(request, 0, 71), "size field 71"},
        {"a name that never ends", Taking(peer::ReadRelationRequest), unterminated,
         "target name is not terminated"},
        {"bytes after a name", Taking(peer::ReadRelationRequest), With(request, 40, 'x'), "not zero-padded"},
        {"a flag of 2", Taking(peer::ReadRelationRequest), With(request, 68, 2), "flag at 68"},
        {"byte 69 set", Taking(peer::ReadRelationRequest), With(request, 69, 1), "bytes 69 to 69"},
        {"a change naming nobody", Taking(peer::ReadRelationChange),
         ByteWriter(peer::kMsgRelationChange, 38).Take(), "names nobody"},
        {"bytes after the leaver", Taking(peer::ReadConsortiaExit), With(exit, 50, 1), "bytes 36 to 69"},
        {"a proclamation in a foundation", Taking(peer::ReadConsortiaCreate), With(Creation(), 112, 'p'),
         "bytes 104 to 399"},
        {"a founder of another duty", Taking(peer::ReadConsortiaCreate), With(Creation(), 404, 5),
         "duty is 5"},
        {"a leader who is not the founder", Taking(peer::ReadConsortiaCreate), With(Creation(), 408, 'X'),
         "not the founder"},
    };
    for (const Case& c : cases) {
        std::string fault;
        EXPECT_FALSE(c.read(peer::ByteReader(c.bytes), &fault)) << c.name;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
    }
}

}  // namespace
