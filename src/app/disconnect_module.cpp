/*
 * Ends the game after a lost connection. Start announces the loss and shows a box; both of its
 * paths lead to PostQuitMessage, whose quit message ends the main loop. Until then Render draws
 * the module behind, which is borrowed and never released here.
 */
#include "app/disconnect_module.h"

#include "platform/win/message_box.h"
#include "platform/win/message_loop.h"
#include "windows/services/message_box_actions.h"
#include "windows/services/message_box_ui.h"
#include "world/world_events.h"

namespace {

constexpr const wchar_t* kText = L"\u4e0e\u670d\u52a1\u5668\u65ad\u5f00\u8fde\u63a5";
constexpr const wchar_t* kCaption = L"\u63d0\u793a";

}  // namespace

void CDisconnectModule::Start(IManageBase* behind) {
    behind_ = behind;
    ready = true;
    WorldEvents().Raise(ConnectionLost{});
    if (!MessageBoxUI::Find()) {
        platform::MessageBoxWide(kText, kCaption, platform::MB_OK);
        platform::PostQuitMessage(0);
        return;
    }
    // Registered before the box opens, so its OK finds the action; Release takes it away again.
    MessageBoxActions::Register(
        MSGBOX_CONNECTION_LOST,
        [](MessageBoxUI&) {
            platform::PostQuitMessage(0);
            return false;
        },
        nullptr);
    // Over everything, the quit countdown too: the game ends here whatever waits.
    MessageBoxUI::Find()->OpenEnding(MSGBOX_CONNECTION_LOST, MSGBOX_OK, kText);
}

void CDisconnectModule::Render() {
    if (behind_ && behind_->IsReady()) behind_->Render();
}

void CDisconnectModule::Release() {
    ready = false;
    behind_ = nullptr;
    MessageBoxActions::Unregister(MSGBOX_CONNECTION_LOST);
}
