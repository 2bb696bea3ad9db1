/*
 * Plays the server's side of a fight, with one Fight for each connection that holds the player's
 * values and the monsters of each map visited. EnterTown fills a map's monsters, and Begin sets
 * the player's values and sends the opening messages; requests are ignored or faulted until Begin
 * has run. Attacks and skills find their monster through SceneFoe, which also settles overdue
 * fades and returns, and end in Hurt, which handles a death, its loot, the level gain and the
 * delayed return. Delayed messages carry a WhileInView check so that they fit the scene when due.
 */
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

// The cap holds for the script's hp and for the monsters taken into a town, and lies well within
// int32_t.
constexpr int32_t kMostMonsterHp = 1000000;
// The state the opening gives the player, and how long it lasts.
constexpr int32_t kOpeningState = 0;
constexpr uint16_t kOpeningStateTime = 60;

}  // namespace

bool ReadFightScript(const std::string& text, FightScript* script) {
    // strtoll would accept leading blanks and a sign, so the first character must be a digit:
    // "+50" and " 50" are refused.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const long long hp = std::strtoll(text.c_str(), &end, 10);
    // errno catches a number too large for long long, and the end check catches trailing text as
    // in "50x". The script is written only after all checks, so a failed read leaves it as it was.
    if (errno != 0 || *end != '\0' || hp < 1 || hp > kMostMonsterHp) return false;
    script->monsterHp = static_cast<int32_t>(hp);
    return true;
}

void FightScenario::Install(PeerServer& server) {
    // The server is kept even when the play is off, as Log and the clock use it.
    server_ = &server;
    if (!On()) return;
    // Wraps a member function as a handler. The handlers hold this object's address, so it must
    // outlive their use by the server.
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

// Builds the messages without sending them or touching any state; Begin sends them in the order of
// the returned list. The player starts whole, with hp and mp equal to their maxima.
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
    // A plain hit, an evaded miss and a hit of kind 1, which OnAttack goes through in turn.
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

std::vector<SceneObject> FightScenario::EnterTown(const Link& link, uint16_t map,
                                                  const std::vector<TownMonster>& monsters) {
    if (!On()) return {};
    Fight& fight = fights_[link.Id()];
    // Either EnterTown or Begin may be the first to make the fight, so both number it when the
    // serial is still 0. The serial tells this fight from a later one under the same connection
    // id.
    if (fight.serial == 0) fight.serial = ++lastSerial_;
    fight.map = map;
    // The second value is true only when the map had no entry yet. Later visits keep the town's
    // damage and deaths, and ignore the monsters passed in.
    const auto [town, first] = fight.towns.try_emplace(map);
    if (first) {
        for (const TownMonster& monster : monsters) {
            Foe foe;
            foe.body = monster.body;
            foe.body.x = monster.restX;
            foe.body.z = monster.restZ;
            // The body holds the full hp and foe.hp the current one. A returning monster is a copy
            // of this body, so it is shown whole.
            foe.body.hp = monster.body.maxHp;
            // The first id stays with every copy that comes back later, so CurrentId can follow
            // one monster through its deaths.
            foe.firstId = monster.body.id;
            foe.hp = static_cast<int32_t>(std::min<uint32_t>(monster.body.hp, kMostMonsterHp));
            town->second[monster.body.id] = foe;
        }
        return {};
    }
    std::vector<SceneObject> shown;
    std::vector<uint32_t> ids;
    // The ids are copied first because SceneFoe and the erase below remove entries, which would
    // upset a loop over the town itself.
    for (const auto& entry : town->second) ids.push_back(entry.first);
    for (uint32_t id : ids) {
        const Foe* foe = SceneFoe(fight, id);
        // Null means the monster has just faded, and its entry is gone, or is still waiting to
        // return, and its entry stays. One that came due while the player was on another map is
        // stood up by this call and shown below.
        if (foe == nullptr) continue;
        // A corpse went from the player's view with the trip, its loot with it.
        if (!Alive(foe)) {
            // With the entry gone, the corpse's pending Leave message fails its WhileInView check.
            town->second.erase(id);
            continue;
        }
        SceneObject body = foe->body;
        // Only the copy to be shown gets the current hp; the stored body keeps its full value for
        // a later return.
        body.hp = static_cast<uint32_t>(foe->hp);
        shown.push_back(body);
    }
    return shown;
}

bool FightScenario::KnowsTown(const Link& link, uint16_t map) const {
    const auto fight = fights_.find(link.Id());
    return fight != fights_.end() && fight->second.towns.count(map) > 0;
}

void FightScenario::Begin(Link& link, const PlayerState& player, const SkillBook& book) {
    if (!On()) return;
    Fight& fight = fights_[link.Id()];
    if (fight.serial == 0) fight.serial = ++lastSerial_;
    // FightOf gives out the fight only from here on. Towns that EnterTown filled earlier are kept,
    // since the entry is reused.
    fight.begun = true;
    fight.player = player.serverId;
    fight.roleId = player.roleId;
    fight.name = player.role.name;
    fight.experience = static_cast<int32_t>(player.experience);
    fight.level = player.role.level;
    fight.hp = fight.maxHp = static_cast<int32_t>(player.maxHp);
    fight.mp = static_cast<int32_t>(player.maxMp);
    // A second Begin on the same connection must not keep skills the new book lacks.
    fight.learnt.clear();
    for (const ActiveSkill& skill : book.active) fight.learnt.push_back(skill.skillId);
    for (std::vector<uint8_t>& message : Opening(player, book)) link.Send(std::move(message));
}

// Answers 0 when there is no fight, no town for the current map, or no monster of that line. It
// looks at the stored entries directly, so the id may belong to a corpse or to a monster still
// waiting to stand.
uint32_t FightScenario::CurrentId(int connection, uint32_t firstId) const {
    const auto fight = fights_.find(connection);
    if (fight == fights_.end()) return 0;
    const auto town = fight->second.towns.find(fight->second.map);
    if (town == fight->second.towns.end()) return 0;
    uint32_t current = 0;
    // The newest of its line: a corpse is older than the monster that came back after it.
    for (const auto& [id, foe] : town->second)
        if (foe.firstId == firstId && id >= current) current = id;
    return current;
}

// Dropping the fight also makes the pending WhileInView checks of this connection fail.
void FightScenario::Forget(int connection) { fights_.erase(connection); }

FightScenario::Fight* FightScenario::FightOf(const Link& link) {
    const auto found = fights_.find(link.Id());
    // A fight that only EnterTown has made has no player id yet, so it counts as none.
    return found == fights_.end() || !found->second.begun ? nullptr : &found->second;
}

std::function<bool()> FightScenario::WhileInView(const Link& link, const Fight& fight, uint32_t id) const {
    // The check runs later, when the fight may be gone, so it captures plain values instead of a
    // reference and looks everything up again. The serial keeps a message of an old fight from a
    // new one on the same connection, and the map keeps it from a player who has travelled. A
    // player who left and came back to the same map passes if the monster's entry still exists.
    return [this, connection = link.Id(), serial = fight.serial, map = fight.map, id] {
        const auto found = fights_.find(connection);
        if (found == fights_.end() || found->second.serial != serial || found->second.map != map)
            return false;
        const auto town = found->second.towns.find(map);
        return town != found->second.towns.end() && town->second.count(id) > 0;
    };
}

std::vector<std::string> FightScenario::EchoFaults() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return echoFaults_;
}

