/*
 * Runs the message pump over a FakeNetClient and checks the way of a packet: offered to the login,
 * move and skill handlers in turn, then to the case installed for its id, and deleted at the end.
 * The handlers write each offer to g_calls and the packets count their deletion in g_deleted, so a
 * test compares those with what it queued. The last tests cover the global client and dispatcher
 * and the rules for installing handlers.
 */
#include "protocol/message_pump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_net_client.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_id.h"

namespace {

// Global because the handlers are plain functions with no place for a test's own state; SetUp
// clears both.
std::vector<std::string> g_calls;
int g_deleted = 0;

// A message whose deletion the test counts.
class CountedPacket : public NetPacket {
public:
    CountedPacket(uint16_t type, uint16_t size, uint8_t tag = 0)
        : NetPacket(Bytes(type, size, tag).data(), size) {}
    ~CountedPacket() noexcept(false) override { ++g_deleted; }

    static std::vector<unsigned char> Bytes(uint16_t type, uint16_t size, uint8_t tag) {
        // At least five bytes, so that the tag at offset 4 exists even for a smaller size; the
        // size field still holds the number asked for. Size comes first and type second, two bytes
        // each: on a little-endian machine type 2, size 8 and tag 1 start with 08 00 02 00 01.
        std::vector<unsigned char> b(size < 5 ? 5 : size, 0);
        std::memcpy(b.data(), &size, 2);
        std::memcpy(b.data() + 2, &type, 2);
        b[4] = tag;
        return b;
    }
};

// A message whose clean-up fails.
class FaultyPacket : public NetPacket {
public:
    explicit FaultyPacket(uint16_t type) : NetPacket(CountedPacket::Bytes(type, 8, 0).data(), 8) {}
    // Without noexcept(false) the throw would end the process through std::terminate before the
    // pump could catch it.
    ~FaultyPacket() noexcept(false) override { throw 1; }
};

// Gives, for example, "login 2/1" for type 2 with tag 1; the tag tells apart packets of the same
// type.
std::string Describe(const char* who, NetPacket* p) {
    return std::string(who) + " " + std::to_string(p->GetType()) + "/" + std::to_string(p->GetData()[4]);
}

// A handler returns 1 to claim the packet, which ends its way, and 0 to let it go on to the next
// stage.
int LoginStage(NetPacket* p) {
    g_calls.push_back(Describe("login", p));
    return p->GetType() == MSG_LOGIN_RETURN_INFO ? 1 : 0;
}
int MoveStage(NetPacket* p) {
    g_calls.push_back(Describe("move", p));
    return p->GetType() == MSG_WALK_BEGIN ? 1 : 0;
}
int SkillStage(NetPacket* p) {
    g_calls.push_back(Describe("skill", p));
    return p->GetType() == MSG_SKILL ? 1 : 0;
}
void GoldBoxCase(NetPacket* p) { g_calls.push_back(Describe("case", p)); }

class MessagePumpTest : public ::testing::Test {
protected:
    FakeNetClient client;
    MessageDispatcher dispatcher;

    void SetUp() override {
        g_calls.clear();
        g_deleted = 0;
        dispatcher.SetHandler(MessageStage::kLogin, LoginStage);
        dispatcher.SetHandler(MessageStage::kMove, MoveStage);
        dispatcher.SetHandler(MessageStage::kSkill, SkillStage);
        dispatcher.SetCase(MSG_GOLD_BOX_RETURN, GoldBoxCase);
    }
    void Queue(uint16_t type, uint16_t size, uint8_t tag = 0) {
        // The queue owns the packet until the pump pops it; one that stays queued is deleted by
        // the fake client's destructor.
        client.queue.push_back(new CountedPacket(type, size, tag));
    }
};

TEST_F(MessagePumpTest, WithoutAClientThePumpAnswersMinusOne) {
    EXPECT_EQ(PumpNetMessages(nullptr, dispatcher), -1);
    // Other tests in the process share this pointer, so it is put back afterwards.
    INetClient* kept = g_pNetClient;
    g_pNetClient = nullptr;
    EXPECT_EQ(ProcessNetMessages(), -1);
    g_pNetClient = kept;
}

TEST_F(MessagePumpTest, ALostConnectionAnswersMinusOneAndLeavesTheQueueAlone) {
    Queue(MSG_LOGIN_RETURN_INFO, 8);
    client.state = INetClient::kStateLost;
    EXPECT_EQ(PumpNetMessages(&client, dispatcher), -1);
    // Zero fronts and pops show that the state is looked at before the queue is touched.
    EXPECT_EQ(client.fronts, 0);
    EXPECT_EQ(client.pops, 0);
    EXPECT_EQ(client.queue.size(), 1u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(MessagePumpTest, AnEmptyQueueIsAskedOnceAndPoppedOnce) {
    // The pop on an empty queue returns -1, which must not become the pump's answer: that value is
    // kept for a missing or lost connection.
    EXPECT_EQ(PumpNetMessages(&client, dispatcher), 0);
    EXPECT_EQ(client.fronts, 1);
    EXPECT_EQ(client.pops, 1);
}

TEST_F(MessagePumpTest, EveryQueuedMessageIsHandledInArrivalOrderAndDeletedOnce) {
    Queue(MSG_LOGIN_RETURN_INFO, 8, 1);
    Queue(MSG_LOGIN_RETURN_INFO, 8, 2);
    Queue(MSG_LOGIN_RETURN_INFO, 8, 3);
    EXPECT_EQ(PumpNetMessages(&client, dispatcher), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"login 2/1", "login 2/2", "login 2/3"}));
    EXPECT_EQ(g_deleted, 3);
    EXPECT_TRUE(client.queue.empty());
}

TEST_F(MessagePumpTest, StagesAreOfferedInOrderAndAClaimedMessageGoesNoFurther) {
    Queue(MSG_GOLD_BOX_RETURN, 16);
    Queue(MSG_SKILL, 40);
    Queue(MSG_WALK_BEGIN, 40);
    EXPECT_EQ(PumpNetMessages(&client, dispatcher), 0);
    // No handler claims 10100, so it passes all three and reaches its case. 10033 ends at the
    // skill handler and 10013 at the move handler.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"login 10100/0", "move 10100/0", "skill 10100/0",
                                                 "case 10100/0", "login 10033/0", "move 10033/0",
                                                 "skill 10033/0", "login 10013/0", "move 10013/0"}));
    EXPECT_EQ(g_deleted, 3);
}

