#include "windows/social/prentice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "peer/team_messages.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_id.h"
#include "protocol/message_pump.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "support/temp_dir.h"
#include "ui/color.h"
#include "ui/gui_element.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/interface_mgr.h"
#include "windows/login_stage_screen.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/message_box_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

constexpr int32_t kMainId = 7;

std::wstring Msg(const char* key) { return TextTable::Instance()->GetMessage(key); }

uint32_t Argb(const Color& colour) {
    return static_cast<uint32_t>(colour.a) << 24 | colour.r << 16 | colour.g << 8 | colour.b;
}

// The master and apprentice page bound in the relation window's layout on the login stage's
// screen, for the main player "Hero", with the notice feed, the chat, the confirmation box and the
// requests it sends.
class PrenticePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.Open(dir.path(), LoginStageScreen::Scripts::Off);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(InterfaceMgr::GetInstance()->LoadUI(sbase::GetLocalizationRoot() + "/UI/XML/Relation.xml",
                                                        false));
        LoadMapNames();
        ASSERT_GT(g_vecMapNames.size(), 2u);
        MainPlayer = GetMainModuleState().registry.AddPlayer(kMainId, "Hero", 0.0f, 0.0f, 1);
        MainPlayer->level = 30;
        g_pNetClient = &net;
        worldtest::MakeNoticeFeed();
        worldtest::ShowOnlyNoticeKind(PERSONAL_MSG_OTHER);
        worldtest::MakeChat();
        ASSERT_TRUE(MessageBoxUI::GetInstance()->Init());
        page = CPrentice::GetInstance();
        ASSERT_TRUE(page->Init());
        page->SetReady(true);
        list = dynamic_cast<UI::GUIListBox*>(Element(CPrentice::kPartnerList));
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        CPrentice::DestroyInstance();
        MessageBoxUI::DestroyInstance();
        worldtest::DropChat();
        worldtest::DropNoticeFeed();
        g_pNetClient = nullptr;
        GetMainModuleState().registry.ReleaseAll();
        MainPlayer = nullptr;
        g_vecMapNames.clear();
        screen.Close();
    }

    static UI::IGUIElement* Element(int32_t id) { return g_pGUIManager->GetElementById(id, true); }
    bool Click(int32_t id) {
        UI::GUIEvent event;
        event.type = UI::GUIEventGUI;
        event.guiKind = UI::Clicked;
        event.caller = Element(id);
        return page->OnEvent(&event);
    }
    void List(const std::vector<peer::Partner>& partners, const peer::Partner& head,
              std::optional<int32_t> claimed = std::nullopt) {
        const std::vector<uint8_t> bytes = peer::PrenticeList(partners, head, "note", -3, 9, claimed);
        page->Refresh(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    }
    // A row's three texts: name, level, line.
    std::vector<UI::IGUIElement*> RowTexts(int row) const {
        UI::GUIListItem* item = list->GetItem(row);
        if (!item) return {};
        const size_t first = item->GetHighlight() ? 1 : 0;
        return {item->GetChild(first), item->GetChild(first + 1), item->GetChild(first + 2)};
    }
    std::wstring RowName(int row) const {
        const std::vector<UI::IGUIElement*> texts = RowTexts(row);
        return texts.empty() ? L"" : texts[0]->GetText();
    }
    std::vector<std::wstring> RowNames() const {
        std::vector<std::wstring> names;
        for (int row = 0; row < list->GetItemCount(); ++row) names.push_back(RowName(row));
        return names;
    }
    // The strip keeps six lines and folds a repeat into its previous copy, so a case marks where
    // it starts and reads the lines after its mark.
    static void MarkStrip() { CChatUI::Find()->AddSystemLine(kStripMark); }
    static std::vector<std::wstring> StripSinceMark() {
        const std::vector<std::wstring> lines = worldtest::SystemLines();
        const auto mark = std::find(lines.rbegin(), lines.rend(), kStripMark);
        return {mark.base(), lines.end()};
    }
    static constexpr const wchar_t* kStripMark = L"--";
    // The records sent since the last call.
    std::vector<std::vector<unsigned char>> Sent() {
        std::vector<std::vector<unsigned char>> sent;
        sent.swap(net.sent);
        return sent;
    }
    static std::string NameAt(const std::vector<unsigned char>& record, size_t at) {
        return std::string(reinterpret_cast<const char*>(record.data() + at));
    }
    static int32_t OperationOf(const uint8_t* record) {
        int32_t operation;
        std::memcpy(&operation, record + 4, sizeof operation);
        return operation;
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    FakeNetClient net;
    CPrentice* page = nullptr;
    UI::GUIListBox* list = nullptr;
};

const peer::Partner kSelf{"Hero", 1, 50, 1};
const peer::Partner kAway{"Away", 1, 40, 0};
const peer::Partner kGone{"Gone", 2, 41, 0};
const peer::Partner kHere{"Here", 2, 42, 1};
const peer::Partner kBoss{"Boss", 1, 60, 1};

// The rows: the head unless it is the player, then the others online first; the texts grey or,
// online, orange; the list's text and numbers.
TEST_F(PrenticePageTest, TheRowsShowTheHeadThenOnlinePartnersWithLevelAndLine) {
    List({kAway, kSelf, kGone, kHere}, kBoss);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Boss", L"Here", L"Away", L"Gone"}));
    const std::vector<UI::IGUIElement*> here = RowTexts(1);
    ASSERT_EQ(here.size(), 3u);
    EXPECT_EQ(here[1]->GetText(), L"Lv. 42");
    EXPECT_EQ(here[2]->GetText(), std::wstring(GetMapNameText(2)));
    EXPECT_NE(here[2]->GetText(), Msg("Offline"));
    const std::vector<UI::IGUIElement*> away = RowTexts(2);
    EXPECT_EQ(away[2]->GetText(), Msg("Offline"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Argb(here[i]->fontColor), 0xFFFF9900u) << i;
        EXPECT_EQ(Argb(away[i]->fontColor), 0xFF7F7F7Fu) << i;
    }
    EXPECT_EQ(Element(CPrentice::kListText)->GetText(), L"note");
    EXPECT_EQ(Element(CPrentice::kFirstNumber)->GetText(), L"-3");
    EXPECT_EQ(Element(CPrentice::kSecondNumber)->GetText(), L"9");
    EXPECT_FALSE(Element(CPrentice::kSecondNumber)->visible);
    EXPECT_FALSE(Element(CPrentice::kInviteButton)->visible);

    // The head is the player: the sorted partners alone.
    List({kAway, kHere}, kSelf);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Here", L"Away"}));
}

// The list holds a row for each name it shows, read from as many records as the count says, held
// to what the message holds: none for 0; six for a claim of 7 (the seventh would be the head
// record); as many as a short message holds. The head besides every partner gets a row of its
// own, and the zeroed records of a count past the filled ones get none.
TEST_F(PrenticePageTest, TheRowsFollowTheNamesOfTheCountHeldToWhatTheMessageHolds) {
    const std::vector<peer::Partner> six{kAway,           kGone,           kHere,
                                         {"P4", 1, 1, 0}, {"P5", 1, 1, 0}, {"P6", 1, 1, 0}};
    List(six, kSelf, 7);
    EXPECT_EQ(list->GetItemCount(), 6);
    EXPECT_EQ(page->GetPartners().size(), 6u);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Here", L"Away", L"Gone", L"P4", L"P5", L"P6"}));

    List({kAway, kGone}, kBoss);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Boss", L"Away", L"Gone"}));

    List({kSelf, kHere}, kBoss, 7);
    EXPECT_EQ(RowNames(), (std::vector<std::wstring>{L"Boss", L"Here"}));
    EXPECT_EQ(page->GetRows(), (std::vector<std::string>{"Boss", "Here"}));
    EXPECT_EQ(page->GetPartners().size(), 2u);

    List({}, kSelf, 0);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(page->GetPartners().empty());
    EXPECT_FALSE(Element(CPrentice::kAbandonButton)->IsEnable());

    // Called with a message cut after two records, only those two are read.
    std::vector<uint8_t> bytes = peer::PrenticeList(six, kSelf, "", 0, 0);
    bytes.resize(8 + 38 * 2 + 10);
    page->Refresh(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    EXPECT_EQ(list->GetItemCount(), 2);
    ASSERT_EQ(page->GetPartners().size(), 2u);
    EXPECT_STREQ(page->GetPartners()[1].name, "Gone");

    // A negative count drops the message.
    List({kHere}, kSelf, -1);
    EXPECT_EQ(list->GetItemCount(), 2);
}

// A partner's name filling its field is cut to leave its terminator.
TEST_F(PrenticePageTest, NamesFillingTheirFieldsAreCutAndTerminated) {
    List({kAway}, kSelf);
    std::vector<uint8_t> bytes = peer::Unterminated(peer::PrenticeList({kAway}, kSelf, "", 0, 0), 8, 32);
    page->Refresh(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    EXPECT_STREQ(page->GetPartners()[0].name, std::string(31, 'x').c_str());
    EXPECT_EQ(RowName(0), std::wstring(31, L'x'));

    bytes = peer::PrenticeNotice(20, 0, std::string(40, 'y'));
    page->OnNotice(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    EXPECT_EQ(worldtest::NoticeLines(),
              std::vector<std::wstring>{Msg("Prentice_AbandonPrentice") + std::wstring(31, L'y')});
}

TEST_F(PrenticePageTest, EveryNoticeCodeJoinsItsTexts) {
    const std::wstring name = L"Pupil", number = L"12";
    const struct {
        int32_t code;
        std::wstring text;
    } cases[] = {
        {8, Msg("YourPrentice") + name + Msg("Prentice_Upgrade") + number},
        {9, Msg("YourPrentice") + name + Msg("Prentice_Graduated")},
        {10, Msg("Prentice_Graduated")},
        {11, Msg("Prentice_GetExp") + number},
        {12, Msg("Prentice_GetSkillPoint") + number},
        {13, Msg("Prentice_GetMoney") + number},
        {14, Msg("Prentice_GetPrestige") + number},
        {15, Msg("Prentice_GetUntradeStone") + number},
        {16, Msg("Prentice_GetMasterValue") + number},
        {17, Msg("Prentice_DecMasterValue") + number},
        {18, Msg("Prentice_ExpendMasterValue") + number},
        {19, Msg("Prentice_AbandonMaster")},
        {20, Msg("Prentice_AbandonPrentice") + name},
        {21, Msg("Prentice_BeAbandonedByMaster")},
        {22, Msg("YourPrentice") + name + Msg("Prentice_BeAbandonedByPrentice")},
    };
    const auto post = [this](int32_t code) {
        const std::vector<uint8_t> bytes = peer::PrenticeNotice(code, 12, "Pupil");
        page->OnNotice(NetPacket(bytes.data(), static_cast<uint16_t>(bytes.size())));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        post(c.code);
        ASSERT_FALSE(worldtest::NoticeLines().empty());
        EXPECT_EQ(worldtest::NoticeLines().back(), c.text);
        // The texts are the table's own, none missing.
        EXPECT_EQ(c.text.find(Msg("WStringNull")), std::wstring::npos);
    }
    const std::vector<std::wstring> before = worldtest::NoticeLines();
    for (int32_t unknown : {7, 23, -1}) post(unknown);
    EXPECT_EQ(worldtest::NoticeLines(), before);
}

// The target is invited when it is a player, not yet a partner, and its name fits.
TEST_F(PrenticePageTest, InvitingTheTargetChecksItFirst) {
    List({kHere}, kSelf);
    CPlayer* pupil = GetMainModuleState().registry.AddPlayer(300, "Pupil", 1.0f, 1.0f, 1);
    CPlayer* here = GetMainModuleState().registry.AddPlayer(301, "Here", 1.0f, 1.0f, 1);
    CPlayer* longName =
        GetMainModuleState().registry.AddPlayer(302, std::string(30, 'n').c_str(), 1.0f, 1.0f, 1);
    CPlayer* beast = GetMainModuleState().registry.AddPlayer(303, "Beast", 1.0f, 1.0f, 1);
    beast->kind = OBJECT_MONSTER;
    const struct {
        CGameObject* target;
        bool sent;
        std::vector<std::wstring> notices, strip;
    } cases[] = {
        {nullptr, false, {}, {Msg("NoTarget")}},
        {beast, false, {}, {Msg("NoTarget")}},
        {longName, false, {}, {}},
        {here, false, {Msg("PrenticeExist")}, {}},
        {pupil, true, {Msg("PointTo") + L"Pupil" + Msg("Prentice_Invite")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target ? c.target->GetName() : "no target");
        MainPlayer->ClearTarget();
        if (c.target) MainPlayer->SetTarget(c.target);
        const size_t notices = worldtest::NoticeLines().size();
        MarkStrip();
        EXPECT_TRUE(Click(CPrentice::kInviteButton));
        const std::vector<std::vector<unsigned char>> sent = Sent();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(sent[0].size(), 72u);
            EXPECT_EQ(OperationOf(sent[0].data()), 0);
            EXPECT_EQ(NameAt(sent[0], 8), "Hero");
            EXPECT_EQ(NameAt(sent[0], 40), "Pupil");
        }
        const std::vector<std::wstring> allNotices = worldtest::NoticeLines();
        EXPECT_EQ(std::vector<std::wstring>(allNotices.begin() + notices, allNotices.end()), c.notices);
        EXPECT_EQ(StripSinceMark(), c.strip);
    }
}

// The NPC's invitation names the team's first member, or its second when the first is the player.
TEST_F(PrenticePageTest, TheNpcsInvitationNamesTheFirstOtherTeamMember) {
    const struct {
        const char* first;
        const char* second;
        const char* invited;  // null: nobody, "NoTarget" on the strip
    } cases[] = {
        {"Mate", "Hero", "Mate"}, {"Hero", "Mate", "Mate"}, {"", "Mate", nullptr}, {"Hero", "", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "," << c.second);
        std::strcpy(MainPlayer->team[0].name, c.first);
        std::strcpy(MainPlayer->team[1].name, c.second);
        MarkStrip();
        page->Invite();
        const std::vector<std::vector<unsigned char>> sent = Sent();
        ASSERT_EQ(sent.size(), c.invited ? 1u : 0u);
        if (c.invited) {
            EXPECT_EQ(NameAt(sent[0], 40), c.invited);
        }
        EXPECT_EQ(StripSinceMark().size(), c.invited ? 0u : 1u);
    }
}

// Below level 50 the player leaves his master; from 50 on he releases the chosen apprentice. The
// button says which, and either is asked in the box (code 27) before the box sends it.
TEST_F(PrenticePageTest, AbandonFollowsThePlayersLevel) {
    const struct {
        uint8_t level;
        bool rows;
        int32_t activeRow;
        int32_t operation;  // -1: nothing asked
        const char* second;
        const char* strip;
        const char* button;
    } cases[] = {
        {49, true, -1, 2, "", nullptr, "AbandonMasterBtn"},
        {49, false, -1, -1, "", nullptr, "AbandonMasterBtn"},
        {50, true, 1, 3, "Away", nullptr, "AbandonPrenticeBtn"},
        {50, true, -1, -1, "", "NoChoice", "AbandonPrenticeBtn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.level) << (c.rows ? " with rows" : "") << " row " << c.activeRow);
        MainPlayer->level = c.level;
        page->ClearPendingRequest();
        MessageBoxUI::Find()->code = 0;
        if (c.rows)
            List({kHere, kAway}, kSelf);
        else
            List({}, kSelf);
        EXPECT_EQ(Element(CPrentice::kAbandonButton)->GetText(), Msg(c.button));
        EXPECT_EQ(Element(CPrentice::kAbandonButton)->IsEnable(), c.rows);
        list->SetActive(c.activeRow);
        MarkStrip();
        EXPECT_TRUE(Click(CPrentice::kAbandonButton));
        EXPECT_TRUE(Sent().empty());
        if (c.operation < 0) {
            EXPECT_FALSE(page->HasPendingRequest());
            EXPECT_EQ(MessageBoxUI::Find()->code, 0);
        } else {
            ASSERT_TRUE(page->HasPendingRequest());
            const uint8_t* record = page->GetPendingRequest();
            EXPECT_EQ(OperationOf(record), c.operation);
            EXPECT_STREQ(reinterpret_cast<const char*>(record + 8), c.operation == 3 ? "Hero" : "");
            EXPECT_STREQ(reinterpret_cast<const char*>(record + 40), c.second);
            EXPECT_EQ(MessageBoxUI::Find()->code, 27);
        }
        EXPECT_EQ(StripSinceMark().size(), c.strip ? 1u : 0u);
        if (c.strip) {
            EXPECT_EQ(StripSinceMark().back(), Msg(c.strip));
        }
    }
}

// Whisper and team invitation act on the active row's name, and on nothing without one.
TEST_F(PrenticePageTest, WhisperAndTeamInvitationTakeTheActiveRow) {
    List({kHere, kAway}, kSelf);
    list->SetActive(-1);
    EXPECT_TRUE(Click(CPrentice::kWhisperButton));
    EXPECT_TRUE(Click(CPrentice::kTeamButton));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(CChatUI::Find()->GetWhisperName().empty());

    list->SetActive(1);
    EXPECT_TRUE(Click(CPrentice::kWhisperButton));
    EXPECT_EQ(CChatUI::Find()->GetWhisperName(), L"Away");
    EXPECT_TRUE(Click(CPrentice::kTeamButton));
    const std::vector<std::vector<unsigned char>> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 136u);
    EXPECT_EQ(sent[0][2] | sent[0][3] << 8, MSG_TEAM);
    EXPECT_EQ(NameAt(sent[0], 72), "Away");
}

}  // namespace
