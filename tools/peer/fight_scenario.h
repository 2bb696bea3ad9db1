#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/combat_messages.h"
#include "peer/game_messages.h"
#include "peer/skill_messages.h"

namespace peer {

class Link;
class PeerServer;
struct PlayerState;

// What the opening tells of the player's skills: the active skills with their remaining
// cool-downs, the passive skills and the skill points.
struct SkillBook {
    std::vector<ActiveSkill> active;
    std::vector<PassiveSkill> passive;
    int32_t points = 0;
};

// What the fight is scripted to be: the scene's monster enters with this HP and dies when the
// player's attacks and skills have taken it to 0.
struct FightScript {
    int32_t monsterHp = 200;
    // How long after its death a monster comes back, alive and whole, as a new object (a new
    // id) where it fell; 0: it stays dead.
    uint32_t returnMs = 0;
    // How long a corpse lies before it fades (leaves the scene); 0: it lies for good.
    uint32_t corpseMs = 0;
    // Experience past the level's threshold raises the player's level (MSG_UPGRADE).
    bool levelUps = false;
};
// "HP": a whole number from 1 to 1000000; false for anything else.
bool ReadFightScript(const std::string& text, FightScript* script);

// A monster a town starts with: it enters the scene as `body` tells, under the first id of its
// line, and stands at (restX, restZ) once the walk it enters with, if any, has ended.
struct TownMonster {
    SceneObject body;
    float restX = 0, restZ = 0;
};

// The monsters of each town the player enters, as something to fight, each with its own HP; each
// town keeps its own, as the player left them, across the player's trips. On the role's entry
// into the world the server tells the player its active and passive skills, its states and its
// data. An attack on a monster is answered with the player's hit (the script's next: a hit, a
// miss, a hit of the second kind, round again) and the monster's hit back; a skill is
// echoed as its cast, then performed and its damage reported: at a monster, at the ground near
// monsters (a cluster), or a heal on the player itself. Once a monster's HP reaches 0 it dies
// instead of hitting back: its death credits the player with experience, skill experience and
// points, the experience gained is told, and its drops follow. With the script's return a new
// monster of its kind enters where it died once its time has passed, under a new id, to be
// fought anew; the corpse lies, its drops there to take, until its own time has passed and it
// leaves. Both are told only while the player stands in the monster's town; a corpse is not
// shown again once the player has left. With level-ups experience past the level's threshold
// raises the player's level, whole again. The player's HP follows the monsters' hits back and the
// heals, which tell it (MSG_RESUNE). A stopped cast is told back; the answer to the server's echo
// test is checked. Every request is read strictly first: one that breaks its layout is logged as
// a bad request and changes nothing. Runs on the server's thread; the counts may be read from any.
class FightScenario {
public:
    // Without a script nothing is installed and nothing is sent.
    explicit FightScenario(std::optional<FightScript> script) : script_(script) {}
    void Install(PeerServer& server);
    bool On() const { return script_.has_value(); }
    // The HP the monster is announced with.
    int32_t MonsterHp() const { return script_ ? script_->monsterHp : 0; }
    // The player on this connection enters the scene of `map`. The first time the connection's
    // fight sees the town, its `monsters` join the fight, each to be fought with the HP it is
    // announced with, and nothing is answered: they are announced as given. Afterwards answers
    // the town's monsters that stand now, to be announced: under the id each stands under now,
    // with the HP it has now, where it stands.
    std::vector<SceneObject> EnterTown(const Link& link, uint16_t map,
                                       const std::vector<TownMonster>& monsters);
    // Whether the connection's fight has seen the town of `map`.
    bool KnowsTown(const Link& link, uint16_t map) const;
    // The role entered the world on this connection, after its first town: the player fights from
    // now on, and the opening messages go out, telling the skills of `book`, the ones the player
    // may cast.
    void Begin(Link& link, const PlayerState& player, const SkillBook& book = Book());
    // The id under which the monster first announced as `firstId` in the player's town stands
    // now on the connection, or lies dead awaiting its return; 0 when the connection fights no
    // such monster there. On the server's thread (the tests that pump the server read it on
    // theirs).
    uint32_t CurrentId(int connection, uint32_t firstId) const;
    // The connection ended, or its role enters the world anew: its towns are forgotten.
    void Forget(int connection);
    // The player on this connection heals by `hp` up to its most, and is told its HP and MP.
    void Heal(Link& link, int32_t hp);
    // The player gains experience besides a kill's, which may raise its level.
    void Gain(Link& link, int32_t experience);
    // The experience a player of `level` needs for the next: 100, 300, 600, ... (a running total).
    static int32_t LevelThreshold(uint8_t level);
    // A kill: the monster killed, its definition name and the drops its corpse holds.
    struct Kill {
        uint32_t monster = 0;
        std::string kind;
        std::vector<DropItem> drops;
    };
    // Told of every kill on a connection, after the death, the experience and the drops.
    void OnKill(std::function<void(Link&, const Kill&)> listener) { killListener_ = std::move(listener); }
    // The ids that monsters coming back take, one after another.
    static constexpr uint32_t kFirstReturnId = 40001;

