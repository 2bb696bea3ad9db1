#include "peer/fight_scenario.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "peer/fight_requests.h"
#include "peer/game_messages.h"
#include "peer/message_ids.h"
#include "peer/object_messages.h"
#include "peer/peer_server.h"

namespace peer {

namespace {

constexpr int32_t kMostMonsterHp = 1000000;
// The state the opening gives the player, and how long it lasts.
constexpr int32_t kOpeningState = 0;
constexpr uint16_t kOpeningStateTime = 60;

}  // namespace

bool ReadFightScript(const std::string& text, FightScript* script) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long long hp = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || hp < 1 || hp > kMostMonsterHp) return false;
    script->monsterHp = static_cast<int32_t>(hp);
    return true;
}

void FightScenario::Install(PeerServer& server) {
    server_ = &server;
    if (!On()) return;
    auto bind = [this](void (FightScenario::*f)(Link&, const ByteReader&)) {
        return [this, f](Link& link, const ByteReader& request) { (this->*f)(link, request); };
    };
    server.SetHandler(Port::kGame, kMsgAttack, bind(&FightScenario::OnAttack));
    server.SetHandler(Port::kGame, kSkill, bind(&FightScenario::OnSkill));
    server.SetHandler(Port::kGame, kSkillInterrupt, bind(&FightScenario::OnInterrupt));
    server.SetHandler(Port::kGame, kMsgTest, bind(&FightScenario::OnEchoTest));
}

void FightScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

std::vector<ActiveSkill> FightScenario::ActiveSkills() {
    return {{1001, 0}, {1002, 0}, {1003, 0}, {1004, 0}, {1005, 0}, {1006, 0}};
}

std::vector<PassiveSkill> FightScenario::PassiveSkills() {
    return {{0, 1, 10, 12}, {1, 1, 10, 0}, {3, 2, 20, 35}, {7, 1, 10, 5}, {15, 1, 10, 0}};
}

std::vector<std::vector<uint8_t>> FightScenario::Opening(const PlayerState& p, const SkillBook& book) {
    GameData data;
    data.id = p.serverId;
    data.name = p.role.name;
    data.sex = p.role.sex;
    data.mapIndex = p.mapIndex;
    data.x = p.x;
    data.y = p.y;
    data.z = p.z;
    data.speed = p.speed;
    data.faction = p.role.camp;
    data.playerClass = p.role.profession;
    data.level = p.role.level;
    data.experience = static_cast<int32_t>(p.experience);
    data.hp = data.maxHp = static_cast<int32_t>(p.maxHp);
    data.mp = data.maxMp = static_cast<int32_t>(p.maxMp);
    data.money = static_cast<int32_t>(p.money);
    data.sheet = SheetValuesAt(p.role.level);
    data.skillPoints = book.points;
    return {ActiveSkillInfo(p.serverId, book.active), PassiveSkillInfo(p.serverId, book.passive),
            Status(p.serverId, {{kOpeningState, kOpeningStateTime}}), SynGameData(data)};
}

std::vector<AttackReport> FightScenario::PlayerHits(uint32_t player, uint32_t monster) {
    return {{player, monster, 45, 0, 0}, {player, monster, -1, 2, 2}, {player, monster, 70, 1, 1}};
}

std::vector<DropItem> FightScenario::KillDrops() {
    DropItem sword;
    sword.itemId = 1001;
    DropItem potions;
    potions.itemId = 4001;
    potions.count = 3;
    return {sword, potions};
}

void FightScenario::Begin(Link& link, const PlayerState& player, const SceneObject& monster, float monsterX,
                          float monsterZ, const SkillBook& book) {
    if (!On()) return;
    Fight fight;
    fight.player = player.serverId;
    fight.roleId = player.roleId;
    fight.name = player.role.name;
    fight.monster = monster.id;
    fight.monsterHp = script_->monsterHp;
    fight.monsterX = monsterX;
    fight.monsterZ = monsterZ;
    fight.body = monster;
    fight.body.x = monsterX;
    fight.body.z = monsterZ;
    fight.body.maxHp = fight.body.hp = static_cast<uint32_t>(script_->monsterHp);
    fight.experience = static_cast<int32_t>(player.experience);
    fight.level = player.role.level;
    fight.hp = fight.maxHp = static_cast<int32_t>(player.maxHp);
    fight.mp = static_cast<int32_t>(player.maxMp);
    for (const ActiveSkill& skill : book.active) fight.learnt.push_back(skill.skillId);
    fights_[link.Id()] = fight;
    for (std::vector<uint8_t>& message : Opening(player, book)) link.Send(std::move(message));
}

