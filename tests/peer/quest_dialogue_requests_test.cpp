// The peer's strict readers of the quest dialogue's and the quest log's requests: a request laid
// out as the client sends it is taken with its values; one byte out of place is refused.
#include "peer/quest_dialogue_requests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "peer/byte_writer.h"
#include "peer/npc_quest_messages.h"

namespace {

using Bytes = std::vector<uint8_t>;
using peer::ByteWriter;

// The quest goes at 12 and four records of 40 bytes follow from 72. In each, the words at 0, 8,
// 12, 16, 20 and 24 are set to -1, so the last one written, for k = 3, is at 72 + 120 + 24 = 216,
// inside the 232 bytes.
Bytes Accept(int32_t quest) {
    ByteWriter request(peer::kMsgNpcAcceptQuest, 232);
    request.I32(12, quest);
    for (size_t k = 0; k < 4; ++k)
        for (size_t at : {0, 8, 12, 16, 20, 24}) request.I32(72 + 40 * k + at, -1);
    return request.Take();
}
// The reward goes in unchecked, so that values the reader must refuse can be built too.
Bytes Complete(int32_t quest, int32_t reward) {
    return ByteWriter(peer::kMsgNpcCompleteQuest, 16).I32(8, quest).I32(12, reward).Take();
}
// The size field in the header keeps its old value; just the length of the data changes.
Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}
// The message is taken by value, so the caller's copy stays as it was. The offset must lie inside
// it, as nothing checks it here.
Bytes Changed(Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
}

TEST(QuestDialogueRequestsTest, WellFormedRequestsAreTakenWithTheirValues) {
    std::string fault;
    EXPECT_EQ(peer::ReadQuestViewRequest(
                  peer::ByteReader(ByteWriter(peer::kMsgNpcQuestView, 12).I32(8, 12).Take()), &fault),
              12);
    EXPECT_EQ(peer::ReadAcceptQuestRequest(peer::ByteReader(Accept(12)), &fault), 12);
    // A reward of -1 is a valid hand-in, whereas -2 is refused in the test below.
    const auto handIn = peer::ReadCompleteQuestRequest(peer::ByteReader(Complete(12, -1)), &fault);
    ASSERT_TRUE(handIn);
    EXPECT_EQ(handIn->reward, -1);
    EXPECT_EQ(peer::ReadCancelQuestRequest(
                  peer::ByteReader(ByteWriter(peer::kMsgNpcCancelQuest, 20).I32(12, 7).Take()), &fault),
              7);
    EXPECT_TRUE(
        peer::ReadFindQuestRequest(peer::ByteReader(ByteWriter(peer::kMsgFindQuest, 8).Take()), &fault));
}

TEST(QuestDialogueRequestsTest, ABreachOfTheLayoutIsRefused) {
    using Read = std::function<bool(const Bytes&)>;
    const Read accept = [](const Bytes& b) {
        return peer::ReadAcceptQuestRequest(peer::ByteReader(b), nullptr).has_value();
    };
    const Read complete = [](const Bytes& b) {
        return peer::ReadCompleteQuestRequest(peer::ByteReader(b), nullptr).has_value();
    };
    // Each row departs from a request the reader would take in one place, so a refusal points at
    // that rule. Byte 20 lies between the quest at 12 and the first record at 72.
    const struct {
        const char* name;
        Read read;
        Bytes bytes;
    } cases[] = {
        {"accept one byte short", accept, Cut(Accept(12), 231)},
        {"accept with an unused byte set", accept, Changed(Accept(12), 20, 1)},
        {"accept with a reward item", accept, Changed(Accept(12), 72, 5)},
        {"accept of quest 2000", accept, Accept(2000)},
        {"hand-in with reward 4", complete, Complete(12, 4)},
        {"hand-in with reward -2", complete, Complete(12, -2)},
        {"hand-in with the wrong size field", complete, Changed(Complete(12, 0), 0, 17)},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.read(c.bytes)) << c.name;
}

}  // namespace