// The total experience at which a level ends: 100 for level 1, 300 for level 2, 600 for level 3.
// The largest, for level 255, is 3264000, well within int32_t.
int32_t FightScenario::LevelThreshold(uint8_t level) { return 50 * level * (level + 1); }

// Finds a monster of the current map that can be seen now, dead or alive, and brings its entry up
// to date first. No timer changes the entries: a fade or a return takes effect when someone asks
// here. Callers must therefore expect an erase, and test for a corpse themselves.
FightScenario::Foe* FightScenario::SceneFoe(Fight& fight, uint32_t id) {
    Foes& foes = fight.Here();
    const auto found = foes.find(id);
    if (found == foes.end()) return nullptr;
    Foe& foe = found->second;
    const uint64_t now = server_ ? server_->Now() : 0;
    if (foe.fadesAt != 0 && now >= foe.fadesAt) {
        foes.erase(found);
        return nullptr;
    }
    // A zero means the monster has no return to wait for.
    if (foe.standsAt == 0) return &foe;
    if (now < foe.standsAt) return nullptr;
    // Clearing the time makes the return count and log once, at the first look after it is due.
    foe.standsAt = 0;
    ++returns_;
    Log("fight: monster " + std::to_string(id) + " is back");
    return &foe;
}

void FightScenario::Grow(Link& link, Fight& fight) {
    if (!script_->levelUps) return;
    // Experience is a running total and is not spent, so one gain can pass several levels, with a
    // message for each. At level 1 with 350, the loop passes 100 and 300 and stops at level 3,
    // short of 600. The upper bound keeps the 8-bit level from wrapping to 0.
    while (fight.level < UINT8_MAX && fight.experience >= LevelThreshold(fight.level)) {
        ++fight.level;
        fight.hp = fight.maxHp;
        ++levelUps_;
        Log("fight: the player reaches level " + std::to_string(fight.level));
        // The level has already risen, so the threshold sent is the next one to reach.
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
    // A negative amount counts as 0 and the sum stops at the maximum. The message goes out even
    // when nothing changed.
    fight->hp = std::min(fight->maxHp, fight->hp + std::max(0, hp));
    link.Send(Resune(fight->player, fight->hp, fight->mp));
}

void FightScenario::Gain(Link& link, int32_t experience) {
    Fight* fight = FightOf(link);
    if (!fight) return;
    // The only message this can cause is the level-up from Grow; the gain itself is not announced
    // here.
    fight->experience += experience;
    Grow(link, *fight);
}

// Takes the damage off and answers true if the monster died of it. The id must be that of a living
// monster of the current map: the lookup would create a missing entry, and a corpse would die a
// second time, with experience and loot again. Both request handlers check this before they call.
bool FightScenario::Hurt(Link& link, Fight& fight, uint32_t id, int32_t damage) {
    Foe& foe = fight.Here()[id];
    // A miss carries -1 and must not heal the monster, so only positive damage counts.
    if (damage > 0) foe.hp = std::max(0, foe.hp - damage);
    if (foe.hp > 0) return false;
    Log("fight: monster " + std::to_string(id) + " dies");
    // Raised before the death message is built, because the share reports the player's total after
    // the kill, while AddExp reports the gain alone.
    fight.experience += kKillExperience;
    DeathReport death;
    death.dead = static_cast<int32_t>(id);
    death.shares[0] = {static_cast<int32_t>(fight.player), fight.experience, kKillSkillExperience,
                       kKillSkillPoints};
    death.killer = static_cast<int32_t>(fight.player);
    link.Send(Dead(death));
    link.Send(AddExp(kKillExperience));
    const Kill kill{.monster = id, .kind = foe.body.name, .drops = KillDrops()};
    link.Send(Drops(id, kill.drops));
    ++deaths_;
    // Runs after the death and its loot have been sent, so a level-up follows the kill that caused
    // it.
    Grow(link, fight);
    if (script_->returnMs > 0 && server_) {
        // Another of its kind stands where it fell, whole; the corpse lies on with its loot.
        Foe next = foe;
        // The copy keeps the place, the name and the first id but needs an id of its own, as the
        // corpse stays in the same map under the old one. It was copied before the corpse got its
        // fade time, so it does not fade.
        next.body.id = fight.nextId++;
        next.hp = static_cast<int32_t>(next.body.maxHp);
        next.standsAt = server_->Now() + script_->returnMs;
        // Stored at once, although SceneFoe hides it until standsAt: the delayed message below is
        // sent only if this entry exists.
        fight.Here()[next.body.id] = next;
        link.SendAfterIf(ObjectInfo(next.body), script_->returnMs, WhileInView(link, fight, next.body.id));
        Log("fight: monster " + std::to_string(next.body.id) + " will stand in its place");
    }
    if (script_->corpseMs > 0 && server_) {
        Foe& corpse = fight.Here()[id];
        // The entry and the client's view end after the same delay, the entry through SceneFoe and
        // the view through the Leave message.
        corpse.fadesAt = server_->Now() + script_->corpseMs;
        link.SendAfterIf(Leave(id), script_->corpseMs, WhileInView(link, fight, id));
    }
    // Called last, when the experience, the levels and the return are settled, so a listener that
    // calls Gain or Heal builds on the finished kill.
    if (killListener_) killListener_(link, kill);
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
    // The monster is looked up only for the player's own attack. Null thus covers a fight not
    // begun, a foreign attacker, an unknown id, and a monster faded or not yet back.
    Foe* foe = fight && attack->attacker == fight->player ? SceneFoe(*fight, attack->target) : nullptr;
    if (!foe) {
        Log("fight: attack by " + std::to_string(attack->attacker) + " at " + std::to_string(attack->target) +
            " is not the player's at a monster of the scene; ignored");
        return;
    }
    if (!Alive(foe)) {
        Log("fight: attack at the dead monster " + std::to_string(attack->target) + "; ignored");
        return;
    }
    ++attacks_;
    const std::vector<AttackReport> hits = PlayerHits(fight->player, attack->target);
    // The blows rotate over the whole fight, whichever monster is struck. A monster of 100 hp hit
    // by 45, a miss and 70 goes to 55, stays at 55 and dies at the third blow.
    const AttackReport hit = hits[fight->nextHit++ % hits.size()];
    Log("fight: the player's attack does " + std::to_string(hit.damage));
    link.Send(Attack(hit));
    // A dead monster does not strike back, but a missed one does, since Hurt answers false for it.
    if (Hurt(link, *fight, attack->target, hit.damage)) return;
    // The player's hp stops at 0, and no death follows from it here.
    fight->hp = std::max(0, fight->hp - kMonsterHit);
    link.Send(Attack({attack->target, fight->player, kMonsterHit, 0, 0}));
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
    // Only a positive target is looked up as a monster. The player's own id is handled by atSelf
    // and -1 by the ground branch; a target that fits none of the three is ignored below.
    Foe* target = fight && cast->target > 0 ? SceneFoe(*fight, static_cast<uint32_t>(cast->target)) : nullptr;
    if (!fight || cast->caster != fight->player || !learnt || !(atSelf || target || cast->target == -1)) {
        Log("fight: skill " + std::to_string(cast->skillId) + " by " + std::to_string(cast->caster) + " at " +
            std::to_string(cast->target) +
            " is not a learnt skill of the player at itself, a monster or "
            "the ground; ignored");
        return;
    }
    if (target && !Alive(target)) {
        Log("fight: skill at the dead monster " + std::to_string(cast->target) + "; ignored");
        return;
    }
    ++skills_;
    Log("fight: skill " + std::to_string(cast->skillId) + " cast");
    // The client first gets its own request back byte for byte, then the performance, then the
    // damage. No mp is taken for the cast.
    link.Send(request.Bytes());
    link.Send(MagicPerform(fight->player, cast->target, cast->skillId, cast->x, cast->z));
    if (atSelf) {
        fight->hp = std::min(fight->maxHp, fight->hp + kSelfHeal);
        // Healing is sent as negative damage. The message carries the full amount even when the
        // cap above let less of it count.
        link.Send(MagicDamage(fight->player, {fight->player, 0, 0, -kSelfHeal}));
        return;
    }
    if (target) {
        const uint32_t id = static_cast<uint32_t>(cast->target);
        // The damage goes out before Hurt, so the client sees the blow before the death it may
        // cause.
        link.Send(MagicDamage(fight->player, {id, 0, 0, kSkillDamage}));
        Hurt(link, *fight, id, kSkillDamage);
        return;
    }
    // At the ground: every living monster near the point.
    std::vector<uint32_t> ids;
    // The ids are copied because SceneFoe may erase a faded corpse during the loop.
    for (const auto& entry : fight->Here()) ids.push_back(entry.first);
    std::vector<uint32_t> struck;
    for (uint32_t id : ids) {
        const Foe* foe = SceneFoe(*fight, id);
        // Alive comes first, since the pointer is null for a monster faded or not yet back and the
        // distance reads through it. The distance is taken over x and z alone, and one exactly at
        // the reach is struck.
        if (Alive(foe) && std::hypot(cast->x - foe->body.x, cast->z - foe->body.z) <= kClusterReach)
            struck.push_back(id);
    }
    // A cast that meets nobody ends with the echo and the performance, without a damage message.
    if (struck.empty()) return;
    std::vector<MagicHit> damages;
    for (uint32_t id : struck) damages.push_back({id, 0, 0, kSkillDamage});
    link.Send(MagicClusterDamage(fight->player, damages));
    // One message has told all the damage before the first death. The loop runs over the ids found
    // earlier, because Hurt can add returning monsters to the town.
    for (uint32_t id : struck) Hurt(link, *fight, id, kSkillDamage);
}

void FightScenario::OnInterrupt(Link& link, const ByteReader& request) {
    std::string fault;
    // A stop is accepted whether or not a cast is running, as no cast is remembered; only the
    // caster's id is checked.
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
    // A reply that could not be read already has its fault from the reader. A readable one must
    // name the role that Begin recorded, and one that comes before Begin is a fault too.
    if (reply && fight && (reply->name != fight->name || reply->roleId != fight->roleId))
        fault = "echo test " + std::to_string(reply->seed) + " names '" + reply->name + "' with role id " +
                std::to_string(reply->roleId) + " instead of '" + fight->name + "' with " +
                std::to_string(fight->roleId);
    else if (reply && !fight)
        fault = "echo test answered outside the world";
    // The text itself is the verdict: empty means the echo matched.
    if (!fault.empty()) {
        Log("bad request: MSG_TEST: " + fault);
        // Taken only for the list, which EchoFaults copies under the same lock.
        std::lock_guard<std::mutex> lock(mutex_);
        echoFaults_.push_back(fault);
        return;
    }
    ++echoesMatched_;
    Log("fight: echo test " + std::to_string(reply->seed) + " answered");
}

}  // namespace peer