TEST_F(MessagePumpTest, MessagesNothingTakesAreTracedAsUnknownAndDeleted) {
    // A null handler takes out the case that SetUp installed.
    dispatcher.SetCase(MSG_GOLD_BOX_RETURN, nullptr);
    // An id outside the protocol, an id the client only sends, and a case nobody installed.
    for (uint16_t type : {uint16_t{9999}, uint16_t{MSG_GAMESERVER_LOGIN}, uint16_t{MSG_GOLD_BOX_RETURN}}) {
        SCOPED_TRACE(type);
        Queue(type, 16);
        testing::internal::CaptureStdout();
        EXPECT_EQ(PumpNetMessages(&client, dispatcher), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "unknow message\n" + std::to_string(type) + "\n");
    }
    EXPECT_EQ(g_deleted, 3);
}

TEST_F(MessagePumpTest, AMessageShorterThanItsLayoutIsLoggedAndDroppedBeforeAnyHandler) {
    Queue(MSG_OBJECTINFO, 100);
    // Exactly the minimum size, which must pass: a packet is dropped for being shorter, not for
    // being equal.
    Queue(MSG_OBJECTINFO, MinimumMessageSize(MSG_OBJECTINFO));
    testing::internal::CaptureStderr();
    EXPECT_EQ(PumpNetMessages(&client, dispatcher), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("MSG_OBJECTINFO (10017) of 100 bytes is shorter than its 346; dropped"),
              std::string::npos)
        << log;
    // Only the second one, exactly as long as its fixed fields, was offered.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"login 10017/0", "move 10017/0", "skill 10017/0"}));
    EXPECT_EQ(g_deleted, 2);
}

TEST_F(MessagePumpTest, AFaultWhileDeletingIsLoggedAndThePumpGoesOn) {
    client.queue.push_back(new FaultyPacket(MSG_LOGIN_RETURN_INFO));
    Queue(MSG_LOGIN_RETURN_INFO, 8, 7);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PumpNetMessages(&client, dispatcher), 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("CATCH: *** SAFE_RELEASE() crash! *** at .\\Msg\\NetMessage, 3453"),
              std::string::npos);
    // Both packets were handled, the faulty one before its deletion threw. The count below is 1
    // because FaultyPacket does not count itself.
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(MessagePumpTest, AConnectionLostWhileHandlingStopsThePumpWithTheRestQueued) {
    // Static, so that the lambda can use it without a capture; a lambda with captures would not
    // convert to a plain function pointer.
    static FakeNetClient* s_client;
    s_client = &client;
    dispatcher.SetHandler(MessageStage::kLogin, [](NetPacket* p) {
        g_calls.push_back(Describe("login", p));
        s_client->Close();
        return 1;
    });
    Queue(MSG_LOGIN_RETURN_INFO, 8, 1);
    Queue(MSG_LOGIN_RETURN_INFO, 8, 2);
    // The first packet is still finished and popped; the state is looked at again before the
    // second, which stays queued.
    EXPECT_EQ(PumpNetMessages(&client, dispatcher), -1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"login 2/1"});
    EXPECT_EQ(client.queue.size(), 1u);
}

TEST_F(MessagePumpTest, ProcessNetMessagesUsesTheGlobalClientAndDispatcher) {
    MessageDispatcher& global = GetMessageDispatcher();
    // Cleared before and after, as the dispatcher is shared by the process. With the skill handler
    // alone installed, a stage with no handler is passed over and leaves no entry in g_calls.
    global.Clear();
    global.SetHandler(MessageStage::kSkill, SkillStage);
    INetClient* kept = g_pNetClient;
    g_pNetClient = &client;
    Queue(MSG_SKILL, 40, 9);
    EXPECT_EQ(ProcessNetMessages(), 0);
    g_pNetClient = kept;
    global.Clear();
    EXPECT_EQ(g_calls, std::vector<std::string>{"skill 10033/9"});
}

TEST(MessageDispatcherTest, CasesAreInstalledOnlyForIdsThePumpItselfTakes) {
    MessageDispatcher d;
    EXPECT_TRUE(d.SetCase(MSG_PING, GoldBoxCase));
    EXPECT_TRUE(d.SetCase(_MSG_REPETITION_MEMBER, GoldBoxCase));
    EXPECT_FALSE(d.SetCase(MSG_SKILL, GoldBoxCase));             // the skill handler's
    EXPECT_FALSE(d.SetCase(MSG_PRENTICE, GoldBoxCase));          // beyond the switch
    EXPECT_FALSE(d.SetCase(MSG_GAMESERVER_LOGIN, GoldBoxCase));  // only ever sent
    EXPECT_FALSE(d.SetCase(10005, GoldBoxCase));                 // unused id
    // These two stages take no handler, so installing one is refused, as it is for the ids above
    // that have no case.
    EXPECT_FALSE(d.SetHandler(MessageStage::kPump, LoginStage));
    EXPECT_FALSE(d.SetHandler(MessageStage::kNone, LoginStage));
}

}  // namespace
