/*
 * Mirrors guild data into the window's own copies, so that showing it needs no guild record.
 * ShowGuild copies the texts and counts but leaves the rows alone; those come from SortMembers or
 * the single-row calls, and ClearGuild drops both.
 */
#include "windows/consortia_ui.h"

#include <algorithm>
#include <cstring>

#include "core/scene_registry.h"
#include "world/consortia.h"
#include "world/player.h"

void CConsortiaUI::AddMemberRow(const ConsortiaMember& member) { rows_.push_back(member.Name()); }

void CConsortiaUI::RemoveMemberRow(const char* name) {
    if (name == nullptr) return;
    std::erase(rows_, std::string(name));
}

void CConsortiaUI::SortMembers(bool showOffline) {
    rows_.clear();
    if (MainPlayer == nullptr || MainPlayer->consortia == nullptr) return;
    for (const ConsortiaMember& member : MainPlayer->consortia->GetMemberList()) {
        // An online value of -1 marks an offline member.
        if (showOffline || member.online != -1) rows_.push_back(member.Name());
    }
}

void CConsortiaUI::ShowGuild(const Consortia& guild) {
    hasGuild_ = true;
    // The length is bounded by the field size because a name filling the whole field has no
    // terminator.
    guildName_.assign(guild.name, strnlen(guild.name, Consortia::kNameSize));
    proclamation_.assign(guild.proclamation, strnlen(guild.proclamation, Consortia::kProclamationSize));
    UpdateMemberButtons(guild);
}

void CConsortiaUI::ClearGuild() {
    hasGuild_ = false;
    guildName_.clear();
    proclamation_.clear();
    rows_.clear();
    shownMembers_ = 0;
    shownOnline_ = 0;
}

void CConsortiaUI::UpdateMemberButtons(const Consortia& guild) {
    shownMembers_ = guild.MemberCount();
    shownOnline_ = guild.CountOnline();
}
