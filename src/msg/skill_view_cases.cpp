/*
 * Handles two skill messages: a learned skill is handed to the skill window if there is one, and a
 * backup message is only logged.
 */
#include "msg/skill_view_cases.h"

#include "core/module_request.h"
#include "msg/log_print.h"
#include "msg/message_reader.h"
#include "windows/skill_view_window_ui.h"

void OnLearnSucceed(const NetPacket& packet) {
    LogPrint("MSG_LEARN_SUCCEED");
    // In another module the message is logged and then dropped.
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    if (CSkillViewWindowUI* window = CSkillViewWindowUI::Find()) window->OnSkillLearned(m.I32(4));
}

void OnSkillBackup(const NetPacket&) { LogPrint("MSG_SKILL_BACKUP"); }
