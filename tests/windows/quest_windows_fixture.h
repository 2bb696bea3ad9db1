#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "data/text_table.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "state/engine_handles.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_element.h"
#include "windows/login_stage_screen.h"
#include "windows/notice_feed_fixture.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/npc_quest/quest_view_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"
#include "world/quest_entry.h"

namespace questtest {

using Bytes = std::vector<unsigned char>;

inline std::vector<std::pair<float, float>>& Walks() {
    static std::vector<std::pair<float, float>> walks;
    return walks;
}
inline void RecordWalk(float x, float z) { Walks().emplace_back(x, z); }

inline std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

// Both quest windows from the content's layouts on the login stage's screen, with the notice
// feed, the confirmation box and a main player on map 1; requests land in a fake client and
// walks are recorded instead of run. Quest records a test changes are reset afterwards.
class QuestWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory("Log");
        screen.Open(dir.path(), LoginStageScreen::Scripts::Off);
        if (HasFatalFailure()) return;
        worldtest::MakeNoticeFeed();
        LoadMapNames();
        ItemManager::Instance()->Load();
        ASSERT_TRUE(MessageBoxUI::GetInstance()->Init());
        view = QuestViewUI::GetInstance();
        ASSERT_TRUE(view->Init());
        log = QuestInfoUI::GetInstance();
        ASSERT_TRUE(log->Init());
        log->SetWalkStarter(&RecordWalk);
        Walks().clear();
        player.mapId = 1;
        MainPlayer = &player;
        g_pNetClient = &net;
    }
    void TearDown() override {
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
        QuestViewUI::DestroyInstance();
        QuestInfoUI::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        ItemManager::Release();
        for (int32_t quest : touched_) {
            QuestRecord* record = QuestManager::Instance()->GetQuest(quest);
            record->Reset();
            record->explorerPoints.clear();
            for (const auto& point : QuestManager::Instance()->GetQuestInfo(quest)->explorerPoints)
                point->explored = 0;
        }
        screen.Close();
    }

    // The quest's record, emptied: no targets and no rewards, known.
    QuestRecord& Record(int32_t quest) {
        touched_.push_back(quest);
        QuestRecord& record = *QuestManager::Instance()->GetQuest(quest);
        record.Reset();
        record.known = 1;
        for (auto& target : record.itemObjectives) target = {0xFFFF, 0};
        for (auto& target : record.monsterObjectives) target = {0xFFFF, 0};
        for (ItemData& reward : record.rewardItems) reward = ItemData{};
        return record;
    }
    static void Reward(QuestRecord& record, int k, int32_t item, int8_t count = 1) {
        record.rewardItems[k].itemId = item;
        record.rewardItems[k].count = count;
    }
    // The player holds the quest in `state`.
    QuestEntry& Hold(QuestRecord& record, int32_t state = 4) {
        QuestEntry entry;
        entry.record = &record;
        entry.state = state;
        player.quests.push_back(entry);
        return player.quests.back();
    }
    // A GUI notification of `kind` from the element, as the GUI sends it to its receiver.
    static bool Notify(GameWindowBase* window, UI::IGUIElement* caller, int32_t kind) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return window->OnEvent(&event);
    }
    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    static std::wstring Text(int32_t id) { return Element(id)->GetText(); }
    static bool Visible(int32_t id) { return Element(id)->visible; }
    static float Top(int32_t id) { return Element(id)->GetRelativeRect().top; }
    static float Bottom(int32_t id) { return Element(id)->GetRelativeRect().bottom; }
    // The requests sent since the last call.
    std::vector<Bytes> Sent() { return std::exchange(net.sent, {}); }
    static std::vector<std::wstring> Notices() { return worldtest::NoticeLines(); }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CPlayer player;
    QuestViewUI* view = nullptr;
    QuestInfoUI* log = nullptr;

private:
    std::vector<int32_t> touched_;
};

// A request's bytes as the client builds them: zero, with the header and the given 32-bit values.
inline Bytes Request(uint16_t type, size_t size, const std::vector<std::pair<size_t, int32_t>>& values) {
    Bytes bytes(size, 0);
    const uint16_t header[2] = {static_cast<uint16_t>(size), type};
    std::memcpy(bytes.data(), header, sizeof header);
    for (const auto& [at, value] : values) std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

}  // namespace questtest
