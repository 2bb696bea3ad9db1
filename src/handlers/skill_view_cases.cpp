/*
 * Turns a learnt skill's id, read at offset 4, into a LearnSucceeded event, raised only while the
 * main module is current.
 */
#include "handlers/skill_view_cases.h"

#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"
#include "world/world_events.h"

void OnLearnSucceed(const NetPacket& packet) {
    LogPrint("MSG_LEARN_SUCCEED");
    if (g_nCurModuleID != MODULE_MAIN) return;
    MessageReader m(packet);
    WorldEvents().Raise(LearnSucceeded{.skillId = m.I32(4)});
}

void OnSkillBackup(const NetPacket&) { LogPrint("MSG_SKILL_BACKUP"); }
