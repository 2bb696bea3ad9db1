// The main player's passive and active skills, practice, and the pending skill-bar cast.
#include "world/player_skills.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "protocol/log_print.h"
#include "sbase/byte_cursor.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/scene_registry.h"
#include "world/combat.h"
#include "world/player.h"
#include "world/skill_entries.h"
#include "world/world_events.h"

namespace {

// Both skill lists share one head: the owner at byte 4, a 16-bit record count at 8, the records
// from 12 on. The two record sizes below are strides, so three passive records end at 12 + 3 * 12
// = 48 and three active ones at 12 + 3 * 8 = 36.
constexpr size_t kSkillOwnerOffset = 4;
constexpr size_t kSkillCountOffset = 8;
constexpr size_t kSkillRecordsOffset = 12;
constexpr size_t kPassiveRecordSize = 12;
constexpr size_t kActiveRecordSize = 8;
// The highest level of every passive node.
constexpr uint8_t kPassiveMaxLevel = 40;

// The record count of a skill list, or -1 (logged) when the message does not hold that many.
int32_t CheckedCount(const uint8_t* message, size_t size, size_t recordSize, const char* name) {
    if (message == nullptr || size < kSkillRecordsOffset) {
        LogPrint("%s: message of %zu bytes is too short; dropped", name, size);
        return -1;
    }
    const uint16_t count = sbase::ReadAt<uint16_t>(message, kSkillCountOffset);
    // The product is formed in size_t, so even 65535 records cannot wrap it where size_t has 32
    // bits or more. Five passive records need 72 bytes: 71 drop the whole list, while bytes beyond
    // the 72nd are accepted and left unread.
    if (kSkillRecordsOffset + count * recordSize > size) {
        LogPrint("%s: %u records do not fit the %zu bytes; dropped", name, count, size);
        return -1;
    }
    return count;
}

// The skill names of "/Settings/Sys/skill.ini", read again only when the path or the file
// changed: a skill list names every passive skill, and reading the table for each list cost
// more than a thousand times the rest of it. The file is looked at again only after the data
// root was set anew, and each name is looked up once per reading of the file.
class SkillDisplayNames {
public:
    // The id indexes the cache unchecked, so the caller must have held it to 0 up to
    // kPassiveSkillIdLimit - 1 first. Treat the pointer as good only until a later call reads the
    // table anew, and copy the name at once.
    const char* Name(int32_t skillId) {
        Refresh();
        const char*& name = names_[static_cast<size_t>(skillId)];
        if (name == nullptr) name = table_->GetString(std::to_string(skillId).c_str(), "Name");
        return name;
    }
    sbase::CIni& Table() {
        Refresh();
        return *table_;
    }

private:
    void Refresh() {
        const uint64_t generation = sbase::LocalizationRootGeneration();
        if (table_ != nullptr && generation == generation_) return;
        generation_ = generation;
        std::string path = sbase::GetLocalizationRoot() + "/Settings/Sys/skill.ini";
        struct stat file {};
        // A file that cannot be looked at counts as all zero fields: if it was missing at the last
        // reading too, and the path is the same, the table is kept.
        if (::stat(path.c_str(), &file) != 0) file = {};
        const bool same = table_ != nullptr && path == path_ && file.st_ino == file_.st_ino &&
                          file.st_dev == file_.st_dev && file.st_size == file_.st_size &&
                          file.st_mtim.tv_sec == file_.st_mtim.tv_sec &&
                          file.st_mtim.tv_nsec == file_.st_mtim.tv_nsec;
        if (same) return;
        table_ = std::make_unique<sbase::CIni>(path.c_str(), false);
        path_ = std::move(path);
        file_ = file;
        // The cached names came from the table just replaced, so they go with it and are looked up
        // again on demand.
        names_.fill(nullptr);
    }

    uint64_t generation_ = 0;
    std::string path_;
    struct stat file_ {};
    std::unique_ptr<sbase::CIni> table_;
    std::array<const char*, kPassiveSkillIdLimit> names_{};
};

SkillDisplayNames& SkillNames() {
    static SkillDisplayNames names;
    return names;
}

}  // namespace

std::map<int32_t, uint8_t>& ActiveSkillFlags() {
    static std::map<int32_t, uint8_t> flags;
    return flags;
}

std::map<int32_t, uint8_t>& LearntSkills() {
    static std::map<int32_t, uint8_t> learnt;
    return learnt;
}

void ReleaseSkillTables() {
    ActiveSkillFlags().clear();
    LearntSkills().clear();
}

