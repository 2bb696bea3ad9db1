// The quest log's cancel: the question first, the request once the player agreed.
#include "data/text_table.h"
#include "protocol/cancel_quest_request.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "ui/gui_list_box.h"
#include "windows/npc_quest/quest_info_ui.h"
#include "windows/services/message_box_ui.h"

void QuestInfoUI::AskCancel() {
    MessageBoxUI* box = MessageBoxUI::Find();
    // The message box is shared, so a question already on screen is not overwritten.
    if (box == nullptr || box->IsShown()) return;
    bool selected = false;
    // One selected row in any of the category lists is enough; without one nothing is asked.
    for (const auto& list : categoryLists_) selected = selected || list.Get()->GetActive() >= 0;
    if (!selected) return;
    box->Show(true);
    // The code marks the shared box as holding the quest cancel question.
    box->code = MSGBOX_QUEST_CANCEL;
    box->SetButtons(MSGBOX_OK_CANCEL);
    box->SetModalArea(GetFrame()->GetAbsoluteRect());
    box->SetText(TextTable::Instance()->GetMessage("QuestCancel"));
}

void QuestInfoUI::SendCancel() {
    // -1 stands for no selected quest, and no request goes out.
    if (selectedQuest == -1) return;
    auto request = MakeRequest<MsgCancelQuest>(MSG_NPCCANCELQUEST);
    request.questId = selectedQuest;
    SendRequest(request);
}
