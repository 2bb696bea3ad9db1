#include "peer/hostile_fight_messages.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "peer/combat_messages.h"
#include "peer/object_messages.h"
#include "peer/skill_messages.h"

namespace peer {

namespace {

std::vector<uint8_t> OneShort(std::vector<uint8_t> message) {
    const auto size = static_cast<uint16_t>(message.size() - 1);
    return CutTo(std::move(message), size);
}

std::vector<uint8_t> WithFloat(std::vector<uint8_t> message, size_t offset, float value) {
    std::memcpy(message.data() + offset, &value, sizeof value);
    return message;
}

}  // namespace

std::vector<HostileMessage> HostileFightMessages(uint32_t player, uint32_t monster) {
    const auto target = static_cast<int32_t>(monster);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    SkillCast cast;
    cast.caster = player;
    cast.skill = 1001;
    cast.target = target;
    Death death;
    death.dead = monster;
    death.credits[0].id = static_cast<int32_t>(player);
    DropItem item;
    item.itemId = 1001;
    const MagicHit hit{target, 0, 0, 10};
    ObjectStates states;
    states.object = monster;
    states.states = {{0, 30}};
    GameData data;
    data.object = player;
    data.name = "Hero1";
    EventInfo event;
    event.name = "Festival";

    std::vector<HostileMessage> messages = {
        {"MSG_ATTACK short", OneShort(AttackMessage({monster, player, 5, 0, 0}))},
        {"MSG_DEAD short", OneShort(DeadMessage(death))},
        {"MSG_DROPS short", OneShort(Drops(monster, {item}))},
        {"MSG_ADD_EXP short", OneShort(AddExp(50))},
        {"MSG_OBJECT_FLAG short", OneShort(ObjectFlag(monster, 1))},
        {"_MSG_MONSTER_TALK short", OneShort(MonsterTalk(1, 1, monster, 1, 0))},
        {"MSG_TEST short", OneShort(EchoTest(1))},
        {"MSG_EVENT_INFO short", OneShort(EventInfoMessage(event))},
        {"MSG_GM_FLAGS short", OneShort(GmFlags(1))},
        {"MSG_RUN_UI_FILE short", OneShort(RunUiFile("server_notice.lua"))},
        {"MSG_SKILL short", OneShort(SkillMessage(cast))},
        {"MSG_ACTIVESKILL_INFO short", OneShort(ActiveSkillInfo(player, {{1001, 0}}))},
        {"MSG_PASSIVESKILL_INFO short", OneShort(PassiveSkillInfo(player, {{0, 1, 1, 0}}))},
        {"MSG_MAGIC_DAMAGE short", OneShort(MagicDamage(player, hit))},
        {"MSG_MAGIC_PERFORM short", OneShort(MagicPerform(player, target, 1001, 0, 0))},
        {"MSG_MAGIC_CLUSTER_DAMAGE short", OneShort(MagicClusterDamage(player, {hit}))},
        {"MSG_SKILL_INTERRUPT short", OneShort(SkillInterrupt(player))},
        {"MSG_SYN_GAMEDATA short", OneShort(SynGameData(data))},
        {"MSG_STATUS short", OneShort(Status(states))},
        {"MSG_STATUS of 21 states", Status(states, 21)},
        {"MSG_DROPS of 9 items", Drops(monster, std::vector<DropItem>(9, item))},
        {"MSG_DROPS counting 2 items of 1", Drops(monster, {item}, 2)},
        {"MSG_MAGIC_CLUSTER_DAMAGE counting 2 entries of 1", MagicClusterDamage(player, {hit}, 2)},
        {"MSG_ACTIVESKILL_INFO counting 2 skills of 1", ActiveSkillInfo(player, {{1001, 0}}, 2)},
        {"MSG_PASSIVESKILL_INFO counting 2 skills of 1", PassiveSkillInfo(player, {{0, 1, 1, 0}}, 2)},
        {"MSG_SKILL with a caster x that is not a number", WithFloat(SkillMessage(cast), 24, nan)},
        {"MSG_SKILL with an infinite point z", WithFloat(SkillMessage(cast), 36, infinity)},
        {"MSG_MAGIC_PERFORM with a ground x that is not a number",
         WithFloat(MagicPerform(player, -1, 1004, 0, 0), 16, nan)},
        {"MSG_MAGIC_PERFORM with an infinite ground z",
         WithFloat(MagicPerform(player, -1, 1004, 0, 0), 20, -infinity)},
        {"MSG_RUN_UI_FILE out of its folder", RunUiFile("../Script/ui_base.lua")},
    };
    return messages;
}

}  // namespace peer
