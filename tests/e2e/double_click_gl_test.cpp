// Double clicks over the login stage's buttons, as a hurried player gives them: the second click
// comes in the same frame as the first, or once the page the first click led to shows under the
// mouse (a server that answers at once). Either way the next page takes the next single click.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/module_switch.h"
#include "e2e/client_fixture.h"
#include "e2e/request_records.h"
#include "login/login_module_manager.h"
#include "login/role_appearance_page_ui.h"
#include "login/select_role_page_ui.h"
#include "state/client_config.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_message_box.h"
#include "windows/items/item_bags_ui.h"
#include "windows/services/message_box_ui.h"
#include "windows/status/system_bar.h"

namespace {

using e2e::OfTypes;

// Request types as they stand in the peer's record, where Requests counts them.
constexpr int kLogin = 1;
constexpr int kSelectServer = 3;
constexpr int kEnterGame = 10006;

// Declared early because the table's function types take the fixture, while the fixture itself is
// defined further down.
class LoginDoubleClickTest;
using Find = std::function<UI::IGUIElement*(LoginDoubleClickTest&)>;
using Holds = std::function<bool(LoginDoubleClickTest&)>;

// How far Reach carries the client before the test's own click.
enum class Page { kLogin, kServers, kRoles, kCreation, kDeletionQuestion };

struct Row {
    // Becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Where the row's button stands, the roles of the account (one at most), and the button.
    Page page;
    int roles;
    Find button;
    // The page the button leads to, shown.
    Holds next;
    // That page's button and what its click does.
    Find nextButton;
    Holds acted;
    // Only in the same frame: on the next page the second click would press the button that stands
    // there in the same place, which is that page's own road.
    bool sameFrameOnly = false;
};

// Names a row by its index, which keeps the parameter small and printable. The backdrop tests use
// the index for their own table and leave the flag unused.
struct Case {
    size_t row;
    bool secondOnTheNextPage;
};

// GoogleTest finds this by the argument's type and prints it in place of the raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << "row " << c.row << (c.secondOnTheNextPage ? ", second click on the next page" : ", one frame");
}

// The three names are made public again because the table's lambdas are not members of the fixture
// and call them from outside.
class LoginDoubleClickTest : public e2e::ClientFixture, public ::testing::WithParamInterface<Case> {
public:
    using ClientFixture::ById;
    using ClientFixture::Element;
    using ClientFixture::Shown;
    // Searches inside one window, so that a button name used by several windows gives the one
    // meant.
    UI::IGUIElement* In(const char* window, const char* name) {
        UI::IGUIElement* parent = Element(window);
        return parent ? parent->GetChildByName(name, true) : nullptr;
    }
    // One entry, because Reach offers a single server where the default settings offer four.
    bool ServerListShown() {
        auto* list = dynamic_cast<UI::GUIListBox*>(Element("SvrContent"));
        return list && Shown(list) && list->GetItemCount() == 1;
    }
    // The page alone is not enough: the window must be visible, the list must hold the expected
    // number of roles and its timer must have stopped, or a click could come too early.
    bool RolePageShown(int roles) {
        return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ROLE &&
               Shown(Element("SelectRoleWin")) && CSelectRolePageUI::GetInstance()->GetRoleCount() == roles &&
               !CSelectRolePageUI::GetInstance()->IsRoleListTimerRunning();
    }
    // Counts from the start of the test, so a check on one step needs the count taken before it.
    size_t Requests(int type) { return OfTypes(Records(), {type}).size(); }
    // The message box window must exist already, as the result of Find is used unchecked.
    static UI::GUIButton* BoxOK() { return MessageBoxUI::Find()->GetBox()->GetOKButton(); }