void FightScenario::Forget(int connection) { fights_.erase(connection); }

FightScenario::Fight* FightScenario::FightOf(const Link& link) {
    const auto found = fights_.find(link.Id());
    return found == fights_.end() ? nullptr : &found->second;
}

std::vector<std::string> FightScenario::EchoFaults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return echoFaults_;
}

int32_t FightScenario::LevelThreshold(uint8_t level) { return 50 * level * (level + 1); }

bool FightScenario::MonsterAlive(Fight& fight) {
    if (fight.monsterHp > 0) return true;
    if (fight.returnsAt == 0 || !server_ || server_->Now() < fight.returnsAt) return false;
    fight.returnsAt = 0;
    fight.monsterHp = script_->monsterHp;
    ++returns_;
    Log("fight: monster " + std::to_string(fight.monster) + " is back");
    return true;
}

void FightScenario::Grow(Link& link, Fight& fight) {
    if (!script_->levelUps) return;
    while (fight.level < UINT8_MAX && fight.experience >= LevelThreshold(fight.level)) {
        ++fight.level;
        fight.hp = fight.maxHp;
        ++levelUps_;
        Log("fight: the player reaches level " + std::to_string(fight.level));
        link.Send(Upgrade({.playerId = fight.player,
                           .level = fight.level,
                           .nextExperience = LevelThreshold(fight.level),
                           .experience = fight.experience,
                           .hp = fight.hp,
                           .mp = fight.mp}));
    }
}

void FightScenario::Heal(Link& link, int32_t hp) {
    Fight* fight = FightOf(link);
    if (!fight) return;
    fight->hp = std::min(fight->maxHp, fight->hp + std::max(0, hp));
    link.Send(Resune(fight->player, fight->hp, fight->mp));
}

void FightScenario::Gain(Link& link, int32_t experience) {
    Fight* fight = FightOf(link);
    if (!fight) return;
    fight->experience += experience;
    Grow(link, *fight);
}

bool FightScenario::Hurt(Link& link, Fight& fight, int32_t damage) {
    if (damage > 0) fight.monsterHp = std::max(0, fight.monsterHp - damage);
    if (fight.monsterHp > 0) return false;
    Log("fight: monster " + std::to_string(fight.monster) + " dies");
    fight.experience += kKillExperience;
    DeathReport death;
    death.dead = static_cast<int32_t>(fight.monster);
    death.shares[0] = {static_cast<int32_t>(fight.player), fight.experience, kKillSkillExperience,
                       kKillSkillPoints};
    death.killer = static_cast<int32_t>(fight.player);
    link.Send(Dead(death));
    link.Send(AddExp(kKillExperience));
    link.Send(Drops(fight.monster, KillDrops()));
    ++deaths_;
    Grow(link, fight);
    if (script_->returnMs > 0 && server_) {
        // The corpse goes and the monster stands again where it fell, whole.
        fight.returnsAt = server_->Now() + script_->returnMs;
        link.SendAfter(Leave(fight.monster), script_->returnMs);
        link.SendAfter(ObjectInfo(fight.body), script_->returnMs);
    }
    if (killListener_) killListener_(link);
    return true;
}

void FightScenario::OnAttack(Link& link, const ByteReader& request) {
    std::string fault;
    const auto attack = ReadAttackRequest(request, &fault);
    if (!attack) {
        Log("bad request: MSG_ATTACK: " + fault);
        return;
    }
    Fight* fight = FightOf(link);
    if (!fight || attack->attacker != fight->player || attack->target != fight->monster) {
        Log("fight: attack by " + std::to_string(attack->attacker) + " at " + std::to_string(attack->target) +
            " is not the player's at the monster; ignored");
        return;
    }
    if (!MonsterAlive(*fight)) {
        Log("fight: attack at the dead monster; ignored");
        return;
    }
    ++attacks_;
    const std::vector<AttackReport> hits = PlayerHits(fight->player, fight->monster);
    const AttackReport hit = hits[fight->nextHit++ % hits.size()];
    Log("fight: the player's attack does " + std::to_string(hit.damage));
    link.Send(Attack(hit));
    if (Hurt(link, *fight, hit.damage)) return;
    fight->hp = std::max(0, fight->hp - kMonsterHit);
    link.Send(Attack({fight->monster, fight->player, kMonsterHit, 0, 0}));
}

