/*
 * Builds the messages that bring players, monsters and NPCs into a scene and take them out again.
 * The small builders each write one message, while the scenario functions string such messages
 * into a list that has to be sent in order, because leaves and repeated ids refer to entries
 * before them. Creatures start from one neutral template, and callers then overwrite the faction
 * or HP where it matters. Scene positions are offsets from the (x, z) passed in.
 */
#include "peer/object_messages.h"

#include "peer/byte_writer.h"
#include "peer/message_ids.h"
#include "peer/team_messages.h"

namespace peer {

namespace {

constexpr size_t kObjectInfoSize = 628;
constexpr size_t kEquipmentMask = 344;
constexpr size_t kEquipmentEntries = 348;
// Eight entries fit: 348 + 8 * 32 = 604, and a ninth would end at 636, past 628.
constexpr size_t kEntrySize = 32;

// Callers change the faction afterwards if the creature should belong to a camp; one left alone
// stays neutral.
SceneObject Creature(uint32_t id, uint32_t kind, const std::string& name, uint16_t map, float x, float z) {
    SceneObject object;
    object.id = id;
    object.kind = kind;
    object.mapIndex = map;
    object.x = x;
    object.z = z;
    object.name = name;
    object.faction = 2;  // neutral
    object.level = 3;
    return object;
}

}  // namespace

// The stall name is written whether or not the stall is open, so a caller closing a stall must
// clear the name as well.
std::vector<uint8_t> PlayerInfo(const ScenePlayer& p) {
    uint16_t mask = 0;
    for (size_t i = 0; i < p.worn.size(); ++i)
        if (p.worn[i]) mask = static_cast<uint16_t>(mask | (1u << i));
    ByteWriter message(kObjectInfo, kObjectInfoSize);
    message.U32(4, p.roleId)
        .U32(8, p.id)
        .U32(12, 16)
        .U16(16, p.mapIndex)
        .F32(20, p.x)
        .F32(24, p.y)
        .F32(28, p.z)
        .F32(32, p.facing)
        .U8(36, p.stallOpen ? 1 : 0)
        .Text(38, 64, p.stallName)
        .Text(102, 64, p.name)
        .Text(166, 64, p.guildName)
        .U8(230, p.guildTitleFlag)
        .U8(231, p.titleShown)
        .U8(232, p.duty)
        .U32(236, p.titleId)
        .U32(240, p.maxHp)
        .U32(244, p.hp)
        .U8(248, p.sex)
        .U8(249, p.faction)
        .U8(250, p.appearance)
        .U8(251, p.playerClass)
        .U8(252, p.hair)
        .U8(253, p.face)
        .U8(256, p.level)
        .U8(258, p.aspectShown)
        .U16(kEquipmentMask, mask);
    // Entries are packed in position order with no gaps, so only the mask tells which position an
    // entry belongs to. With positions 0 and 3 worn the mask is 1 + 8 = 9, position 0 goes at 348
    // and position 3 at 380.
    size_t at = kEquipmentEntries;
    for (const auto& item : p.worn) {
        if (!item) continue;
        if (at + kEntrySize > kObjectInfoSize) break;
        // The leading part of an item record: id, level, five empty append slots, append level.
        message.I32(at, item->itemId).U8(at + 4, static_cast<uint8_t>(item->level));
        // The five slots take the bytes from 8 to 27 of the entry, which is why the append level
        // follows at 28. An empty slot is -1, not the 0 an unwritten field might suggest.
        for (size_t slot = 0; slot < 5; ++slot) message.I32(at + 8 + 4 * slot, -1);
        message.U8(at + 28, static_cast<uint8_t>(item->appendLevel));
        at += kEntrySize;
    }
    return message.Take();
}

std::vector<uint8_t> CutTo(std::vector<uint8_t> message, uint16_t size) {
    message.resize(size);
    // The size field is little-endian: 628 is 0x0274, stored as 0x74 then 0x02. A message shorter
    // than two bytes has no room for it.
    if (size >= 2) {
        message[0] = static_cast<uint8_t>(size & 0xFF);
        message[1] = static_cast<uint8_t>(size >> 8);
    }
    return message;
}

std::vector<uint8_t> Leave(uint32_t id) { return ByteWriter(kLeave, 8).U32(4, id).Take(); }

std::vector<uint8_t> ColonyLeave(const std::vector<uint32_t>& ids, std::optional<uint16_t> claimed) {
    // The message length always follows the real list, even when `claimed` gives another count:
    // two ids make 16 bytes whatever the field at 4 says.
    ByteWriter message(kColonyLeave, 8 + 4 * ids.size());
    message.U16(4, claimed ? *claimed : static_cast<uint16_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) message.U32(8 + 4 * i, ids[i]);
    return message.Take();
}

// On success the whole struct is replaced, so HP, mapMarkers, withMonsters and keptStallOpen
// return to their defaults; set them after this call. On failure `scenario` is untouched.
bool ReadObjectsScenario(const std::string& text, ObjectsScenario* scenario) {
    // Starting with one empty name makes the parts one more than the commas. "A,B" gives two and
    // fails the count, while "A,,C" gives three and fails on the empty one.
    std::vector<std::string> names(1);
    for (char c : text) {
        if (c == ',')
            names.emplace_back();
        else
            names.back() += c;
    }
    if (names.size() != 3) return false;
    for (const std::string& name : names)
        if (name.empty() || name.size() > 63) return false;
    *scenario = ObjectsScenario{names[0], names[1], names[2]};
    return true;
}

namespace {

// The camp that is not the player's; a player of neither real camp counts as the first's foe.
uint8_t MarkerObjectOtherCamp(uint8_t camp) { return camp == 1 ? 0 : 1; }
constexpr uint8_t kMarkerObjectNeutralCamp = 2;

// Appends nine messages: one for each of the six places, a leave, a second announcement and the
// team refresh.
void AnnounceMarkerObjects(const ObjectsScenario& s, uint16_t map, float x, float z, uint8_t camp,
                           std::vector<std::vector<uint8_t>>* messages) {
    for (const MarkerObjectPlace& place : kMarkerObjects) {
        const float at[2] = {x + place.dx, z + place.dz};
        switch (place.kind) {
            case MarkerObject::kNpc: {
                SceneObject npc = Creature(place.id, 17, s.npcName, map, at[0], at[1]);
                npc.faction = camp;
                messages->push_back(ObjectInfo(npc));
                break;
            }
            case MarkerObject::kSameCampPlayer:
            case MarkerObject::kOtherCampPlayer: {
                ScenePlayer player;
                player.roleId = place.id;
                player.id = place.id;
                player.mapIndex = map;
                player.x = at[0];
                player.z = at[1];
                const bool same = place.kind == MarkerObject::kSameCampPlayer;
                player.name = same ? "Ally" : "Rival";
                player.faction = same ? camp : MarkerObjectOtherCamp(camp);
                messages->push_back(PlayerInfo(player));
                break;
            }
            // Takes the three monster kinds together. A new kind without its own case would also
            // be announced as a monster, in the other camp.
            default: {
                SceneObject monster = Creature(place.id, 18, s.monsterName, map, at[0], at[1]);
                monster.faction = place.kind == MarkerObject::kNeutralMonster ? kMarkerObjectNeutralCamp
                                  : place.kind == MarkerObject::kSameCampMonster
                                      ? camp
                                      : MarkerObjectOtherCamp(camp);
                messages->push_back(ObjectInfo(monster));
                break;
            }
        }
    }
    // The other camp's monster leaves and comes back under the same id.
    const MarkerObjectPlace& back = kMarkerObjects[5];
    // Entry 5 here and entry 1 below are picked by position, so reordering kMarkerObjects would
    // silently make another object leave or join the team.
    messages->push_back(Leave(back.id));
    SceneObject again = Creature(back.id, 18, s.monsterName, map, x + back.dx, z + back.dz);
    again.faction = MarkerObjectOtherCamp(camp);
    messages->push_back(ObjectInfo(again));

    TeamRecord near;
    // The same id and name as the ally announced above, so the team member and the player in the
    // scene are one.
    near.id = static_cast<int32_t>(kMarkerObjects[1].id);
    near.name = "Ally";
    near.mapId = static_cast<int16_t>(map);
    near.position = {0.0f, x + kMarkerObjects[1].dx, z + kMarkerObjects[1].dz};
    TeamRecord far;
    far.id = static_cast<int32_t>(kFarMemberId);
    far.name = "Faraway";
    far.mapId = static_cast<int16_t>(map + 1);
    // A fixed place on the next map, not an offset from the player.
    far.position = {0.0f, kFarMemberOffset, kFarMemberOffset};
    messages->push_back(TeamReflash({near, far}));
}

}  // namespace

// Kept apart from the announcements so that another caller can get the same two monsters, with the
// same ids, places and HP.
std::vector<SceneObject> ObjectsMonsters(const ObjectsScenario& s, uint16_t map, float x, float z) {
    SceneObject first = Creature(kScenarioMonsterId, 18, s.monsterName, map, x - 5, z + 6);
    first.maxHp = first.hp = s.monsterHp;
    SceneObject second = Creature(kScenarioSecondMonsterId, 18, s.secondMonsterName, map, x + 5, z + 8);
    second.maxHp = second.hp = s.secondMonsterHp;
    return {first, second};
}

// `camp` affects only the marker objects; the rest of the list has fixed factions.
std::vector<std::vector<uint8_t>> ObjectsAnnouncements(const ObjectsScenario& s, uint16_t map, float x,
                                                       float z, uint8_t camp) {
    ScenePlayer trader;
    trader.roleId = 41;
    trader.id = kScenarioPlayerId;
    trader.mapIndex = map;
    trader.x = x + 6;
    trader.z = z - 2;
    trader.name = kScenarioPlayerName;
    // Without a kept state the stall opens here and closes in a second announcement further down.
    // With one, this single announcement shows it as it stands.
    trader.stallOpen = s.keptStallOpen.value_or(true);
    if (trader.stallOpen) trader.stallName = kScenarioStallName;
    trader.guildName = "Lions";
    trader.guildTitleFlag = 1;
    trader.duty = 1;
    trader.level = 12;
    trader.worn[3] = WornItem{2190, 2, 1};
    // Assignment order does not matter: this item is written before the one at position 3.
    trader.worn[0] = WornItem{2500, 1, 1};

    std::vector<std::vector<uint8_t>> messages;
    messages.push_back(PlayerInfo(trader));
    if (s.withMonsters)
        for (const SceneObject& monster : ObjectsMonsters(s, map, x, z))
            messages.push_back(ObjectInfo(monster));
    SceneObject npc = Creature(kScenarioNpcId, 17, s.npcName, map, x - 4, z - 3);
    npc.faction = 1;
    messages.push_back(ObjectInfo(npc));
    // The same player again, its stall closed: it replaces the first announcement.
    if (!s.keptStallOpen) {
        // Reached only when keptStallOpen is empty. A stored false still counts as a value, and
        // that closed stall was already announced above.
        trader.stallOpen = false;
        trader.stallName.clear();
        messages.push_back(PlayerInfo(trader));
    }
    for (uint32_t id : kScenarioLeaverIds)
        messages.push_back(ObjectInfo(Creature(id, 18, s.monsterName, map, x + 8, z + 8)));
    // The leaves must follow the announcements, as they name ids the client has to know already.
    messages.push_back(Leave(kScenarioLeaverIds[0]));
    messages.push_back(ColonyLeave({kScenarioLeaverIds[1], kScenarioLeaverIds[2]}));
    if (s.mapMarkers) AnnounceMarkerObjects(s, map, x, z, camp, &messages);
    return messages;
}

std::vector<std::vector<uint8_t>> AutoFightFoes(const std::string& monsterName, uint16_t map, float x,
                                                float z, uint8_t camp) {
    std::vector<std::vector<uint8_t>> messages;
    for (const AutoFightFoePlace& place : kAutoFightFoes) {
        SceneObject monster = Creature(place.id, 18, monsterName, map, x + place.dx, z + place.dz);
        // For camp 1 the foes get 0; for camp 0 or 2 they get 1.
        monster.faction = place.ownCamp ? camp : MarkerObjectOtherCamp(camp);
        messages.push_back(ObjectInfo(monster));
    }
    return messages;
}

}  // namespace peer
