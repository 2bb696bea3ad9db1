/*
 * Builds a list of named, deliberately malformed fight messages for checking that a client drops
 * them. Each starts as a normal builder's output made from a few sample records. It is then cut by
 * one byte, given a count that disagrees with its entries or exceeds the limit, or has a
 * coordinate overwritten; two cases instead use bad text. Nothing is sent here, and the caller
 * gets the bytes by value.
 */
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
    // Taken before the move, since the order in which a call's arguments are evaluated is not
    // fixed. The message must not be empty, or the subtraction would wrap around.
    const auto size = static_cast<uint16_t>(message.size() - 1);
    return CutTo(std::move(message), size);
}

// Patches the finished bytes, so the record behind them stays valid for other cases. The four
// bytes from offset must lie within the message; this is not checked.
std::vector<uint8_t> WithFloat(std::vector<uint8_t> message, size_t offset, float value) {
    std::memcpy(message.data() + offset, &value, sizeof value);
    return message;
}

}  // namespace

std::vector<HostileMessage> HostileFightMessages(uint32_t player, uint32_t monster) {
    const auto target = static_cast<int32_t>(monster);
    // NaN compares false with everything, so a range test that only looks for values too low or
    // too high lets it through. Infinity is the separate case of a value that is ordered but not
    // finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    SkillCast cast;
    cast.caster = player;
    cast.skillId = 1001;
    cast.target = target;
    DeathReport death;
    death.dead = target;
    death.shares[0].id = static_cast<int32_t>(player);
    DropItem item;
    item.itemId = 1001;
    const MagicHit hit{monster, 0, 0, 10};
    const std::vector<ObjectState> states = {{0, 30}};
    GameData data;
    data.id = player;
    data.name = "Hero1";
    EventReminder event;
    event.name = "Festival";

    // The trailing 2 or 21 passed to some builders is the claimed count, while the list beside it
    // holds a single entry. The nine drops are really present, so that case tests the limit rather
    // than the length. A target of -1 makes a perform aim at the ground, whose x and z are then
    // overwritten at 16 and 20.
    return {
        {"MSG_ATTACK short", OneShort(Attack({monster, player, 5, 0, 0}))},
        {"MSG_DEAD short", OneShort(Dead(death))},
        {"MSG_DROPS short", OneShort(Drops(monster, {item}))},
        {"MSG_ADD_EXP short", OneShort(AddExp(50))},
        {"MSG_OBJECT_FLAG short", OneShort(ObjectFlag(monster, 1))},
        {"_MSG_MONSTER_TALK short", OneShort(MonsterTalk(1, 1, target, 1, 0))},
        {"MSG_TEST short", OneShort(EchoTest(1))},
        {"MSG_EVENT_INFO short", OneShort(EventInfo(event))},
        {"MSG_GM_FLAGS short", OneShort(GmFlags(1))},
        {"MSG_RUN_UI_FILE short", OneShort(RunUiFile("server_notice.lua"))},
        {"MSG_SKILL short", OneShort(Skill(cast))},
        {"MSG_ACTIVESKILL_INFO short", OneShort(ActiveSkillInfo(player, {{1001, 0}}))},
        {"MSG_PASSIVESKILL_INFO short", OneShort(PassiveSkillInfo(player, {{0, 1, 1, 0}}))},
        {"MSG_MAGIC_DAMAGE short", OneShort(MagicDamage(player, hit))},
        {"MSG_MAGIC_PERFORM short", OneShort(MagicPerform(player, target, 1001, 0, 0))},
        {"MSG_MAGIC_CLUSTER_DAMAGE short", OneShort(MagicClusterDamage(player, {hit}))},
        {"MSG_SKILL_INTERRUPT short", OneShort(SkillInterrupt(player))},
        {"MSG_SYN_GAMEDATA short", OneShort(SynGameData(data))},
        {"MSG_STATUS short", OneShort(Status(monster, states))},
        {"MSG_STATUS of 21 states", Status(monster, states, 0.0f, 21)},
        {"MSG_DROPS of 9 items", Drops(monster, std::vector<DropItem>(9, item))},
        {"MSG_DROPS counting 2 items of 1", Drops(monster, {item}, 2)},
        {"MSG_MAGIC_CLUSTER_DAMAGE counting 2 entries of 1", MagicClusterDamage(player, {hit}, 2)},
        {"MSG_ACTIVESKILL_INFO counting 2 skills of 1", ActiveSkillInfo(player, {{1001, 0}}, 2)},
        {"MSG_PASSIVESKILL_INFO counting 2 skills of 1", PassiveSkillInfo(player, {{0, 1, 1, 0}}, 2)},
        {"MSG_SKILL with a caster x that is not a number", WithFloat(Skill(cast), 24, nan)},
        {"MSG_SKILL with an infinite point z", WithFloat(Skill(cast), 36, infinity)},
        {"MSG_MAGIC_PERFORM with a ground x that is not a number",
         WithFloat(MagicPerform(player, -1, 1004, 0, 0), 16, nan)},
        {"MSG_MAGIC_PERFORM with an infinite ground z",
         WithFloat(MagicPerform(player, -1, 1004, 0, 0), 20, -infinity)},
        {"MSG_EVENT_INFO with no text terminated", EventInfoUnterminated('x')},
        {"MSG_RUN_UI_FILE out of its folder", RunUiFile("../Script/ui_base.lua")},
    };
}

}  // namespace peer