void FightScenario::OnSkill(Link& link, const ByteReader& request) {
    std::string fault;
    const auto cast = ReadSkillRequest(request, &fault);
    if (!cast) {
        Log("bad request: MSG_SKILL: " + fault);
        return;
    }
    Fight* fight = FightOf(link);
    const bool learnt =
        fight && std::find(fight->learnt.begin(), fight->learnt.end(), cast->skillId) != fight->learnt.end();
    const bool atSelf = fight && cast->target == static_cast<int32_t>(fight->player);
    const bool atMonster = fight && cast->target == static_cast<int32_t>(fight->monster);
    if (!fight || cast->caster != fight->player || !learnt || !(atSelf || atMonster || cast->target == -1)) {
        Log("fight: skill " + std::to_string(cast->skillId) + " by " + std::to_string(cast->caster) + " at " +
            std::to_string(cast->target) +
            " is not a learnt skill of the player at itself, the monster or "
            "the ground; ignored");
        return;
    }
    const bool monsterAlive = MonsterAlive(*fight);
    if (atMonster && !monsterAlive) {
        Log("fight: skill at the dead monster; ignored");
        return;
    }
    ++skills_;
    Log("fight: skill " + std::to_string(cast->skillId) + " cast");
    link.Send(request.Bytes());
    link.Send(MagicPerform(fight->player, cast->target, cast->skillId, cast->x, cast->z));
    if (atSelf) {
        fight->hp = std::min(fight->maxHp, fight->hp + kSelfHeal);
        link.Send(MagicDamage(fight->player, {fight->player, 0, 0, -kSelfHeal}));
    } else if (atMonster) {
        link.Send(MagicDamage(fight->player, {fight->monster, 0, 0, kSkillDamage}));
        Hurt(link, *fight, kSkillDamage);
    } else if (monsterAlive &&
               std::hypot(cast->x - fight->monsterX, cast->z - fight->monsterZ) <= kClusterReach) {
        link.Send(MagicClusterDamage(fight->player, {{fight->monster, 0, 0, kSkillDamage}}));
        Hurt(link, *fight, kSkillDamage);
    }
}

void FightScenario::OnInterrupt(Link& link, const ByteReader& request) {
    std::string fault;
    const auto caster = ReadSkillInterruptRequest(request, &fault);
    if (!caster) {
        Log("bad request: MSG_SKILL_INTERRUPT: " + fault);
        return;
    }
    Fight* fight = FightOf(link);
    if (!fight || *caster != fight->player) {
        Log("fight: a cast of " + std::to_string(*caster) + " stopped, not the player's; ignored");
        return;
    }
    ++interrupts_;
    Log("fight: the player's cast stops");
    link.Send(SkillInterrupt(*caster));
}

void FightScenario::OnEchoTest(Link& link, const ByteReader& request) {
    std::string fault;
    const auto reply = ReadEchoTestReply(request, &fault);
    Fight* fight = FightOf(link);
    if (reply && fight && (reply->name != fight->name || reply->roleId != fight->roleId))
        fault = "echo test " + std::to_string(reply->seed) + " names '" + reply->name + "' with role id " +
                std::to_string(reply->roleId) + " instead of '" + fight->name + "' with " +
                std::to_string(fight->roleId);
    else if (reply && !fight)
        fault = "echo test answered outside the world";
    if (!fault.empty()) {
        Log("bad request: MSG_TEST: " + fault);
        std::lock_guard<std::mutex> lock(mutex_);
        echoFaults_.push_back(fault);
        return;
    }
    ++echoesMatched_;
    Log("fight: echo test " + std::to_string(reply->seed) + " answered");
}

}  // namespace peer
