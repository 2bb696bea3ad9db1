// The relation window of the content's layout and atlas, drawn through the engine on the OpenGL
// device: the friend list with players on and off line of both camps, one of them selected.

#include <cstdio>

#include "state/engine_handles.h"
#include "state/map_names.h"
#include "ui/gui_list_box.h"
#include "windows/content_screen_gl_fixture.h"
#include "windows/social/relation_ui.h"
#include "world/player.h"

namespace {

RelationRecord Friend(const char* name, bool online, uint16_t level, uint16_t camp, uint16_t profession) {
    RelationRecord record{};
    std::snprintf(record.name, sizeof record.name, "%s", name);
    record.online = online ? 1 : 0;
    record.shownValues[0] = camp;
    record.shownValues[1] = profession;
    record.sortKey = level;
    return record;
}

class RelationUIGl : public windowstest::ContentScreenGl {
protected:
    void SetUp() override {
        windowstest::ContentScreenGl::SetUp();
        if (HasFatalFailure()) return;
        LoadMapNames();
        window = CRelationUI::GetInstance();
        ASSERT_TRUE(window->Init());
        window->SetPlayer(&player);
    }
    void TearDown() override {
        CRelationUI::DestroyInstance();
        windowstest::ContentScreenGl::TearDown();
    }

    CPlayer player;
    CRelationUI* window = nullptr;
};

TEST_F(RelationUIGl, TheFriendListWithOneFriendSelected) {
    player.relations.friends = {Friend("Ann", true, 32, 1, 2), Friend("Bob", false, 45, 0, 0),
                                Friend("Cid", true, 18, 0, 3), Friend("Dee", false, 7, 1, 1)};
    window->Show(true);
    window->GetFrame()->SetPosition(16, 16);
    const UI::GUIRect row =
        window->GetFrame()->GetChildById(CRelationUI::kFriendList, true)->GetAbsoluteRect();
    // The second row: Cid, online below Ann.
    Click((row.left + row.right) / 2, row.top + 56 + 28);
    ASSERT_EQ(window->GetSelectedFriend(), "Cid");
    EXPECT_TRUE(testsupport::MatchesGolden("windows/golden/relation_friends.png", Frame(), 8));
}

}  // namespace
