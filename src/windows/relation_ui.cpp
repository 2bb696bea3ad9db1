#include "windows/relation_ui.h"

#include "world/player.h"

void CRelationUI::RefreshGuildInfo() {
    const bool hasGuild = player_ != nullptr && player_->consortia != nullptr;
    guildButtonsDuty_ = hasGuild ? player_->duty : -1;
    if (hasGuild) guildMembersCleared_ = false;
}
