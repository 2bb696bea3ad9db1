/*
 * Derives the guild page's button state from the player and searches the enemy list.
 */
#include "windows/relation_ui.h"

#include <cstring>
#include <string>

#include "world/player.h"

void CRelationUI::RefreshGuildInfo() {
    const bool hasGuild = player_ != nullptr && player_->consortia != nullptr;
    guildButtonsDuty_ = hasGuild ? player_->duty : -1;
    if (hasGuild) guildMembersCleared_ = false;
}

bool CRelationUI::IsEnemy(const std::string& name) const {
    // strnlen bounds the read for a name filling its array without a terminator.
    for (const RelationRecord& enemy : enemies_)
        if (name == std::string(enemy.name, strnlen(enemy.name, sizeof enemy.name))) return true;
    return false;
}
