// The role list as the game server sends it, decoded from the test peer's messages.
#include "login/role_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "peer/game_messages.h"
#include "peer/peer_settings.h"

namespace {

// memcpy is used because a wire offset need not be aligned for an int32_t. Nothing checks the
// range, so offset + 4 must not pass the end of bytes.
int32_t WireI32(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(RoleList, ReadsAtMostFourRolesAtTheirOffsets) {
    for (size_t n : {0u, 1u, 4u, 6u}) {
        std::vector<peer::RoleRecord> sent = peer::SampleRoles(n);
        // Slot 14 is the last of the fifteen, 56 bytes into the equipment. Its value differs per
        // role, so stopping a slot short or stepping by a wrong stride shows up.
        for (size_t i = 0; i < sent.size(); ++i) sent[i].equipment[14] = static_cast<int32_t>(9000 + i);
        const std::vector<uint8_t> message = peer::RoleInfo(sent);
        const RoleList list = DecodeRoleList(message.data(), message.size());
        EXPECT_EQ(list.claimed, static_cast<int>(n));
        // Fatal on a mismatch, since the loop below indexes both lists by count. Six sent roles
        // give claimed 6 but count 4.
        ASSERT_EQ(list.count, static_cast<int>(std::min<size_t>(n, 4))) << n;
        for (int k = 0; k < list.count; ++k) {
            const RoleRecord& role = list.roles[static_cast<size_t>(k)];
            const peer::RoleRecord& want = sent[static_cast<size_t>(k)];
            EXPECT_EQ(RoleName(role), want.name);
            EXPECT_EQ(
                (std::vector<int>{role.camp, role.profession, role.level, role.sex, role.hair, role.face}),
                (std::vector<int>{want.camp, want.profession, want.level, want.sex, want.hair, want.face}));
            // Role 0's equipment starts at 44, role k's at 4 + 100k + 40.
            const size_t equipment = k == 0 ? 44 : 4 + 100 * static_cast<size_t>(k) + 40;
            EXPECT_EQ(WireI32(message, equipment), want.equipment[0]) << k;
            EXPECT_EQ(WireI32(message, equipment + 56), 9000 + k) << k;
            for (int e = 0; e < 15; ++e) EXPECT_EQ(role.equipment[e], want.equipment[static_cast<size_t>(e)]);
        }
    }
}

TEST(RoleList, ReadsOnlyTheRolesThatLieWhollyInsideTheMessage) {
    const std::vector<uint8_t> full = peer::RoleInfo(peer::SampleRoles(4));
    // Role k ends at 4 + 100 * (k + 1), so 104 completes the first and 204 the second; one byte
    // less, 103 or 203, drops that role altogether.
    struct Case {
        size_t size;
        int count;
    } cases[] = {{4, 0}, {5, 0}, {103, 0}, {104, 1}, {203, 1}, {204, 2}, {403, 3}, {404, 4}};
    for (const Case& c : cases) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.size));
        EXPECT_EQ(DecodeRoleList(cut.data(), cut.size()).count, c.count) << c.size;
    }
    // The size alone would promise four roles, so the null pointer must be caught before a byte is
    // read.
    EXPECT_EQ(DecodeRoleList(nullptr, 404).count, 0);
}

TEST(RoleList, ANameFillingItsThirtyTwoBytesEndsThere) {
    std::vector<peer::RoleRecord> roles = peer::SampleRoles(2);
    // None of the six values is zero, so a name read on past its field would pick up extra
    // characters.
    for (peer::RoleRecord& role : roles) {
        role.camp = 1;
        role.profession = 3;
        role.level = 99;
        role.sex = 1;
        role.hair = 74;
        role.face = 4;
    }
    // Role 0's name lies at 5, role 1's at 104; the six bytes after each follow at once.
    for (size_t k : {0u, 1u}) {
        std::vector<uint8_t> message = peer::RoleInfo(roles);
        std::memset(message.data() + (k == 0 ? 5 : 104), 'N', 32);
        // The byte between role 0's six bytes and its equipment is read by nobody.
        message[43] = 0xEE;
        const RoleList list = DecodeRoleList(message.data(), message.size());
        ASSERT_EQ(list.count, 2);
        const RoleRecord& role = list.roles[k];
        EXPECT_EQ(RoleName(role), std::string(32, 'N')) << k;
        EXPECT_EQ((std::vector<int>{role.camp, role.profession, role.level, role.sex, role.hair, role.face}),
                  (std::vector<int>{1, 3, 99, 1, 74, 4}))
            << k;
        // Role 0 takes 99 bytes, 5 to 103, and role 1 takes 100, 104 to 203, so role 0 has one
        // spare byte where role 1 has two. The 0xEE at 43 must not reach the decoded pair.
        EXPECT_EQ((std::vector<int>{role.unused[0], role.unused[1]}), (std::vector<int>{0, 0})) << k;
        EXPECT_EQ(role.equipment[0], roles[k].equipment[0]) << k;
    }
}

}  // namespace
