/*
 * Checks the messages that the guild and relation senders hand to the network client. The fixture
 * installs a main player and a recording client through the globals MainPlayer and g_pNetClient,
 * from which the senders take their data and their way out. A table runs the senders and compares
 * the recorded bytes with a message built by ByteWriter, then passes them to the matching peer
 * reader. Further tests cover requests that must not be sent and an invitation without a guild.
 */
#include "peer/social_requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/byte_writer.h"
#include "peer/social_messages.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/scene_registry.h"
#include "world/consortia_requests.h"
#include "world/player.h"
#include "world/relation_requests.h"

// The guild and relation requests of the main player (id 7, "Hero", level 12 on map 3, in the
// guild "Oaks"), each against the bytes the server reads, written out field by field, and
// against the peer's strict reader of its type.
namespace {

using Bytes = std::vector<uint8_t>;

class SocialRequestsTest : public ::testing::Test {
protected:
    void SetUp() override {
        hero = std::make_unique<CPlayer>();
        hero->SetID(7);
        hero->SetName("Hero");
        hero->level = 12;
        hero->mapId = 3;
        hero->consortia = std::make_unique<Consortia>();
        std::snprintf(hero->consortia->name, sizeof hero->consortia->name, "Oaks");
        // The global borrows the player that the fixture owns, so it must be cleared before hero
        // is destroyed.
        MainPlayer = hero.get();
        g_pNetClient = &client;
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so neither global is left pointing at a
        // dead object.
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
    }

