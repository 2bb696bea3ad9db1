// The peer's mall and dial messages against the client: the catalogue and its hostile pages go
// through the client's own handler into the mall, the client's purchase and dial requests are
// read back strictly by the peer.
#include "peer/mall_dial_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/module_switch.h"
#include "handlers/mall_cases.h"
#include "peer/byte_reader.h"
#include "peer/byte_writer.h"
#include "peer/message_ids.h"
#include "platform/net/net_packet.h"
#include "protocol/fake_net_client.h"
#include "protocol/mall_requests.h"
#include "protocol/message_pump.h"
#include "windows/items/mall.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Calls the client's handler directly, with no connection or dispatcher between. The size is
// narrowed to 16 bits, so a message must stay below 65536 bytes.
void Deliver(const Bytes& message) {
    const NetPacket packet(message.data(), static_cast<uint16_t>(message.size()));
    OnMallItemData(packet);
}

// One entry per page, holding its number of goods: {2, 1, 1} means three pages, the first with two
// goods.
std::vector<size_t> PageSizes(const CMall& mall) {
    std::vector<size_t> sizes;
    for (const auto& page : mall.GetCatalogue()) sizes.push_back(page.size());
    return sizes;
}

TEST(PeerMallMessages, TheCatalogueOpensTheMallAndHostilePagesChangeNothing) {
    CMall* mall = CMall::GetInstance();
    const std::vector<Bytes> catalogue = peer::MallCatalogue();
    ASSERT_EQ(catalogue.size(), 3u);
    for (const Bytes& page : catalogue) Deliver(page);
    EXPECT_TRUE(mall->IsShown());
    EXPECT_EQ(PageSizes(*mall), (std::vector<size_t>{2, 1, 1}));
    EXPECT_EQ(mall->FindGood(0, 0)->record.discount, 85);
    EXPECT_EQ(mall->FindGood(1, 0)->record.discount, 80);

    const std::vector<Bytes> hostile = peer::HostileMallPages();
    // Leaves out the last page, which is delivered separately below because, unlike the others, it
    // does change the catalogue.
    for (size_t i = 0; i + 1 < hostile.size(); ++i) {
        Deliver(hostile[i]);
        EXPECT_EQ(PageSizes(*mall), (std::vector<size_t>{2, 1, 1})) << "hostile page " << i;
    }
    Deliver(hostile.back());
    EXPECT_EQ(PageSizes(*mall), (std::vector<size_t>{1})) << "category 0 starts anew";
    CMall::DestroyInstance();
}

TEST(PeerMallMessages, ThePeerReadsTheClientsPurchaseStrictly) {
    FakeNetClient net;
    // SendMallSell takes no client argument and sends through this global. The fake is put there
    // for the call and taken out again, since `net` lives only as long as the test body.
    g_pNetClient = &net;
    ASSERT_TRUE(SendMallSell(1, 2, 3, 4004));
    g_pNetClient = nullptr;
    ASSERT_EQ(net.sent.size(), 1u);
    std::string fault;
    const auto sell = peer::ReadMallSell(peer::ByteReader(net.sent[0]), &fault);
    ASSERT_TRUE(sell) << fault;
    EXPECT_EQ(sell->page, 1);
    EXPECT_EQ(sell->index, 2);
    EXPECT_EQ(sell->count, 3);
    EXPECT_EQ(sell->itemId, 4004);

    Bytes padded = net.sent[0];
    padded.resize(24);
    // The size in the header is raised along with the buffer, so the two agree and the refusal
    // rests on the extra bytes alone.
    padded[0] = 24;
    EXPECT_FALSE(peer::ReadMallSell(peer::ByteReader(padded), &fault)) << "four stray bytes are refused";
}

TEST(PeerDialMessages, GoldBoxRequestsAreReadStrictly) {
    // `stray` is the offset of an extra nonzero byte; 0 means none, which costs nothing, as offset
    // 0 belongs to the header.
    auto box = [](uint8_t op, uint8_t slot, size_t stray) {
        peer::ByteWriter m(peer::kMsgGoldBox, 16);
        m.U8(4, op).I32(8, 4431).U8(12, slot);
        if (stray) m.U8(stray, 1);
        return m.Take();
    };
    // Slot 95 is the last one taken and 96 the first refused; operation 3 is refused whatever the
    // slot. The stray bytes at 5 and 13 lie in the gaps behind the operation at 4 and the slot at
    // 12, which must be zero.
    const struct {
        Bytes bytes;
        bool taken;
    } cases[] = {
        {box(0, 2, 0), true},   {box(1, 95, 0), true}, {box(7, 0, 0), true},   {box(3, 0, 0), false},
        {box(6, 96, 0), false}, {box(2, 0, 5), false}, {box(2, 0, 13), false},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_EQ(peer::ReadGoldBox(peer::ByteReader(c.bytes), &fault).has_value(), c.taken)
            << int(c.bytes[4]) << " slot " << int(c.bytes[12]) << ": " << fault;
    }
}

}  // namespace
