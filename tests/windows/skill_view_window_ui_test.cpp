// The skill window on the content tree's layout over the fake engine: the active rows and their
// tooltip with its description, dragging a skill out, the learned notice, and the passive tree's
// buttons, learning request and node tooltip.
#include "windows/skills/skill_view_window_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "sbase/ini.h"
#include "support/temp_dir.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/login_stage_screen.h"
#include "windows/notice_feed_fixture.h"
#include "windows/services/hand_ui.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/skill_description.h"
#include "windows/window_test_support.h"
#include "world/world_events.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads four bytes, lowest first: E8 03 00 00 gives 1000. The top byte is widened to unsigned
// before the shift, since a value of 0x80 or more shifted by 24 would not fit a signed int. Bounds
// are not checked, so the caller has to assert the packet's size first.
int32_t I32At(const Bytes& bytes, size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// Two levels of one Kind, a skill of another Kind and a state, written into `folder`.
class SkillTables {
public:
    // The folder has to exist already, as opening a stream makes the file but no directories. Both
    // files are written before either is opened.
    explicit SkillTables(const std::filesystem::path& folder) {
        // 1201 and 1202 share Kind 7, which gives the tooltip its "of 2"; their IntonateTime of 0
        // and 1.5 separates the instant skill from the cast one. 1250 leaves out Power1 to test a
        // missing value.
        Write(folder / "magic.ini",
              "[parameter]\nMagicCount=1300\n"
              "[1201]\nName=Bolt\nMP=12\nPower1=0.5\nIntonateTime=0\nKind=7\n"
              "[1202]\nName=Bolt2\nMP=15\nPower1=0.8\nIntonateTime=1.5\nKind=7\n"
              "[1250]\nName=Ward\nMP=3\nKind=9\n");
        Write(folder / "Status.ini", "[3]\nName=Poison\n");
        magic = std::make_unique<sbase::CIni>((folder / "magic.ini").c_str(), false);
        states = std::make_unique<sbase::CIni>((folder / "Status.ini").c_str(), false);
    }
    std::unique_ptr<sbase::CIni> magic;
    std::unique_ptr<sbase::CIni> states;

private:
    // Binary mode keeps the line ends as written on Windows too, and the temporary stream closes
    // the file before the call returns.
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST(SkillDescriptionTest, PiecesAreFilledFromTheTablesOrCopiedAsWritten) {
    testsupport::ScopedTempDir dir;
    SkillTables tables(dir.path());
    struct Case {
        const wchar_t* text;
        int32_t skill;
        std::wstring expanded;
    };
    // The text is split at each "<", and the pieces between are looked up or copied. M reads the
    // skill's own section of magic.ini: Power1=0.5 becomes (1 + 0.5) * 100 = 150%, while MP is put
    // in as it stands. S3,Name reads section 3 of Status.ini. A piece without a key, such as S3 or
    // Mx, is copied, a missing key other than Power1 gives NULL, and "%%" becomes one "%".
    const std::vector<Case> cases = {
        {L"伤害<M_Power1< 点", 1201, L"伤害150% 点"},
        {L"<m:Power1<Xyz", 1201, L"150%Xyz"},
        {L"消耗<M_MP<", 1202, L"消耗15"},
        {L"<M_Power1<", 1250, L"100%"},  // a missing Power1 reads 0
        {L"<M_Range<", 1201, L"NULL"},
        {L"暴击提高10%%", 1201, L"暴击提高10%"},
        {L"%s%d%%%%", 1201, L"%s%d%%"},
        {L"使目标<S3,Name<", 1201, L"使目标Poison"},
        {L"<S3<", 1201, L"S3"},
        {L"<M<a<Mx<", 1201, L"MaMx"},
        {L"<<", 1201, L""},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(n);
        EXPECT_EQ(ExpandSkillDescription(c.text, c.skill, tables.magic.get(), tables.states.get()),
                  c.expanded);
    }
    // An overlong text is cut at the buffer's last character; a piece past it is not read.
    const std::wstring longText(3000, L'技');
    EXPECT_EQ(ExpandSkillDescription(longText + L"<M_MP", 1201, tables.magic.get(), nullptr),
              std::wstring(kSkillDescriptionChars, L'技'));
}

// The window from the content's layout on the login stage's screen (null device, fonts from the
// base layout's script), with the tooltip, the cursor, the notice feed and a network client that
// keeps what is sent.
class SkillViewWindowTest : public ::testing::Test {
protected:
    // The Log folder is made in the working directory, and one that is already there is no error.
    // The tooltip, the cursor, the feed and the client are put in place before the skill window,
    // which reports through all four.
    void SetUp() override {
        std::filesystem::create_directory("Log");
        screen.Open(dir.path(), LoginStageScreen::Scripts::On);
        // A fatal assertion inside Open leaves that function alone, so the failure has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CSuspendWin::GetInstance()->Init());
        hand = HandUI::GetInstance();
        ASSERT_TRUE(hand->Init());
        worldtest::MakeNoticeFeed();
        g_pNetClient = &net;
        window = CSkillViewWindowUI::GetInstance();
        ASSERT_TRUE(window->Init());
        window->SetTables(tables.magic.get(), tables.states.get());
    }
    // The window goes first, while what it reports to still stands. The global client pointer is
    // cleared because it points at a member of this fixture.
    void TearDown() override {
        CSkillViewWindowUI::DestroyInstance();
        HandUI::DestroyInstance();
        worldtest::DropNoticeFeed();
        g_pNetClient = nullptr;
        screen.Close();
    }

    // Hands the event straight to the window's handler, without the mouse or the element tree. The
    // result is the handler's own: false lets the event climb on to the parent.
    bool Send(UI::GUIEventKind kind, UI::IGUIElement* caller) {
        UI::GUIEvent event = windowstest::GuiNotice(caller, kind);
        return window->OnEvent(&event);
    }
    static ActiveSkillEntry Active(int32_t id, const char* name, uint8_t level, const wchar_t* text) {
        ActiveSkillEntry entry;
        entry.skillId = id;
        entry.name = name;
        entry.level = level;
        entry.iconFile = "Icon/skill.rvo";
        entry.iconWidth = 32;
        entry.iconHeight = 32;
        entry.description = text;
        return entry;
    }
    UI::GUIListBox* List() { return window->GetList(); }
    // The element inside row r that the player grabs.
    UI::IGUIElement* RowButton(int32_t r) { return List()->GetItem(r)->GetChild(1); }
    // Find is dereferenced unchecked, so this may be used once SetUp has made the tooltip window.
    CSuspendWin& Tip() { return *CSuspendWin::Find(); }
    std::wstring TipText() { return Tip().GetText()->GetText(); }
    bool TipShown() { return Tip().GetWindow()->visible; }
    // Expected texts come from the same lookup by key that the header offers the window, so the
    // tests do not depend on the wording.
    static std::wstring Text(const char* key) { return SkillWindowText(key); }
    std::wstring PointsText() {
        return screen.gui->GetElementById(CSkillViewWindowUI::kPointsText, true)->GetText();
    }

    testsupport::ScopedTempDir dir;
    LoginStageScreen screen;
    // Writes its files while the fixture is being constructed, so it has to stay declared after
    // dir, whose folder it writes into.
    SkillTables tables{dir.path()};
    FakeNetClient net;
    HandUI* hand = nullptr;
    CSkillViewWindowUI* window = nullptr;
};

TEST_F(SkillViewWindowTest, LoadsHiddenWithBothClassPagesAndNoPoints) {
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(PointsText(), Text("ZeroPoint"));
    ASSERT_EQ(window->GetPages().size(), 2u);
    for (const auto& page : window->GetPages()) {
        ASSERT_EQ(page.nodes.size(), 8u);
        EXPECT_FALSE(page.arrows.empty());
        // The asserts on the four handles come before they are dereferenced, so an element missing
        // from the layout fails the test instead of crashing it.
        for (const auto& node : page.nodes) {
            ASSERT_NE(node.frame.Get(), nullptr);
            ASSERT_NE(node.picture.Get(), nullptr);
            ASSERT_NE(node.shade.Get(), nullptr);
            ASSERT_NE(node.button.Get(), nullptr);
            EXPECT_FALSE(node.frame.Get()->visible);
            EXPECT_FALSE(node.button.Get()->visible);
        }
    }
}

// The same list is sent twice. Had ClearActiveSkills left the first round's rows, there would be
// four. 5000 gets neither a row nor an entry, which puts 1250 at index 1 and not 2.
TEST_F(SkillViewWindowTest, RowsComeFromEachActiveListAloneAndSkipHiddenIds) {
    for (int round = 0; round < 2; ++round) {
        window->ClearActiveSkills();
        window->CreateSkillLabels(Active(1201, "Bolt", 1, L"one"));
        window->CreateSkillLabels(Active(5000, "Hidden", 1, L"none"));
        window->CreateSkillLabels(Active(1250, "Ward", 2, L"two"));
    }
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(window->GetActiveEntries().at(1).skillId, 1250);
    // The name is the row's last element.
    const UI::IGUIElement* row = List()->GetItem(0);
    EXPECT_EQ(row->GetChild(row->children.size() - 1)->text, L"Bolt");

    // The learned notice only for a skill with a row.
    const size_t before = worldtest::NoticeLines().size();
    window->OnSkillLearned(5000);
    window->OnSkillLearned(1250);
    ASSERT_EQ(worldtest::NoticeLines().size(), before + 1);
    EXPECT_NE(worldtest::NoticeLines().back().find(Text("YouHaveLearned") + L"Ward"), std::wstring::npos);
}

TEST_F(SkillViewWindowTest, TheTooltipShowsNameLevelAndDescriptionAndIsKeptWhileShown) {
    window->CreateSkillLabels(Active(1201, "Bolt", 1, L"伤害<M_Power1<"));
    window->CreateSkillLabels(Active(1202, "Bolt2", 2, L"慢"));

    // 5000 was not added to the list, so there is nothing to show and the tooltip stays closed.
    window->ShowSkillTip(5000, 10, 10);
    EXPECT_FALSE(TipShown());
    window->ShowSkillTip(1201, 10, 10);
    ASSERT_TRUE(TipShown());
    const std::wstring shown = TipText();
    EXPECT_NE(shown.find(L"Bolt"), std::wstring::npos);
    // Two skills of Kind 7; an instant one says so.
    EXPECT_NE(shown.find(Text("Level") + L"1/2   " + Text("SkillMPConsume") + L"12MP " + Text("NoCoolTime")),
              std::wstring::npos);
    EXPECT_NE(shown.find(L"伤害150%"), std::wstring::npos);

    // An open tooltip is not replaced by a second call; the mouse has to leave the row first,
    // which is what the Left event below does.
    window->ShowSkillTip(1202, 10, 10);
    EXPECT_EQ(TipText(), shown);
    Send(UI::Left, RowButton(0));
    EXPECT_FALSE(TipShown());

    // Hovering a row shows its skill; one with a cast time has no instant text.
    Send(UI::Hovered, RowButton(1));
    ASSERT_TRUE(TipShown());
    EXPECT_NE(TipText().find(Text("Level") + L"2/2   " + Text("SkillMPConsume") + L"15MP"),
              std::wstring::npos);
    EXPECT_EQ(TipText().find(Text("NoCoolTime")), std::wstring::npos);

    // A resent list leaves no tooltip for a skill it no longer holds.
    Tip().Clear();
    window->ClearActiveSkills();
    window->ShowSkillTip(1201, 10, 10);
    EXPECT_FALSE(TipShown());
}

// The drag selects the row and puts its skill id on the cursor with WindowSkill as the source. The
// item id and the shortcut slot have to stay at -1, so that a skill drag is not taken for either
// of those.
TEST_F(SkillViewWindowTest, DraggingARowPutsItsSkillOnTheCursor) {
    window->CreateSkillLabels(Active(1201, "Bolt", 1, L""));
    window->CreateSkillLabels(Active(1250, "Ward", 1, L""));
    EXPECT_TRUE(Send(UI::DragBegin, RowButton(1)));
    EXPECT_EQ(List()->GetActive(), 1);
    EXPECT_EQ(hand->GetSourceKind(), HandUI::WindowSkill);
    EXPECT_EQ(hand->GetSkillId(), 1250);
    EXPECT_EQ(hand->GetItemId(), -1);
    EXPECT_EQ(hand->GetShortcutSlot(), -1);
    // Nothing outside the rows is dragged.
    hand->Clear();
    EXPECT_FALSE(Send(UI::DragBegin, window->GetFrame()));
    EXPECT_FALSE(hand->IsHolding());
}

TEST_F(SkillViewWindowTest, AWindowDraggedOffTheScreenComesBack) {
    UI::IGUIElement* frame = window->GetFrame();
    // Taken before the move for the size alone. GUIRect lists top, bottom, left and right, so the
    // expected rectangle is the same window with its corner at 0, 0.
    const UI::GUIRect rect = frame->GetAbsoluteRect();
    frame->SetPosition(-40.0f, -30.0f);
    EXPECT_FALSE(Send(UI::WindowMoved, frame)) << "the move climbs on";
    EXPECT_EQ(frame->GetAbsoluteRect(), (UI::GUIRect{0.0f, rect.Height(), 0.0f, rect.Width()}));
}

// The tree of the passive tests: node 0 stands alone, 1 needs 0 at level 2, 2 needs 1 at level 1
// and 50 levels over the tree. Both effects add 0.05 a level: effect 3 as a percentage, effect 1
// as a whole number.
class SkillTreeWindowTest : public SkillViewWindowTest {
protected:
    // SetTree comes before SelectTab, so that the page is chosen with its nodes already known. Tab
    // 1 is the page that Node() reads, and 10 is the number of points to spend.
    void SetUp() override {
        SkillViewWindowTest::SetUp();
        if (HasFatalFailure()) return;
        SkillTree tree;
        // Indexed by effect id: the 1 at index 3 makes effect 3 a percentage, and the 0 at index 1
        // leaves effect 1 a whole number.
        tree.percentFlags = {0, 0, 0, 1};
        // Indexed by node id.
        tree.positions = {{0, 0}, {1, 1}, {2, 2}};
        for (int32_t id = 0; id < 3; ++id) {
            SkillTreeNode node;
            node.id = static_cast<uint8_t>(id);
            std::snprintf(node.name, sizeof node.name, "Node%d", id);
            node.amounts = {{1, 0.05f}, {3, 0.05f}};
            node.labels = {{1, "Armor+"}, {3, "Crit+"}};
            tree.nodes[id] = node;
        }
        window->SetTree(tree);
        window->SelectTab(1, 10);
    }
    // prefix is the id of the prerequisite node and prefixRank the level it must have; totalRank
    // is what the levels of the whole tree must add up to. A node that names itself as prefix has
    // no prerequisite.
    PassiveTreeEntry Entry(int32_t node, uint8_t level, uint8_t cost, uint8_t prefix, uint8_t prefixRank,
                           uint8_t totalRank) {
        PassiveTreeEntry entry;
        entry.owner = 7;
        entry.nodeId = node;
        entry.name = "Node" + std::to_string(node);
        entry.maxLevel = 40;
        entry.level = level;
        entry.cost = cost;
        entry.prefixId = prefix;
        entry.prefixRank = prefixRank;
        entry.totalRank = totalRank;
        return entry;
    }
    const CSkillViewWindowUI::TreeNode& Node(size_t k) { return window->GetPages()[1].nodes[k]; }
    bool ButtonShown(size_t k) { return Node(k).button.Get()->visible; }
};

// No entry has been added yet, so a node on the chosen page shows its frame and shade but no
// button.
TEST_F(SkillTreeWindowTest, SelectingATabShowsOnlyThatPage) {
    for (const auto& node : window->GetPages()[0].nodes) EXPECT_FALSE(node.frame.Get()->visible);
    EXPECT_TRUE(Node(0).frame.Get()->visible);
    EXPECT_TRUE(Node(0).shade.Get()->visible);
    EXPECT_FALSE(Node(0).button.Get()->visible);
    EXPECT_EQ(PointsText(), L"10 " + Text("Point"));
    // A class without a page shows none.
    window->SelectTab(5, 10);
    for (const auto& page : window->GetPages())
        for (const auto& node : page.nodes) EXPECT_FALSE(node.frame.Get()->visible);
}

TEST_F(SkillTreeWindowTest, TheButtonHidesOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        uint8_t prefixLevel, level, prefix, prefixRank, totalRank;
        bool buttonShown;
    };
    // The first case has node 0 at 2 as needed, not above node 1's 3, and 2 + 3 = 5 levels in the
    // tree. Each later case breaks one condition: node 1 names itself, node 0 has 1 of 2, the sum
    // 5 misses 6, or node 0's 4 exceeds node 1's 3.
    const std::vector<Case> cases = {
        {"all hold", 2, 3, 0, 2, 5, false},
        {"no prerequisite", 2, 3, 1, 2, 5, true},
        {"prerequisite too low", 1, 3, 0, 2, 0, true},
        {"tree too small", 2, 3, 0, 2, 6, true},
        {"prerequisite above the node", 4, 3, 0, 2, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the levels of the previous case would stay in the tree and count in its
        // sum.
        window->ClearPassiveSkills();
        window->AddSkill(Entry(0, c.prefixLevel, 1, 0, 0, 0));
        window->AddSkill(Entry(1, c.level, 1, c.prefix, c.prefixRank, c.totalRank));
        EXPECT_EQ(ButtonShown(1), c.buttonShown);
        EXPECT_EQ(Node(1).shade.Get()->visible, !c.buttonShown);
        EXPECT_EQ(Node(1).picture.Get()->GetText(), std::to_wstring(c.level));
    }
    // The levels are summed past a byte: 56 + 100 + 100 reach 50, which a byte's 0 would not.
    window->ClearPassiveSkills();
    // 56, 100 and 100 do not fall along the chain, so the rule that a prerequisite may not stand
    // above its node holds and the sum alone decides.
    window->AddSkill(Entry(0, 56, 1, 0, 0, 0));
    window->AddSkill(Entry(1, 100, 1, 0, 1, 0));
    window->AddSkill(Entry(2, 100, 1, 1, 1, 50));
    EXPECT_FALSE(ButtonShown(2));
}

// Node 9 is in neither the positions nor the nodes of the tree. AddSkill has to drop it before it
// reaches the entries, or it would take index 1 there.
TEST_F(SkillTreeWindowTest, ANodeInNoClassListIsIgnored) {
    window->AddSkill(Entry(0, 3, 1, 0, 0, 0));
    window->AddSkill(Entry(9, 7, 1, 9, 0, 0));
    ASSERT_EQ(window->GetEntries().size(), 1u);
    EXPECT_EQ(window->GetEntries().at(0).nodeId, 0);
    EXPECT_EQ(Node(0).picture.Get()->GetText(), L"3");
}

// Three points miss the cost of 4, and a node at 40 of 40 sends nothing however many points there
// are. Four points, exactly the cost, are enough.
TEST_F(SkillTreeWindowTest, TheButtonAsksForTheNextLevelWhenThePointsReach) {
    window->AddSkill(Entry(0, 5, 4, 0, 0, 0));
    window->AddSkill(Entry(1, 40, 1, 0, 0, 0));
    window->SetSkillPoints(3);
    EXPECT_FALSE(Send(UI::Clicked, Node(0).button.Get()));
    window->SetSkillPoints(40);
    Send(UI::Clicked, Node(1).button.Get());  // at its maximum
    EXPECT_TRUE(net.sent.empty());

    // The model tells the points and the answer through the hub.
    WorldEvents().Raise(SkillPointsChanged{.points = 4});
    Send(UI::Clicked, Node(0).button.Get());
    ASSERT_EQ(net.sent.size(), 1u);
    const Bytes& request = net.sent[0];
    // Asserted before the reads below, which do not check their offsets.
    ASSERT_EQ(request.size(), 24u);
    EXPECT_EQ(request[0] | request[1] << 8, 24);
    EXPECT_EQ(request[2] | request[3] << 8, 10042);
    EXPECT_EQ(I32At(request, 4), 7);
    EXPECT_EQ(I32At(request, 8), 0);
    // The request carries the level the node has now, 5, and not the 6 that is asked for.
    EXPECT_EQ(I32At(request, 12), 5);
    EXPECT_EQ(I32At(request, 16), 0);
    // Cost and points are both 4 here, so this check alone does not tell which of them is sent.
    EXPECT_EQ(I32At(request, 20), 4);
    // The flag drops to 0 with the request and is back at 1 after the answer.
    EXPECT_EQ(window->GetRequestFlag(), 0);

    // The answer sets the node's level and cost and the points, and opens requests again.
    WorldEvents().Raise(PassiveLevelChanged{.nodeId = 0, .level = 6, .cost = 5, .points = 0});
    EXPECT_EQ(window->GetEntries().at(0).level, 6);
    EXPECT_EQ(window->GetEntries().at(0).cost, 5);
    EXPECT_EQ(Node(0).picture.Get()->GetText(), L"6");
    EXPECT_EQ(PointsText(), L"0 " + Text("Point"));
    EXPECT_EQ(window->GetRequestFlag(), 1);
}

// The tooltip of the node under the mouse shows a level learnt meanwhile, once; after the mouse
// left, an answer leaves the tooltip closed.
TEST_F(SkillTreeWindowTest, ALearntLevelShowsInTheOpenTooltip) {
    window->AddSkill(Entry(0, 2, 4, 0, 0, 0));
    Tip().Clear();
    Send(UI::Hovered, Node(0).button.Get());
    ASSERT_NE(TipText().find(Text("Level1") + L" 2/40"), std::wstring::npos);
    // The arguments are node, level, cost and points left, in the order of the PassiveLevelChanged
    // fields.
    window->SetSkillLevel(0, 3, 5, 0);
    ASSERT_TRUE(TipShown());
    EXPECT_NE(TipText().find(Text("Level1") + L" 3/40"), std::wstring::npos);
    // The old level must be gone, which shows that the text is built anew and not added to.
    EXPECT_EQ(TipText().find(Text("Level1") + L" 2/40"), std::wstring::npos);
    Send(UI::Left, Node(0).button.Get());
    window->SetSkillLevel(0, 4, 6, 0);
    EXPECT_FALSE(TipShown());
}

TEST_F(SkillTreeWindowTest, TheNodeTooltipFollowsTheLevel) {
    const std::wstring colour = L"|cffffff00";
    const std::wstring white = L"|cffffffff";
    struct Case {
        uint8_t level;
        std::vector<std::wstring> present;
        std::vector<std::wstring> absent;
    };
    const std::wstring cost = Text("PassiveSkillPoint") + L"4";
    // Each effect adds 0.05 a level. At level 2 that is 10.0% now and 15.0% next, while armour's
    // 0.1 is shown as 0; at 40 it is 200.0% and 2. Level 0 shows the values of level 1 without a
    // next level, and lists the requirements. Level 40 is the maximum, so both the next level and
    // the cost are left out.
    const std::vector<Case> cases = {
        {0,
         {colour + L"Armor+0" + white, colour + L"Crit+5.0%" + white, cost,
          L"|cff00cc00" + Text("PassiveSkill") + L"Node0 " + Text("PassiveSkill") + Text("Level2") + L"3" +
              white,
          Text("PassiveSkillAll") + L"9"},
         {Text("NextLevel")}},
        {2, {L"Crit+10.0%", L"Armor+0", Text("NextLevel"), L"Crit+15.0%", cost}, {Text("PassiveSkillAll")}},
        {40, {L"Crit+200.0%", L"Armor+2"}, {Text("NextLevel"), cost}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        window->ClearPassiveSkills();
        window->AddSkill(Entry(0, 0, 1, 0, 0, 0));
        window->AddSkill(Entry(1, c.level, 4, 0, 3, 9));
        // An open tooltip would be kept, so the text of the previous case has to go before the
        // hover.
        Tip().Clear();
        // The hover comes from the shade here and from the button in the test above; both open the
        // node's tooltip.
        Send(UI::Hovered, Node(1).shade.Get());
        ASSERT_TRUE(TipShown());
        const std::wstring shown = TipText();
        EXPECT_NE(shown.find(L"Node1"), std::wstring::npos);
        EXPECT_NE(shown.find(Text("Level1") + L" " + std::to_wstring(c.level) + L"/40"), std::wstring::npos);
        for (const std::wstring& line : c.present)
            EXPECT_NE(shown.find(line), std::wstring::npos) << line.size();
        for (const std::wstring& line : c.absent)
            EXPECT_EQ(shown.find(line), std::wstring::npos) << line.size();
    }
}

}  // namespace