    // What the opening tells: the active skills (all ready), the passive skills, the player's
    // states and its data, with the player's id, name and place and the book's skill points.
    static std::vector<ActiveSkill> ActiveSkills();
    static std::vector<PassiveSkill> PassiveSkills();
    static constexpr int32_t kOpeningSkillPoints = 5;
    static SkillBook Book() { return {ActiveSkills(), PassiveSkills(), kOpeningSkillPoints}; }
    static std::vector<std::vector<uint8_t>> Opening(const PlayerState& player,
                                                     const SkillBook& book = Book());
    // The player's hits, in turn.
    static std::vector<AttackReport> PlayerHits(uint32_t player, uint32_t monster);
    // The monster's hit back, a skill's damage and a self-heal.
    static constexpr int32_t kMonsterHit = 6;
    static constexpr int32_t kSkillDamage = 60;
    static constexpr int32_t kSelfHeal = 30;
    // How near the ground point the monster must stand for a ground skill to hit it.
    static constexpr float kClusterReach = 6.0f;
    // The experience, skill experience and points the kill brings, and the drops it leaves.
    static constexpr int32_t kKillExperience = 120;
    static constexpr int32_t kKillSkillExperience = 40;
    static constexpr int32_t kKillSkillPoints = 3;
    static std::vector<DropItem> KillDrops();

    // Well-formed requests answered, counted from any thread.
    int Attacks() const { return attacks_.load(); }
    int Skills() const { return skills_.load(); }
    int Interrupts() const { return interrupts_.load(); }
    int Deaths() const { return deaths_.load(); }
    int Returns() const { return returns_.load(); }
    int LevelUps() const { return levelUps_.load(); }
    // Echo tests answered as they must be, and what was wrong with the others.
    int EchoesMatched() const { return echoesMatched_.load(); }
    std::vector<std::string> EchoFaults() const;

private:
    // One monster of the fight, standing, lying dead or about to come back.
    struct Foe {
        SceneObject body;       // as announced, whole, where it stands
        uint32_t firstId = 0;   // the id it was first announced with, before any return
        int32_t hp = 0;         // 0: dead
        uint64_t standsAt = 0;  // a return: when it enters, on the server's clock; 0: it stands
        uint64_t fadesAt = 0;   // a corpse: when it leaves; 0: never
    };
    using Foes = std::map<uint32_t, Foe>;  // by the id each stands or lies under now
    struct Fight {
        bool begun = false;   // the opening went out: the player fights
        uint32_t serial = 0;  // tells this fight from the connection's earlier ones
        uint16_t map = 0;     // the town the player entered last
        std::map<uint16_t, Foes> towns;
        uint32_t player = 0;
        uint32_t roleId = 0;
        std::string name;
        int32_t experience = 0;
        uint8_t level = 1;
        int32_t hp = 0, maxHp = 0, mp = 0;
        Foes& Here() { return towns[map]; }
        uint32_t nextId = kFirstReturnId;
        size_t nextHit = 0;
        std::vector<int32_t> learnt;  // the active skills the opening told
    };

    void OnAttack(Link& link, const ByteReader& request);
    void OnSkill(Link& link, const ByteReader& request);
    void OnInterrupt(Link& link, const ByteReader& request);
    void OnEchoTest(Link& link, const ByteReader& request);
    // The monster takes the damage; at 0 HP it dies. True when it died.
    bool Hurt(Link& link, Fight& fight, uint32_t id, int32_t damage);
    // The fight's monster of that id as the scene shows it now: null when there is none, it has
    // not come back yet or its corpse has faded.
    Foe* SceneFoe(Fight& fight, uint32_t id);
    static bool Alive(const Foe* foe) { return foe && foe->hp > 0; }
    // Asked when a message about monster `id` of the player's town falls due: whether the player
    // still stands in that town, in the same fight, and the town still holds the monster.
    std::function<bool()> WhileInView(const Link& link, const Fight& fight, uint32_t id) const;
    // Raises the level while the experience reaches the threshold, telling each level.
    void Grow(Link& link, Fight& fight);
    // The connection's fight once begun, or null.
    Fight* FightOf(const Link& link);
    void Log(const std::string& line) const;

    const std::optional<FightScript> script_;
    PeerServer* server_ = nullptr;
    std::map<int, Fight> fights_;  // game connection -> its fight
    uint32_t lastSerial_ = 0;
    std::function<void(Link&, const Kill&)> killListener_;
    std::atomic<int> attacks_{0};
    std::atomic<int> skills_{0};
    std::atomic<int> interrupts_{0};
    std::atomic<int> deaths_{0};
    std::atomic<int> returns_{0};
    std::atomic<int> levelUps_{0};
    std::atomic<int> echoesMatched_{0};
    mutable std::mutex mutex_;  // guards the faults
    std::vector<std::string> echoFaults_;
};

}  // namespace peer
