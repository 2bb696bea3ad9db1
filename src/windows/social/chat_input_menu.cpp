// The entries of the menu that opens on a player's name in the chat.
#include <string>

#include "platform/win/code_page.h"
#include "state/scene_registry.h"
#include "ui/gui_element.h"
#include "ui/gui_event.h"
#include "windows/social/chat_ui.h"
#include "world/consortia_requests.h"
#include "world/player.h"
#include "world/relation_requests.h"
#include "world/team_requests.h"

namespace {

constexpr int32_t kObjInfo = 233001;
constexpr int32_t kTeamInvite = 233002;
constexpr int32_t kRequestFriend = 233004;
constexpr int32_t kMeetScret = 233005;
constexpr int32_t kCheckGuild = 233007;

bool IsOwnName(const std::string& name) { return MainPlayer && MainPlayer->GetName() == name; }

}  // namespace

void CChatUI::AnswerMenuNotices() {
    OnIds(kObjInfo, kCheckGuild - kObjInfo + 1, UI::Clicked,
          [this](UI::GUIEvent& event) { return OnPopEntry(event.caller->GetID()); });
}

bool CChatUI::OnPopEntry(int32_t id) {
    if (popupName_.empty()) return true;
    const std::string name = platform::WideToAnsiText(popupName_);
    bool answer = true;
    switch (id) {
        case kTeamInvite:
            // Inviting oneself only closes the menu.
            answer = MainPlayer != nullptr && !IsOwnName(name);
            if (answer) SendTeamRequest(name.c_str());
            break;
        case kRequestFriend:
            if (!IsOwnName(name)) SendRelationRequest(name, 0);
            break;
        case kMeetScret:
            EnterWhisperMode(&popupName_);
            break;
        case kCheckGuild:
            if (MainPlayer && MainPlayer->consortia) SendConsortiaInvite(name);
            break;
        default:
            // Object information, trade and the stall are never enabled when the menu opens.
            break;
    }
    if (UI::IGUIElement* menu = popMenu_.Get()) {
        menu->SetVisible(false);
        menu->SetEnable(false);
    }
    return answer;
}
