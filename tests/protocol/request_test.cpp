/*
 * Checks the exact bytes that MakeRequest with SendRequest, and SendHeaderOnly, hand to the
 * network client. The fixture points g_pNetClient at a fake that keeps what is sent, and puts the
 * former pointer back afterwards.
 */
#include "protocol/request.h"

#include <gtest/gtest.h>

#include "fake_net_client.h"
#include "protocol/message_id.h"

namespace {

#pragma pack(push, 1)
struct SampleRequest {
    MessageHeader header;
    uint8_t flag;
    uint32_t value;  // packed right after the flag, where the server reads it
    char name[7];
};
#pragma pack(pop)
// 4 + 1 + 4 + 7 = 16; without packing, value would move from offset 5 to 8.
static_assert(sizeof(SampleRequest) == 16);

class RequestTest : public ::testing::Test {
protected:
    FakeNetClient client;
    INetClient* kept = g_pNetClient;
    void SetUp() override { g_pNetClient = &client; }
    void TearDown() override { g_pNetClient = kept; }
};

TEST_F(RequestTest, ARequestCarriesItsOwnSizeAndNothingButZerosBesideItsFields) {
    SampleRequest r = MakeRequest<SampleRequest>(MSG_SELECT_SERVER);
    r.flag = 1;
    ASSERT_TRUE(SendRequest(r));
    ASSERT_EQ(client.sent.size(), 1u);
    // Size 16, then id 3, both low byte first, then the flag.
    const std::vector<unsigned char> expected = {16, 0, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(client.sent[0], expected);
}

TEST_F(RequestTest, APingIsTheFourHeaderBytesWithSizeFour) {
    ASSERT_TRUE(SendHeaderOnly(MSG_PING));
    ASSERT_EQ(client.sent.size(), 1u);
    // 0x271C is 10012.
    EXPECT_EQ(client.sent[0], (std::vector<unsigned char>{4, 0, 0x1C, 0x27}));
}

TEST_F(RequestTest, WithoutAClientNothingIsSent) {
    g_pNetClient = nullptr;
    EXPECT_FALSE(SendHeaderOnly(MSG_PING));
}

}  // namespace
