/*
 * Takes the messages of the dispatcher's skill stage and passes each to the function its type has
 * in a constant table. Two tables work together: the message table decides whether a type belongs
 * to this stage and how long it must be, and the case table here decides who handles it. The size
 * is checked between the two lookups, so the cases can read their fixed offsets without checking
 * the length themselves.
 */
#include "handlers/skill_handler.h"

#include "handlers/game_data_case.h"
#include "handlers/magic_damage_cases.h"
#include "handlers/prentice_cases.h"
#include "handlers/skill_cast_cases.h"
#include "handlers/skill_list_cases.h"
#include "handlers/status_cases.h"
#include "handlers/team_cases.h"
#include "platform/net/net_packet.h"
#include "protocol/message_dispatcher.h"
#include "protocol/message_table.h"
#include "sbase/log.h"

namespace {

// Pairs a message type with its case. The order of the lines matters only if a type stands twice:
// the first one is found.
struct SkillCaseEntry {
    uint16_t type;
    SkillCase handle;
};

// The stage's cases, one line each.
constexpr SkillCaseEntry kSkillCases[] = {
    {MSG_SKILL, OnSkill},
    {MSG_ACTIVESKILL_INFO, OnActiveSkillInfo},
    {MSG_PASSIVESKILL_INFO, OnPassiveSkillInfo},
    {MSG_EFFECT, OnEffect},
    {MSG_MAGIC_DAMAGE, OnMagicDamage},
    {MSG_MAGIC_PERFORM, OnMagicPerform},
    {MSG_MAGIC_CLUSTER_DAMAGE, OnMagicClusterDamage},
    {MSG_LEARN, OnLearn},
    {MSG_SKILL_UPGRADE, OnSkillUpgrade},
    {MSG_SKILLPOINT_UPGRADE, OnSkillPointUpgrade},
    {MSG_SYN_GAMEDATA, OnSynGameData},
    {MSG_STATUS, OnStatus},
    {MSG_SKILL_INTERRUPT, OnSkillInterrupt},
    {MSG_TARGETINFO, OnTargetInfo},
    // The party and the master/apprentice page.
    {MSG_TEAM, OnTeam},
    {MSG_TEAM_REQUEST, OnTeamRequest},
    {MSG_TEAMINFO, OnTeamInfo},
    {MSG_TEAM_DELETE, OnTeamDelete},
    {MSG_TEAM_TIP, OnTeamTip},
    {MSG_TEAM_REFLASH, OnTeamReflash},
    {MSG_TEAM_DESTROY, OnTeamDestroy},
    {MSG_PRENTICE, OnPrentice},
    {MSG_PRENTICE_LIST, OnPrenticeList},
    {MSG_PRENTICE_NOTICE, OnPrenticeNotice},
};

}  // namespace

// A plain walk through the table; null is a normal answer that the caller must test for.
SkillCase FindSkillCase(uint16_t type) {
    for (const SkillCaseEntry& entry : kSkillCases)
        if (entry.type == type) return entry.handle;
    return nullptr;
}

int HandleSkillMessage(NetPacket* packet) {
    if (!packet) return 0;
    const MessageInfo* info = FindMessageInfo(packet->GetType());
    // An unknown type and a type of another stage both get 0, which leaves the message unclaimed.
    if (!info || info->stage != MessageStage::kSkill) return 0;
    // The pump refuses short messages already; the stage checks again so that no other caller
    // can hand a case a message shorter than its layout.
    if (packet->GetSize() < info->minimumSize) {
        sbase::LogMsg("message %s (%u) of %u bytes is shorter than its %u; dropped", info->name,
                      packet->GetType(), packet->GetSize(), info->minimumSize);
        // Still 1, because the type belongs to this stage even though no case has run.
        return 1;
    }
    // A type without a case is claimed in silence: nothing runs, nothing is logged and the answer
    // is 1.
    if (SkillCase handle = FindSkillCase(packet->GetType())) handle(*packet);
    return 1;
}

// The case table is a compile-time constant, so it needs no set-up before this call.
void InstallSkillHandler() { GetMessageDispatcher().SetHandler(MessageStage::kSkill, HandleSkillMessage); }
