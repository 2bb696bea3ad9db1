#include "msg/pump_cases.h"

#include "msg/attack_case.h"
#include "msg/chat_cases.h"
#include "msg/dead_case.h"
#include "msg/drops_case.h"
#include "msg/echo_test_case.h"
#include "msg/message_dispatcher.h"
#include "msg/message_table.h"
#include "msg/notice_cases.h"
#include "msg/object_flag_case.h"
#include "msg/ping_case.h"
#include "msg/script_cases.h"
#include "msg/skill_view_cases.h"
#include "platform/net/net_packet.h"
#include "sbase/log.h"

namespace {

// The dispatcher's cases take the message by pointer; every case here takes it whole and at
// least as long as its type's minimum, which the pump checked already and this checks again,
// so that no other caller of the dispatcher can hand a case a message shorter than its layout.
template <PumpCase handle>
void RunPumpCase(NetPacket* packet) {
    if (!packet) return;
    const uint16_t minimum = MinimumMessageSize(packet->GetType());
    if (packet->GetSize() < minimum) {
        sbase::LogMsg("message %u of %u bytes is shorter than its %u; dropped", packet->GetType(),
                      packet->GetSize(), minimum);
        return;
    }
    handle(*packet);
}

struct PumpCaseEntry {
    uint16_t type;
    PumpCase handle;
    MessageCase installed;
};

template <PumpCase handle>
constexpr PumpCaseEntry Entry(uint16_t type) {
    return {type, handle, RunPumpCase<handle>};
}

// The cases, one line each.
constexpr PumpCaseEntry kPumpCases[] = {
    Entry<OnPing>(MSG_PING),
    Entry<OnObjectFlag>(MSG_OBJECT_FLAG),
    Entry<OnAttack>(MSG_ATTACK),
    Entry<OnDead>(MSG_DEAD),
    Entry<OnDrops>(MSG_DROPS),
    Entry<OnAddExp>(MSG_ADD_EXP),
    Entry<OnTalk>(MSG_TALK),
    Entry<OnMonsterTalk>(_MSG_MONSTER_TALK),
    Entry<OnLearnSucceed>(MSG_LEARN_SUCCEED),
    Entry<OnConsortiaMemberAdd>(MSG_CONSORTIA_MEMBER_ADD_MSG),
    Entry<OnSkillBackup>(MSG_SKILL_BACKUP),
    Entry<OnTest>(MSG_TEST),
    Entry<OnEventInfo>(MSG_EVENT_INFO),
    Entry<OnGmFlags>(MSG_GM_FLAGS),
    Entry<OnRunUiFile>(MSG_RUN_UI_FILE),
};

}  // namespace

void InstallPumpCases() { InstallPumpCases(GetMessageDispatcher()); }

void InstallPumpCases(MessageDispatcher& dispatcher) {
    for (const PumpCaseEntry& entry : kPumpCases)
        if (!dispatcher.SetCase(entry.type, entry.installed))
            sbase::LogMsg("pump case %u cannot be installed: the message table gives it no pump case",
                          entry.type);
}

PumpCase FindPumpCase(uint16_t type) {
    for (const PumpCaseEntry& entry : kPumpCases)
        if (entry.type == type) return entry.handle;
    return nullptr;
}