    // Walks the login road and returns at the page asked for, so each page relies on the steps of
    // those before it. The name and password are filled in even for the login page, which leaves
    // its button ready to log in.
    void Reach(Page page, int roles) {
        peer::PeerSettings settings = PeerDefaults();
        settings.servers = {peer::ServerEntry{5, 502, "Birch", 1}};
        settings.roles = peer::SampleRoles(roles);
        ASSERT_NO_FATAL_FAILURE(Start(settings));
        ASSERT_TRUE(WaitUntil("the login page", [&] { return Shown(Element("LoginWin")); }));
        Click(Element("Edit_Name"));
        Type(kAccount);
        Press(SDLK_TAB);
        Type(kPassword);
        if (page == Page::kLogin) return;
        Click(Element("OKBtn"));
        ASSERT_TRUE(WaitUntil("the server list", [&] { return ServerListShown(); }));
        if (page == Page::kServers) return;
        Click(Element("ConfirmBtn"));
        ASSERT_TRUE(WaitUntil("the role page", [&] { return RolePageShown(roles); }));
        // Both this question and the creation page branch off the role page. After the question
        // opens, the next check returns, so the two never mix.
        if (page == Page::kDeletionQuestion) {
            Click(Element("deletebutton"));
            ASSERT_TRUE(WaitUntil("the deletion's question", [&] { return Shown(BoxOK()); }));
        }
        if (page != Page::kCreation) return;
        Click(Element("createbutton"));
        ASSERT_TRUE(WaitUntil("the creation page", [&] { return Shown(Element("CompleteBtn")); }));
        // The name is typed in advance, so that the row's button can complete the role with one
        // click.
        Click(Element("EditName"));
        Type("Newcomer");
    }
};

// Built on first use, so the case list, the test names and the tests share one table whatever the
// order of initialisation.
const std::vector<Row>& Rows() {
    using T = LoginDoubleClickTest;
    // Each row reads as a short story. In CreateRole an account without roles clicks createbutton,
    // the creation page shows, and a click on femalecheck must turn the request's sex to 0.
    static const std::vector<Row> rows = {
        {"Login", Page::kLogin, 1, [](T& t) { return t.Element("OKBtn"); },
         [](T& t) { return t.ServerListShown(); }, [](T& t) { return t.Element("ConfirmBtn"); },
         [](T& t) { return t.Requests(kSelectServer) == 1; }},
        {"ServerConfirm", Page::kServers, 0, [](T& t) { return t.Element("ConfirmBtn"); },
         [](T& t) { return t.RolePageShown(0); }, [](T& t) { return t.Element("createbutton"); },
         [](T& t) { return T::Shown(t.Element("CompleteBtn")); }},
        {"ServerReturn", Page::kServers, 1, [](T& t) { return t.In("SelectServerWin", "ReturnBtn"); },
         [](T& t) { return T::Shown(t.Element("LoginWin")); }, [](T& t) { return t.Element("OKBtn"); },
         [](T&) { return CLoginModuleManager::GetInstance()->GetPage() != LOGIN_PAGE_LOGIN; }},
        {"EnterGame", Page::kRoles, 1, [](T& t) { return t.Element("entergamebutton"); },
         [](T&) { return g_nCurModuleID == MODULE_MAIN; },
         [](T&) { return T::ById(SystemBar::kItemBagsButton); },
         [](T&) { return ItemBagsUI::Find() && ItemBagsUI::Find()->IsShown(); }},
        {"CreateRole", Page::kRoles, 0, [](T& t) { return t.Element("createbutton"); },
         [](T& t) { return T::Shown(t.Element("CompleteBtn")); },
         [](T& t) { return t.Element("femalecheck"); },
         [](T&) { return CRoleAppearancePageUI::GetInstance()->GetRequest().sex == 0; }},
        {"RoleReturn", Page::kRoles, 1, [](T& t) { return t.Element("returnbutton"); },
         [](T& t) { return T::Shown(t.Element("LoginWin")); }, [](T& t) { return t.Element("OKBtn"); },
         [](T&) { return CLoginModuleManager::GetInstance()->GetPage() != LOGIN_PAGE_LOGIN; }},
        {"Create", Page::kCreation, 0, [](T& t) { return t.Element("CompleteBtn"); },
         [](T& t) { return t.RolePageShown(1); }, [](T& t) { return t.Element("entergamebutton"); },
         [](T& t) { return t.Requests(kEnterGame) == 1; }, true},
        {"DeletionConfirm", Page::kDeletionQuestion, 1, [](T&) { return T::BoxOK(); },
         [](T& t) { return t.RolePageShown(0); }, [](T& t) { return t.Element("createbutton"); },
         [](T& t) { return T::Shown(t.Element("CompleteBtn")); }},
    };
    return rows;
}

