#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/text_table.h"
#include "handlers/pump_cases.h"
#include "platform/net/net_packet.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_pump.h"
#include "state/module_request.h"
#include "windows/notice_feed_fixture.h"
#include "windows/social/special_msg_ui.h"
#include "world/creature_fixture.h"

namespace worldtest {

// The game server's messages as the pump's cases take them: the sample item and text tables,
// the game screen as the current module, and a dispatcher holding the cases fed from a client
// the test fills. A test makes the windows its cases reach after SetUp and drops them before
// TearDown.
class PumpCasesTest : public creaturetest::CreatureTest {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override {
        CreatureTest::SetUp();
        testing::internal::CaptureStdout();
        ItemManager::Instance()->Load();
        TextTable::Instance()->Load();
        testing::internal::GetCapturedStdout();
        g_nCurModuleID = MODULE_MAIN;
        g_pNetClient = &client;
        InstallPumpCases(dispatcher);
    }
    void TearDown() override {
        g_pNetClient = nullptr;
        g_nCurModuleID = MODULE_NULL;
        delete TextTable::Instance();
        ItemManager::Release();
        CreatureTest::TearDown();
    }

    // Queues the messages and pumps them; what the trace said meanwhile.
    std::string Receive(const std::vector<Bytes>& messages) {
        for (const Bytes& bytes : messages)
            client.queue.push_back(new NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
        testing::internal::CaptureStdout();
        EXPECT_EQ(PumpNetMessages(&client, dispatcher), 0);
        return testing::internal::GetCapturedStdout();
    }
    std::string Receive(const Bytes& bytes) { return Receive(std::vector<Bytes>{bytes}); }

    static std::wstring Message(const char* key) { return TextTable::Instance()->GetMessage(key); }
    // The notices' texts, oldest first.
    static std::vector<std::wstring> NoticeTexts() { return NoticeLines(); }

    FakeNetClient client;
    MessageDispatcher dispatcher;
};

}  // namespace worldtest
