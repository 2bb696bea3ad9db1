/*
 * Answers learning requests from skill books kept by role name. Entering the scene ties a
 * connection to a player id and role, and later kills and requests on that connection reach the
 * book through that tie. A request passes its layout, owner, node, level, points and cost checks
 * in turn before the book changes, and a refusal is only logged.
 */
#include "peer/skill_scenario.h"

#include <algorithm>

#include "peer/game_messages.h"
#include "peer/message_ids.h"
#include "peer/peer_server.h"
#include "peer/skill_requests.h"

namespace peer {

void SkillScenario::Install(PeerServer& server) {
    server_ = &server;
    // The server is stored before this check, so Log works even when the scenario is off and no
    // handler is set.
    if (!On()) return;
    server.SetHandler(Port::kGame, kSkillUpgrade,
                      [this](Link& link, const ByteReader& request) { OnUpgrade(link, request); });
}

void SkillScenario::Log(const std::string& line) const {
    if (server_) server_->Log(line);
}

std::vector<PassiveSkill> SkillScenario::Tree() {
    // The first nodes of the first class: the root learnt twice; two nodes that follow it, one
    // affordable, one dearer than the points a kill leaves.
    return {{0, 2, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 4}};
}

std::vector<ActiveSkill> SkillScenario::ActiveSkills() {
    std::vector<ActiveSkill> skills = FightScenario::ActiveSkills();
    skills.push_back({kSecondLevelSkill, 0});
    skills.push_back({kReturnSkill, 0});
    skills.push_back({kGodSkill, 0});
    return skills;
}

SkillBook SkillScenario::Begin(Link& link, const PlayerState& player) {
    learners_[link.Id()] = Learner{player.serverId, player.role.name};
    auto book = books_.find(player.role.name);
    // Only a role's first entry creates a book. The caller gets a copy, so later upgrades don't
    // show in it.
    if (book == books_.end())
        book = books_.emplace(player.role.name, SkillBook{ActiveSkills(), Tree(), kOpeningPoints}).first;
    return book->second;
}

// Drops only the connection's tie; the role's book stays for its next entry.
void SkillScenario::Forget(int connection) { learners_.erase(connection); }

void SkillScenario::OnKill(Link& link) {
    const auto learner = learners_.find(link.Id());
    if (learner == learners_.end()) return;
    // Replaces the points rather than adding to them.
    books_[learner->second.role].points = FightScenario::kKillSkillPoints;
}

void SkillScenario::OnUpgrade(Link& link, const ByteReader& request) {
    std::string fault;
    const auto upgrade = ReadSkillUpgradeRequest(request, &fault);
    if (!upgrade) {
        Log("bad request: MSG_SKILL_UPGRADE: " + fault);
        return;
    }
    const auto learner = learners_.find(link.Id());
    if (learner == learners_.end() || upgrade->owner != learner->second.player) {
        Log("skills: learning for " + std::to_string(upgrade->owner) + " is not the player's; ignored");
        return;
    }
    SkillBook& book = books_[learner->second.role];
    const auto node = std::find_if(book.passive.begin(), book.passive.end(),
                                   [&](const PassiveSkill& s) { return s.skillId == upgrade->node; });
    if (node == book.passive.end()) {
        Log("skills: node " + std::to_string(upgrade->node) + " is not in the player's tree; ignored");
        return;
    }
    // A repeated request fails here, since the first one already moved both the level and the
    // points.
    if (upgrade->level != node->valueA || upgrade->points != book.points) {
        Log("skills: node " + std::to_string(upgrade->node) + " asked at level " +
            std::to_string(upgrade->level) + " with " + std::to_string(upgrade->points) +
            " points instead of " + std::to_string(node->valueA) + " with " + std::to_string(book.points) +
            "; ignored");
        return;
    }
    if (node->practice > book.points) {
        Log("skills: node " + std::to_string(upgrade->node) + " costs " + std::to_string(node->practice) +
            " of " + std::to_string(book.points) + " points; ignored");
        return;
    }
    // The old cost is paid before it rises: node 1 at level 0 with 5 points costs 2, leaving 3
    // points, level 1 and a next cost of 3.
    book.points -= node->practice;
    ++node->valueA;
    node->practice += kCostStep;
    ++upgrades_;
    Log("skills: node " + std::to_string(node->skillId) + " learnt to level " + std::to_string(node->valueA));
    link.Send(SkillUpgrade(learner->second.player, node->skillId, node->valueA, node->practice, book.points));
    link.Send(ActiveSkillInfo(learner->second.player, book.active));
}

}  // namespace peer