// Merges the list into passiveSkills: a known id is overwritten in place, a new one is appended,
// and an entry the message does not name stays. An id sent twice ends with the values of its later
// record.
void ApplyPassiveSkillInfo(const uint8_t* message, size_t size, CPlayer* player) {
    if (player == nullptr) return;
    const int32_t count = CheckedCount(message, size, kPassiveRecordSize, "MSG_PASSIVESKILL_INFO");
    if (count < 0) return;
    WorldEventHub& events = WorldEvents();
    // Raised only once the count is known to fit, so a dropped message leaves the listeners alone,
    // and before the loop, so that the rows raised below come after the clearing.
    events.Raise(PassivesCleared{.playerClass = player->playerClass, .skillPoints = player->skillPoints});
    for (int32_t n = 0; n < count; ++n) {
        const size_t at = kSkillRecordsOffset + static_cast<size_t>(n) * kPassiveRecordSize;
        const int32_t skillId = sbase::ReadAt<int32_t>(message, at);
        // The entry keeps its id in a byte: a larger id would alias another skill.
        if (skillId < 0 || skillId >= kPassiveSkillIdLimit) {
            LogPrint("MSG_PASSIVESKILL_INFO: skill id %d is not a passive skill; ignored", skillId);
            continue;
        }
        const uint16_t valueA = sbase::ReadAt<uint16_t>(message, at + 4);
        const uint16_t valueB = sbase::ReadAt<uint16_t>(message, at + 6);
        const int32_t practice = sbase::ReadAt<int32_t>(message, at + 8);

        PassiveSkillEntry* entry = player->FindPassiveSkill(skillId);
        if (entry == nullptr) {
            // The list owns its entries through unique_ptr, so growing it moves the owners and not
            // the entries; `entry` and pointers handed out earlier by FindPassiveSkill stay valid.
            player->passiveSkills.push_back(std::make_unique<PassiveSkillEntry>());
            entry = player->passiveSkills.back().get();
        }
        entry->skillId = static_cast<uint8_t>(skillId);
        entry->valueA = valueA;
        entry->valueB = valueB;
        entry->practice = practice;
        std::strncpy(entry->name, SkillNames().Name(skillId), sizeof entry->name - 1);
        entry->name[sizeof entry->name - 1] = '\0';

        // The entry is made for whoever lists it.
        if (!events.Heard<PassiveListed>()) continue;
        PassiveTreeEntry shown;
        shown.owner = sbase::ReadAt<int32_t>(message, kSkillOwnerOffset);
        shown.nodeId = skillId;
        shown.name = entry->name;
        shown.maxLevel = kPassiveMaxLevel;
        shown.level = static_cast<uint8_t>(valueA);
        shown.stored = static_cast<uint8_t>(valueB);
        shown.cost = static_cast<uint8_t>(practice);
        sbase::CIni& display = SkillNames().Table();
        const std::string section = std::to_string(skillId);
        shown.prefixId = static_cast<uint8_t>(display.GetInt(section.c_str(), "PrefixID"));
        shown.prefixRank = static_cast<uint8_t>(display.GetInt(section.c_str(), "RrefixRank"));
        shown.totalRank = static_cast<uint8_t>(display.GetInt(section.c_str(), "TotalRank"));
        events.Raise(PassiveListed{.entry = shown});
    }
}

void ApplyActiveSkillInfo(CPlayer* player, const uint8_t* message, size_t size) {
    if (player == nullptr) return;
    const int32_t count = CheckedCount(message, size, kActiveRecordSize, "MSG_ACTIVESKILL_INFO");
    if (count < 0) return;
    // Looked up before ActivesCleared is raised: without a spell manager the call ends with tables
    // and listeners untouched.
    SpellManager* spells = SpellManager::Instance();
    if (spells == nullptr) return;
    WorldEventHub& events = WorldEvents();
    events.Raise(ActivesCleared{});
    for (int32_t n = 0; n < count; ++n) {
        const size_t at = kSkillRecordsOffset + static_cast<size_t>(n) * kActiveRecordSize;
        const int32_t skillId = sbase::ReadAt<int32_t>(message, at);
        const uint16_t coolDown = sbase::ReadAt<uint16_t>(message, at + 4);

        LearntSkills()[skillId] = 1;
        ActiveSkillFlags()[skillId] = 1;
        // The info is used without a null test; only its record may be null, and such a skill is
        // still flagged, announced through SkillLearnt and given its cool-down, but not listed as
        // a row.
        const SkillRecord* record = spells->GetSkillControlerInfo(skillId)->record;
        // The result is dropped because the call is made for its effect: the skill played during
        // the cast is fetched now, and CGameObject::PerformSkill uses the same id later. An id of
        // -1 means there is none.
        if (record != nullptr && record->intonate != -1) spells->GetSkillControlerInfo(record->intonate);

        if (record != nullptr && events.Heard<ActiveListed>()) {
            ActiveSkillEntry shown;
            shown.skillId = skillId;
            shown.coolingTime = static_cast<uint16_t>(record->coolingTime);
            shown.iconFile = record->filePathName;
            shown.name = std::string(record->name, strnlen(record->name, sizeof record->name));
            const std::string key = std::to_string(skillId);
            TextTable* texts = TextTable::Instance();
            if (texts->HasSkillInfo(key.c_str())) shown.description = texts->GetSkillInfo(key.c_str());
            shown.level = static_cast<uint8_t>(record->priority);
            shown.iconX = record->iconPos[0];
            shown.iconY = record->iconPos[1];
            shown.iconWidth = record->iconSize[0];
            shown.iconHeight = record->iconSize[1];
            events.Raise(ActiveListed{.entry = shown});
        }
        events.Raise(SkillLearnt{.skillId = skillId, .record = record});
        spells->StartCoolDown(skillId, coolDown);
    }
}

