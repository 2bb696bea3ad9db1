// The check the bag window runs before it asks to use or wear an item.
#include <cstdint>

#include "data/item_base.h"
#include "data/quest_manager.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "protocol/message_id.h"
#include "protocol/quest_view_request.h"
#include "protocol/request.h"
#include "world/combat.h"
#include "world/player.h"
#include "world/player_skills.h"
#include "world/world_events.h"

namespace {

constexpr int32_t kAuxiliaryHandKind = 3;
constexpr int32_t kOneHandKind = 0;
constexpr int32_t kMainHandKind = 2;

// A skill item whose skill is worn as equipment (EquipFlag 1) is the kind the use check looks
// at further.
bool IsEquipSkill(int32_t skillId, CPlayer* player) {
    SkillControlerInfo* set = GetSkillControler(skillId, player);
    return set != nullptr && set->record != nullptr && set->record->equipFlag == 1;
}

bool HasLearnt(int32_t skillId) {
    // find() is used so that asking about an unknown id does not add it to the table, as
    // operator[] would.
    const auto found = LearntSkills().find(skillId);
    return found != LearntSkills().end() && found->second == 1;
}

// Shows a known quest in the quest dialogue, or asks the server for it.
void ShowOrAskQuest(int32_t questId) {
    QuestManager* quests = QuestManager::Instance();
    const QuestRecord* quest = quests != nullptr ? quests->GetQuest(questId) : nullptr;
    // Without a quest manager the quest counts as unknown and is asked for. UseItem answers true
    // either way, without waiting for a reply.
    if (quest == nullptr || quest->known == 0) {
        MsgQuestView request = MakeRequest<MsgQuestView>(MSG_NPC_QUESTVIEW);
        request.questId = questId;
        SendRequest(request);
        return;
    }
    WorldEvents().Raise(QuestsChanged{.quest = *quest});
}

}  // namespace

// The first of equip, skill and quest that applies decides, so an equippable item never reaches
// its skill or quest. An item with none of them is refused.
bool CPlayer::UseItem(const ItemRecord* item) {
    if (item == nullptr || item->base == nullptr) return false;
    const ItemBase& base = *item->base;
    if (static_cast<int32_t>(level) < base.playLevel || !item->HasClass(playerClass)) return false;
    if (base.faction != -1 && base.faction != faction) return false;
    if (base.equip) {
        const int32_t kind = base.slotType;
        if (kind < EquipSlotWeapon || kind > EquipSlotPet) return false;
        if (kind != EquipSlotWeapon && kind != EquipSlotShield) return true;
        // A main hand whose record has a null base reads as -1, so the auxiliary weapon passes; a
        // main-hand weapon of kind 0 or 2 refuses it.
        if (kind == EquipSlotWeapon && base.hand == kAuxiliaryHandKind) {
            const ItemRecord* main = GetEquipment(EQUIP_MAIN_HAND);
            const int32_t mainHand = main->base != nullptr ? main->base->hand : -1;
            return mainHand != kOneHandKind && mainHand != kMainHandKind;
        }
        return FindPlacement(*item).position >= 0;
    }
    if (base.skill != -1) {
        if (!IsEquipSkill(base.skill, this)) return true;
        // A prerequisite of -1 means none; otherwise it must be in LearntSkills, which
        // ApplyActiveSkillInfo fills.
        if (base.prevSkillId != -1 && !HasLearnt(base.prevSkillId)) {
            WorldEvents().Raise(PlayerNotice{
                .board = PlayerNotice::Board::Personal, .channel = PERSONAL_MSG_OTHER, .key = "EffectText"});
            return false;
        }
        // With false, InterruptCast only sends a request to the server and leaves the state as it
        // is, so the answer here does not wait for the cast to end.
        if (state == STATE_CAST) InterruptCast(false);
        return true;
    }
    if (base.quest != -1) {
        ShowOrAskQuest(base.quest);
        return true;
    }
    return false;
}
