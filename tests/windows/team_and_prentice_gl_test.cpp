// The team window's member frames with the leader's menu, and the master and apprentice page of
// the relation window with its partners, drawn through the engine on the OpenGL device.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/net_packet.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "ui/gui_tab_bar.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/social/prentice.h"
#include "windows/social/relation_ui.h"
#include "windows/social/team_ui.h"
#include "world/player.h"

namespace {

class TeamScreenGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        player.SetName("Hero");
        MainPlayer = &player;
    }
    void TearDown() override {
        CTeamUI::DestroyInstance();
        CPrentice::DestroyInstance();
        CRelationUI::DestroyInstance();
        MainPlayer = nullptr;
        g_vecMapNames.clear();
        windowstest::ContentScreenGl::TearDown();
    }

    CPlayer player;
};

TeamMember Member(int32_t id, const char* name, uint8_t profession, int32_t hp, int32_t maxHp,
                  int32_t number) {
    TeamMember member;
    member.id = id;
    std::strcpy(member.name, name);
    member.profession = profession;
    member.values[0] = hp;
    member.values[1] = maxHp;
    member.values[2] = number;
    return member;
}

struct ListedPartner {
    const char* name;
    uint16_t line, level;
    uint8_t online;
};

// MSG_PRENTICE_LIST (316 bytes): the count at 4, the records of 38 bytes from 8, the head at
// 236, the text at 274 and the two numbers at 308 and 312.
std::vector<uint8_t> PartnerList(const std::vector<ListedPartner>& partners, const ListedPartner& head,
                                 const std::string& text, int32_t first, int32_t second) {
    std::vector<uint8_t> bytes(316, 0);
    const auto put = [&bytes](size_t at, const void* value, size_t size) {
        std::memcpy(&bytes[at], value, size);
    };
    const uint16_t header[2] = {316, 10197};
    put(0, header, sizeof header);
    const int32_t count = static_cast<int32_t>(partners.size());
    put(4, &count, 4);
    const auto record = [&](size_t at, const ListedPartner& partner) {
        put(at, partner.name, std::strlen(partner.name));
        put(at + 32, &partner.line, 2);
        put(at + 34, &partner.level, 2);
        bytes[at + 36] = partner.online;
    };
    for (size_t i = 0; i < partners.size(); ++i) record(8 + 38 * i, partners[i]);
    record(236, head);
    put(274, text.data(), text.size());
    put(308, &first, 4);
    put(312, &second, 4);
    return bytes;
}

// Three members, the first leading, one at a third of its health and one without any maximum;
// the menu opened on the second frame for the player, who leads none of them.
TEST_F(TeamScreenGl, TheFramesShowHealthProfessionAndCrownBesideTheMenu) {
    CTeamUI* team = CTeamUI::GetInstance();
    ASSERT_TRUE(team->Init());
    const TeamMember members[] = {Member(20, "Lead", 0, 900, 900, 41), Member(21, "Mender", 2, 300, 900, 38),
                                  Member(22, "Scout", 3, 50, 0, 12)};
    for (int frame = 0; frame < 3; ++frame) {
        player.team[frame] = members[frame];
        ASSERT_TRUE(team->SetMember(frame, &members[frame], frame));
    }
    player.teamLeaderId = 20;
    team->UpdateMembers();
    UI::GUIEvent click;
    click.type = UI::GUIEventGUI;
    click.guiKind = UI::WindowClicked;
    click.caller = gui->GetElementById(CTeamUI::kFirstFrameId + CTeamUI::kFrameIdStep, true);
    click.mouseX = 190;
    click.mouseY = 150;
    ASSERT_TRUE(team->OnEvent(&click));
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/team_frames.png", Frame()));
}

// The relation window needs a taller screen than the picture tests' usual one.
class MasterPageScreenGl : public TeamScreenGl {
protected:
    MasterPageScreenGl() {
        windowWidth = 380;
        windowHeight = 512;
    }
};

// The page of a master with two apprentices online and one offline, its own record at the head;
// the list's text and first number under it.
TEST_F(MasterPageScreenGl, TheMasterPageListsThePartnersOnlineFirst) {
    LoadMapNames();
    CRelationUI* relations = CRelationUI::GetInstance();
    ASSERT_TRUE(relations->Init());
    relations->SetPlayer(&player);
    player.level = 55;
    CPrentice* page = CPrentice::GetInstance();
    ASSERT_TRUE(page->Init());
    page->SetReady(true);
    relations->Show(true);
    UI::IGUIElement* window = relations->GetFrame();
    window->SetPosition(4.0f, 4.0f);
    auto* tabs = dynamic_cast<UI::GUITabBar*>(gui->GetElementById(120300, true));
    ASSERT_NE(tabs, nullptr);
    tabs->SetActiveTab(2);
    const std::vector<uint8_t> list = PartnerList({{"Wren", 0, 22, 0}, {"Ivy", 2, 31, 1}, {"Oak", 1, 18, 1}},
                                                  {"Hero", 1, 55, 1}, "Three apprentices", 120, 0);
    page->Refresh(NetPacket(list.data(), static_cast<uint16_t>(list.size())));
    window->UpdateRenderBuffer();
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/master_page.png", Frame()));
}

}  // namespace