PassiveSkillEntry* CPlayer::FindPassiveSkill(int32_t skillId) {
    for (const auto& entry : passiveSkills)
        if (entry->skillId == skillId) return entry.get();
    return nullptr;
}

void CPlayer::UpdateSkillPractice(uint8_t result, uint8_t kind) {
    // Result 0 earns 2, result 1 earns 1, others nothing. With result 1 and kind 2, the entries
    // with ids 0, 2, 7 and 15 each gain 1, while 1, 3 and 4 stay as they are.
    const int32_t gain = result == 0 ? 2 : result == 1 ? 1 : 0;
    if (gain == 0) return;
    for (const auto& entry : passiveSkills) {
        switch (entry->skillId) {
            case 0:
                if (result == 0 || kind != 0) entry->practice += gain;
                break;
            case 1:
            case 2:
            case 3:
            case 4:
                if (kind == entry->skillId) entry->practice += gain;
                break;
            case 7:
                entry->practice += gain;
                break;
            case 15:
                if (kind != 0) entry->practice += gain;
                break;
            default:
                break;
        }
    }
}

bool CPlayer::SetCurrentSkill(int32_t skillId) {
    SpellManager* spells = SpellManager::Instance();
    if (spells != nullptr && spells->GetSkillControlerInfo(skillId)->loadedSkillId != -1)
        selectedSkillId = skillId;
    return false;
}

bool CPlayer::PerformSkill(CGameObject* skillTarget, const v3d::Vector3& aimPoint, int32_t stage,
                           int32_t skillId) {
    const bool main = this == MainPlayer;
    if (stage == 2) return main;
    // The selection is set before the base call because the perform stage there reads
    // selectedSkillId to decide whether combat mode is switched on. Stage 2 has already returned
    // and changes nothing.
    if (main)
        SetCurrentSkill(skillId);
    else
        lastPerformedSkill = static_cast<uint8_t>(skillId);
    return CGameObject::PerformSkill(skillTarget, aimPoint, stage, skillId);
}

void CPlayer::UpdatePendingCast() {
    if (this != MainPlayer || pendingSkillBarRequest == 0) return;
    if (state != STATE_STAND && state != STATE_MOVE) return;
    // A standing player gets one try: the request is spent here, whether or not the checks below
    // let the cast out. A moving one keeps it, so later calls try again until the target is near
    // enough.
    if (state == STATE_STAND) pendingSkillBarRequest = 0;
    SpellManager* spells = SpellManager::Instance();
    if (spells == nullptr || target == nullptr) return;
    const SkillRecord* record = spells->GetSkillControlerInfo(selectedSkillId)->record;
    if (record == nullptr) return;
    const float distance = GroundDistanceTo(target->GetPosition());
    // Near enough means within the skill's distance or inside the target's radius. With distance 0
    // and radius 1.5, standing 1.2 away still casts. UseSkill then applies its own test, against
    // range.
    if (!(distance < static_cast<float>(record->distance) || distance < target->radius)) return;
    // UseSkill needs a point for a ground skill, and without one it would merely note the skill as
    // pending, so the target's position is handed over and the target itself is not.
    if ((record->target & kTargetGround) != 0) {
        const v3d::Vector3 point = target->GetPosition();
        UseSkill(nullptr, selectedSkillId, &point);
    } else {
        UseSkill(target, selectedSkillId, nullptr);
    }
    // Cleared even if UseSkill refused, so a refusal is not repeated, with its notice, on the next
    // call.
    pendingSkillBarRequest = 0;
}
