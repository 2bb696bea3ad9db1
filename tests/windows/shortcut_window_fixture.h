/*
 * Builds a small game environment for window tests: real layouts and texts linked into a temporary
 * directory, beside skill, magic and item files written by the test. SetUp loads the singletons
 * from these files and points the globals at the fixture's own player, connection and clock, then
 * makes the windows that need them. Tests fill bag slots with Give, build GUI events with Notice
 * and read the requests back with Sent. TearDown takes everything down again, so that the next
 * test loads its own files.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/item_manager.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "platform/win/clock.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "support/temp_dir.h"
#include "ui/gui_fake_engine.h"
#include "ui/interface_mgr.h"
#include "windows/items/item_bags_ui.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/hand_ui.h"
#include "windows/window_test_support.h"
#include "world/player.h"

namespace windowstest {

// The content's layouts and texts on the fake GUI, with a skill file, a magic table and an item
// table of the test's own; a main player with role 1234 and its bags, the cursor item, the bags
// window and the notice feed, and a clock long past the one-second gate.
//   skills: 300 ground, 301 and 302 at the target, 303 on oneself, 310 and 311 return home;
//           301 cools 10 s, 311 (the scroll's) 30 s.
//   items:  4005 a heal remedy, 4035 a mana remedy, 4100 a return scroll using skill 311.
class ShortcutWindowTest : public ::testing::Test {
protected:
    // The order matters: files before the loaders that read them, and globals before the windows
    // that may use them.
    void SetUp() override {
        namespace fs = std::filesystem;
        // The links need an absolute target, because a relative one would be resolved from the
        // link's own directory and not from the working directory.
        const fs::path content = fs::canonical(testsupport::ContentDir());
        fs::create_directories(dir.path() / "root" / "Settings" / "Sys");
        // Only these two folders come from the real content. Settings is the test's own, so
        // skill.ini can be written without touching the content.
        for (const char* folder : {"UI", "Text"})
            fs::create_directory_symlink(content / "Localization" / "zh_cn" / folder,
                                         dir.path() / "root" / folder);
        dir.Write("root/Settings/Sys/skill.ini",
                  "[Magic]\r\ntarget_ak=301,302\r\nground_ak=300\r\nadd_self=303\r\n"
                  "backhaul_magic=310,311\r\nbackhaul_scroll=4100\r\n");
        // Must precede the text table's loading and the template path below, which is built from
        // this root.
        sbase::SetLocalizationRoot((dir.path() / "root").string());
        ASSERT_TRUE(TextTable::Instance()->Load());
        g_pGUIManager = fixture.gui;
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(
            sbase::GetLocalizationRoot() + "/UI/Base/template.xml", false));

        dir.Write(
            "magic.ini",
            "[parameter]\r\nMagicCount=9999\r\n"
            "[300]\r\nName=quake\r\nIconPos=36,0\r\nKind=1\r\nTarget=16\r\nEquipRequest=-1\r\nCtrlType=3\r\n"
            "[301]\r\nName=bolt\r\nIconPos=72,0\r\nKind=3\r\nCoolingTime=10\r\nTarget=4\r\nEquipRequest=-"
            "1\r\nCtrlType=3\r\n"
            "[302]\r\nName=bolt2\r\nIconPos=108,0\r\nKind=3\r\nTarget=4\r\nEquipRequest=-1\r\nCtrlType=3\r\n"
            "[303]\r\nName=ward\r\nIconPos=144,0\r\nKind=5\r\nEquipRequest=-1\r\nCtrlType=3\r\n"
            "[310]\r\nName=home\r\nIconPos=180,0\r\nKind=6\r\nEquipRequest=-1\r\nCtrlType=3\r\n"
            "[311]\r\nName=scroll\r\nIconPos=216,0\r\nKind=7\r\nCoolingTime=30\r\nEquipRequest=-"
            "1\r\nCtrlType=3\r\n");
        // The global is a plain pointer, so the fixture keeps the file object alive for as long as
        // the test runs.
        magic = std::make_unique<sbase::CIni>((dir.path() / "magic.ini").c_str(), false);
        g_pMagicIni = magic.get();
        // Drops a manager left by an earlier test, so the new one is made while g_pMagicIni points
        // at this test's table.
        SpellManager::Release();
        SpellManager::Instance();

        // Item 4100 names skill 311, so its 30 seconds of cooling come from the magic table above.
        // The ore, 4200, has neither a use nor a skill and serves as an item that is no remedy or
        // scroll.
        dir.Write("items.xml",
                  "<?xml version=\"1.0\" encoding=\"gb2312\" ?>\n<ItemBaseAttribute>\n<Potions>\n"
                  "<Heal ID=\"4005\" Use=\"1\" Skill=\"-1\" Overlap=\"20\" Icon=\"0,36\"/>\n"
                  "<Mana ID=\"4035\" Use=\"1\" Skill=\"-1\" Overlap=\"20\" Icon=\"36,36\"/>\n"
                  "<Home ID=\"4100\" Use=\"1\" Skill=\"311\" Overlap=\"20\" Icon=\"72,36\"/>\n"
                  "<Ore ID=\"4200\" Skill=\"-1\" Icon=\"108,36\"/>\n"
                  "</Potions>\n</ItemBaseAttribute>\n");
        // Keeps whatever the loader prints out of the test's output.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(ItemManager::Instance()->LoadItemBases("items.xml"));
        testing::internal::GetCapturedStdout();

        clock.Set(100000);
        platform::SetClockSource(&clock);
        player.roleId = 1234;
        player.SetBagCount(1);
        MainPlayer = &player;
        g_pNetClient = &net;
        net.state = INetClient::kStateConnected;
        HandUI::GetInstance();
        ItemBagsUI::GetInstance();
        worldtest::MakeNoticeFeed();
    }
    // Undoes SetUp from the windows back to the tables. The windows go before the managers and the
    // player, and the interface is released while g_pGUIManager is still set. g_pMagicIni is
    // cleared here because the object behind it dies with the fixture.
    void TearDown() override {
        worldtest::DropNoticeFeed();
        ItemBagsUI::DestroyInstance();
        HandUI::DestroyInstance();
        SpellManager::Release();
        ItemManager::Release();
        g_pMagicIni = nullptr;
        g_pNetClient = nullptr;
        MainPlayer = nullptr;
        platform::SetClockSource(nullptr);
        InterfaceMgr::Release();
        g_pGUIManager = nullptr;
        delete TextTable::Instance();
    }

    // Puts `count` of the item into bag 0's slot.
    void Give(int32_t slot, int32_t itemId, int8_t count = 1) {
        // Overwrites whatever the slot held. Neither the slot nor the count is checked here, so
        // the item's Overlap of 20 does not limit the count.
        ItemRecord& record = player.bags[0].slots[slot];
        CreateItemRecord(itemId, -1, -1, -1, -1, -1, 0, 0, count, &record);
    }
    // Gives copies of the packets of one type in sending order. The type is little-endian in bytes
    // 2 and 3, and packets shorter than four bytes are skipped.
    std::vector<std::vector<unsigned char>> Sent(uint16_t type) const {
        std::vector<std::vector<unsigned char>> found;
        for (const auto& bytes : net.sent)
            if (bytes.size() >= 4 && (bytes[2] | bytes[3] << 8) == type) found.push_back(bytes);
        return found;
    }
    // Only builds the event; the test itself must hand it to a window.
    static UI::GUIEvent Notice(UI::IGUIElement* caller, int32_t kind) { return GuiNotice(caller, kind); }

    // Declared first and so destroyed last, after the members that were loaded from its files.
    testsupport::ScopedTempDir dir;
    uitest::GUIFixture fixture;
    CPlayer player;
    FakeNetClient net;
    platform::ManualClock clock;
    std::unique_ptr<sbase::CIni> magic;
};

}  // namespace windowstest