    std::unique_ptr<CPlayer> hero;
    FakeNetClient client;
};

// Whether the peer's reader of the request's type takes it.
bool PeerAccepts(const Bytes& bytes, std::string* fault) {
    // The type is read from the bytes themselves, so a sender that writes the wrong type ends up
    // at the wrong reader or at none.
    const peer::ByteReader request(bytes);
    switch (request.Type()) {
        case peer::kMsgRelationRequest:
            return peer::ReadRelationRequest(request, fault).has_value();
        case peer::kMsgRelationChange:
            return peer::ReadRelationChange(request, fault).has_value();
        case peer::kMsgRelationResponse:
            return peer::ReadRelationResponse(request, fault).has_value();
        case peer::kMsgConsortiaCreate:
            return peer::ReadConsortiaCreate(request, fault).has_value();
        case peer::kMsgConsortiaInvite:
            return peer::ReadConsortiaInvite(request, fault).has_value();
        case peer::kMsgConsortiaResponse:
            return peer::ReadConsortiaResponse(request, fault).has_value();
        case peer::kMsgConsortiaText:
            return peer::ReadConsortiaText(request, fault).has_value();
        case peer::kMsgConsortiaExit:
            return peer::ReadConsortiaExit(request, fault).has_value();
        case peer::kMsgConsortiaDismiss:
            return peer::ReadConsortiaDismiss(request, fault).has_value();
        case peer::kMsgConsortiaMemberDel:
            return peer::ReadConsortiaMemberDel(request, fault).has_value();
        case peer::kMsgConsortiaDuty:
            return peer::ReadConsortiaDuty(request, fault).has_value();
        // A type without a reader counts as a failure with its own text, so a new request cannot
        // pass unnoticed.
        default:
            *fault = "no reader";
            return false;
    }
}

// Bytes that a case does not name are expected to be zero. Accept and refuse show it: both
// messages have 44 bytes and differ only in byte 43, which accept leaves unset.
TEST_F(SocialRequestsTest, EverySenderWritesItsFieldsAndNothingElse) {
    using peer::ByteWriter;
    struct Case {
        const char* name;
        // A callable rather than a result, so the request goes out inside the loop, after the
        // client's record has been cleared.
        std::function<bool()> send;
        Bytes expected;
    };
    // ByteWriter takes the type and the total size, and its calls take an offset first, for text
    // also the field's width. In the answer to an invitation the name fills 31 bytes from 12, so
    // the flag follows directly at 43. The long invitee has 40 letters for a field of 32: 31 are
    // kept and the last byte stays zero.
    const Case cases[] = {
        {"create", [] { return SendConsortiaCreate("Oaks"); },
         ByteWriter(peer::kMsgConsortiaCreate, 464)
             .I32(4, 7)
             .Text(8, 64, "Oaks")
             .Text(72, 32, "Hero")
             .I32(400, 7)
             .I32(404, 6)
             .Text(408, 32, "Hero")
             .U8(448, 12)
             .I32(452, 3)
             .Take()},
        {"invite", [] { return SendConsortiaInvite("Ann"); },
         ByteWriter(peer::kMsgConsortiaInvite, 104).I32(4, 7).Text(8, 32, "Ann").Text(40, 64, "Oaks").Take()},
        {"accept", [] { return SendConsortiaResponse("Ann", false); },
         ByteWriter(peer::kMsgConsortiaResponse, 44).I32(8, 7).Text(12, 31, "Ann").Take()},
        {"refuse", [] { return SendConsortiaResponse("Ann", true); },
         ByteWriter(peer::kMsgConsortiaResponse, 44).I32(8, 7).Text(12, 31, "Ann").U8(43, 1).Take()},
        {"proclamation", [] { return SendConsortiaText("Meet at dawn"); },
         ByteWriter(peer::kMsgConsortiaText, 136).I32(4, 7).Text(8, 128, "Meet at dawn").Take()},
        {"exit", [] { return SendConsortiaExit(); },
         ByteWriter(peer::kMsgConsortiaExit, 70).Text(4, 32, "Hero").Take()},
        {"dismiss", [] { return SendConsortiaDismiss(); },
         ByteWriter(peer::kMsgConsortiaDismiss, 36).Text(4, 32, "Hero").Take()},
        {"member removal", [] { return SendConsortiaMemberDel("Ann"); },
         ByteWriter(peer::kMsgConsortiaMemberDel, 40).I32(4, 7).Text(8, 32, "Ann").Take()},
        {"duty", [] { return SendConsortiaDuty("Ann", ConsortiaMember::kChairman); },
         ByteWriter(peer::kMsgConsortiaDuty, 70).Text(4, 33, "Hero").Text(37, 32, "Ann").U8(69, 6).Take()},
        {"friend request", [] { return SendRelationRequest("Ann", 1); },
         ByteWriter(peer::kMsgRelationRequest, 70).Text(4, 32, "Hero").Text(36, 32, "Ann").U8(68, 1).Take()},
        {"relation change", [] { return SendRelationChange("Ann", 1); },
         ByteWriter(peer::kMsgRelationChange, 38).Text(4, 32, "Ann").U8(36, 1).Take()},
        {"relation answer", [] { return SendRelationResponse("Ann", 0); },
         ByteWriter(peer::kMsgRelationResponse, 38).Text(4, 32, "Ann").Take()},
        // A name longer than its field is cut to leave the field terminated.
        {"long invitee", [] { return SendConsortiaInvite(std::string(40, 'n')); },
         ByteWriter(peer::kMsgConsortiaInvite, 104)
             .I32(4, 7)
             .Text(8, 32, std::string(31, 'n'))
             .Text(40, 64, "Oaks")
             .Take()},
    };
    for (const Case& c : cases) {
        // Leaves the record empty, so the size of 1 below counts this case's message alone.
        client.sent.clear();
        EXPECT_TRUE(c.send()) << c.name;
        // Has to stop the test, since the lines after it read element 0.
        ASSERT_EQ(client.sent.size(), 1u) << c.name;
        // Compares whole vectors, so a wrong length or a stray byte in a gap fails as well as a
        // wrong field.
        EXPECT_EQ(client.sent[0], c.expected) << c.name;
        std::string fault;
        EXPECT_TRUE(PeerAccepts(client.sent[0], &fault)) << c.name << ": " << fault;
    }
}

TEST_F(SocialRequestsTest, RequestsThatNameNobodyOrOneselfStayUnsent) {
    // The first two calls run with a main player in place, so they can fail only because of the
    // name: his own in one, an empty one in the other.
    EXPECT_FALSE(SendRelationRequest("Hero", 0));
    EXPECT_FALSE(SendRelationChange("", 0));
    // Without a main player there is no sender to name, so even requests with a usable name must
    // return false.
    MainPlayer = nullptr;
    EXPECT_FALSE(SendConsortiaCreate("Oaks"));
    EXPECT_FALSE(SendConsortiaDuty("Ann", 5));
    EXPECT_FALSE(SendRelationRequest("Ann", 0));
    // Checked once at the end, for the five calls together: returning false is not enough if
    // something was sent.
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(SocialRequestsTest, AnInvitationWithoutGuildCarriesNoGuildName) {
    // Leaves the player without a guild object, which the sender must test before it reads the
    // name.
    hero->consortia.reset();
    ASSERT_TRUE(SendConsortiaInvite("Ann"));
    // The message keeps its 104 bytes; the 64 for the guild name from offset 40 stay zero.
    EXPECT_EQ(client.sent.at(0),
              peer::ByteWriter(peer::kMsgConsortiaInvite, 104).I32(4, 7).Text(8, 32, "Ann").Take());
}

}  // namespace
