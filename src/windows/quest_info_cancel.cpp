// The quest log's cancel, which the confirmation box runs once the player agreed.
#include "msg/cancel_quest_request.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "windows/quest_info_ui.h"

void QuestInfoUI::SendCancel() {
    if (selectedQuest == -1) return;
    auto request = MakeRequest<MsgCancelQuest>(MSG_NPCCANCELQUEST);
    request.questId = selectedQuest;
    SendRequest(request);
}