TEST_P(LoginDoubleClickTest, TheNextPageTakesTheNextClick) {
    const Row& row = Rows()[GetParam().row];
    ASSERT_NO_FATAL_FAILURE(Reach(row.page, row.roles));
    // Taken before the double click. In the login row it is 0 and must become 1, so two clicks may
    // not log in twice; in the other rows the login is already counted and the number must not
    // move.
    const size_t logins = Requests(kLogin);
    UI::IGUIElement* button = row.button(*this);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Shown(button));
    if (GetParam().secondOnTheNextPage)
        ASSERT_TRUE(DoubleClick(button, [&] { return row.next(*this); }));
    else
        ASSERT_TRUE(DoubleClick(button));
    // In the one frame case the page may still be on its way; in the other it shows already and
    // this passes at once.
    ASSERT_TRUE(WaitUntil("the next page", [&] { return row.next(*this); }));
    // The double click asked once, as one click does.
    EXPECT_EQ(Requests(kLogin), logins + (row.page == Page::kLogin ? 1 : 0));

    // Looked up only now, since the button belongs to a page that may not have existed before.
    UI::IGUIElement* next = row.nextButton(*this);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(Shown(next));
    Click(next);
    EXPECT_TRUE(WaitUntil("the next page's button acting", [&] { return row.acted(*this); }));
}

// Each row gives two cases, or one if it is marked for the same frame only: eight rows with one
// such mark make 15.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (size_t i = 0; i < Rows().size(); ++i) {
        cases.push_back({i, false});
        if (!Rows()[i].sameFrameOnly) cases.push_back({i, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(LoginStage, LoginDoubleClickTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Gives names such as Login_InOneFrame.
                             return std::string(Rows()[info.param.row].name) +
                                    (info.param.secondOnTheNextPage ? "_SecondOnTheNextPage" : "_InOneFrame");
                         });

// A click on the empty backdrop of a page, then a button of the page's window: the backdrop stays
// behind the window it backs.
struct BackdropCase {
    const char* name;
    Page page;
    const char* button;
    Holds acted;
};

// A class of its own because GoogleTest ties a suite's name to its fixture; Reach and the page
// checks are inherited.
class BackdropClickTest : public LoginDoubleClickTest {};

const BackdropCase kBackdropCases[] = {
    {"ServerList", Page::kServers, "ConfirmBtn", [](LoginDoubleClickTest& t) { return t.RolePageShown(0); }},
    {"RolePage", Page::kRoles, "createbutton",
     [](LoginDoubleClickTest& t) { return LoginDoubleClickTest::Shown(t.Element("CompleteBtn")); }},
    {"CreationPage", Page::kCreation, "femalecheck",
     [](LoginDoubleClickTest&) { return CRoleAppearancePageUI::GetInstance()->GetRequest().sex == 0; }},
};

TEST_P(BackdropClickTest, LeavesThePageWindowsClickable) {
    // These cases all start from an account without roles, which is why the server list's row
    // expects a role page with none.
    const BackdropCase& c = kBackdropCases[GetParam().row];
    ASSERT_NO_FATAL_FAILURE(Reach(c.page, 0));
    // A point of the design screen that only the backdrops cover.
    ClickAt(static_cast<int>(1000 / g_fMouseScaleX), static_cast<int>(300 / g_fMouseScaleY));
    Click(Element(c.button));
    EXPECT_TRUE(WaitUntil("the page's button acting", [&] { return c.acted(*this); }));
}

// The indexes are listed by hand, so a new entry in the table also needs a case here.
INSTANTIATE_TEST_SUITE_P(LoginStage, BackdropClickTest,
                         ::testing::Values(Case{0, false}, Case{1, false}, Case{2, false}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(kBackdropCases[info.param.row].name);
                         });

}  // namespace
