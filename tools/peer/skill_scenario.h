#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "peer/byte_reader.h"
#include "peer/fight_scenario.h"
#include "peer/skill_messages.h"

namespace peer {

class Link;
class PeerServer;
struct PlayerState;

// The player's skills as the skill window, the skill bar and automatic fighting meet them, on the
// fight's opening: the active skills hold two levels of one kind, a return skill and a god skill, the passive
// skills are nodes of the player's class tree with their levels and the points each next level
// costs. A learning request must name the player, a node of its tree at the level the server
// knows and the points the server knows, and be affordable: it is answered with the node's new
// level, the next level's cost and the points left, and the active list is told again. The
// server keeps each role's skills through the run, so a role that enters again finds them as it
// left them; a kill's credit sets the points as the fight's death message tells them. Every
// request is read strictly first: one that breaks its layout is logged as a bad request and
// changes nothing. Runs on the server's thread; the counts may be read from any.
class SkillScenario {
public:
    explicit SkillScenario(bool on) : on_(on) {}
    // Installs the learning request's handler when on; the scenario must outlive the server's running.
    void Install(PeerServer& server);
    bool On() const { return on_; }
    // The player entered the scene: the skills its opening tells, kept from an earlier entry of
    // the role or new.
    SkillBook Begin(Link& link, const PlayerState& player);
    void Forget(int connection);
    // The fight's monster died on this connection.
    void OnKill(Link& link);

    // Beside the fight's skills, whose first is the first level of a kind: its second level, the
    // return home that automatic fighting leaves with, and the god skill.
    static constexpr int32_t kFirstLevelSkill = 1001;
    static constexpr int32_t kSecondLevelSkill = 1007;
    static constexpr int32_t kReturnSkill = 1008;
    static constexpr int32_t kGodSkill = 5000;
    // The tree's nodes as the role starts: (node, level, the byte kept as received, cost).
    static std::vector<PassiveSkill> Tree();
    static std::vector<ActiveSkill> ActiveSkills();
    static constexpr int32_t kOpeningPoints = 5;
    // What a level costs more than the one before.
    static constexpr int32_t kCostStep = 1;

    // Learning requests answered, counted from any thread.
    int Upgrades() const { return upgrades_.load(); }

private:
    struct Learner {
        uint32_t player = 0;
        std::string role;
    };

    void OnUpgrade(Link& link, const ByteReader& request);
    void Log(const std::string& line) const;

    const bool on_;
    PeerServer* server_ = nullptr;
    std::map<std::string, SkillBook> books_;  // role name -> its skills
    std::map<int, Learner> learners_;         // game connection -> whose skills
    std::atomic<int> upgrades_{0};
};

}  // namespace peer
