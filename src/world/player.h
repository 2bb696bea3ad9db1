#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/item_attribute_totals.h"
#include "data/item_record.h"
#include "state/seconds_interval.h"
#include "world/bag.h"
#include "world/consortia.h"
#include "world/dungeon_team.h"
#include "world/equip_forge.h"
#include "world/game_object.h"
#include "world/player_sheet_values.h"
#include "world/player_skills.h"
#include "world/quest_entry.h"
#include "world/relation_lists.h"
#include "world/stall.h"
#include "world/storage.h"
#include "world/team.h"
#include "world/title_list.h"
#include "world/trade.h"

struct ItemData;
class CMonster;
class NetPacket;

// The equipment positions of a player.
enum EquipPosition : int32_t {
    EQUIP_HEAD = 0,
    EQUIP_AMULET = 1,
    EQUIP_GLOVE = 2,
    EQUIP_BODY = 3,
    EQUIP_CUFF = 4,
    EQUIP_GIRDLE = 5,
    EQUIP_SHOES = 6,
    EQUIP_LEGGINS = 7,
    EQUIP_RING1 = 8,
    EQUIP_RING2 = 9,
    EQUIP_MAIN_HAND = 10,
    EQUIP_OFF_HAND = 11,
    EQUIP_STYLISH = 12,
    EQUIP_CREATE = 13,
    EQUIP_PET = 14,
};
constexpr int kEquipPositions = 15;

// A player character in the scene, the local player (MainPlayer) included: the avatar built
// from its equipment, the glows of weapon and armour, the level-up effect and the name label.
// Removed players are pooled by sex and reused with their avatar built.
class CPlayer : public CGameObject {
public:
    // The glow operations' modes.
    static constexpr int kGlowApply = 1;
    static constexpr int kGlowRemoveWeapon = 2;
    static constexpr int kGlowRemoveArmour = 3;
    // The sound a player dies with.
    static constexpr int32_t kDeathSound = 206;
    // How long the level-up effect shows, in the units its 40 ms step takes off (0.01 each).
    static constexpr float kLevelUpTime = 0.57f;

    CPlayer();
    ~CPlayer() override;

    // The level-up effect "ui_levelup_%06d" and the stall sign "ui_sale_%06d", hidden, then the
    // base's shadow.
    void Create() override;
    // The level-up effect's time, the base step, the fade-in.
    void Update() override;
    // Hidden beyond 25 from the main player; otherwise placed, turned, labelled.
    void Render() override;
    // The base defaults, every equipment position emptied, the glow state cleared.
    void Reset() override;
    // 0 with nothing in the main hand; with an off-hand item 1 for a shield, 3 for a weapon;
    // with only a main-hand item 2 for a two-handed one, else 1.
    int32_t GetWeaponStyle() override;
    // Stage 2 performs nothing (true for the main player only); otherwise the main player
    // selects the skill, another player remembers it, and the base plays it.
    bool PerformSkill(CGameObject* target, const v3d::Vector3& aimPoint, int32_t stage,
                      int32_t skillId) override;

    // Skills. The main player's attack result (hit result and attack kind of MSG_ATTACK) adds
    // practice to its passive skills.
    void UpdateSkillPractice(uint8_t result, uint8_t kind);
    // Selects a skill whose stage set loads; always false.
    bool SetCurrentSkill(int32_t skillId);
    // The main player's pending skill-bar request: cast once the target is within the skill's
    // Distance (or its radius). A standing player tries once; a moving one until it casts.
    void UpdatePendingCast();
    // The passive skills in the order they arrived; an id occurs once.
    std::vector<std::unique_ptr<PassiveSkillEntry>> passiveSkills;
    // The passive entry of an id, or null.
    PassiveSkillEntry* FindPassiveSkill(int32_t skillId);
    // The low byte of the last skill another player performed.
    uint8_t lastPerformedSkill = 0;

    // Builds the avatar and its glow model once per object ("player%06d" and
    // "player%06d_effect"), then every time dresses it from the equipment, sets the weapon pose,
    // stands it and renews the glows.
    void CreateAvatar();
    // The animation prefix from the weapons held.
    void UpdateWeaponPrefix();
    // The attack time from the main-hand weapon for a weapon style.
    void UpdateAttackTime(int32_t weaponStyle);
    // HP and MP lowered to their maxima.
    void ClampHPMP();
    // The weapon glow and the armour glow (mode kGlowApply; kGlowRemoveWeapon and
    // kGlowRemoveArmour take one off).
    void UpdateWeaponEffect(int32_t mode);
    void UpdateEquipEffect(int32_t mode);
    // The avatar part that one equipment position shows, and all of them after hair and head.
    void ApplyEquipAppearance(int32_t position);
    void ApplyAllEquipAppearance();
    // Puts on an item listed in a player's information, without redrawing: false when the item
    // is unknown or refused, true (and nothing else) for an item that cannot be worn.
    bool EquipItemById(const ItemData& data);
    // The record at an equipment position; null outside 0 to 14.
    ItemRecord* GetEquipment(int32_t position);
    const ItemRecord* GetEquipment(int32_t position) const;

    // ---- Bags and the item answers. Bag indexes run 0 to 3, slots 0 to 23, positions 0 to
    // 14; anything outside is refused with nothing changed, except where a negative target
    // is written to mean "nowhere".
    static constexpr int32_t kBagCount = 4;
    Bag bags[kBagCount];
    int32_t bagCount = 1;  // owned bags, as MSG_KITBAG says

    // A stamp of the bags' state, for copies of them that need taking again only after a change.
    // It moves on at every call that may change a bag or a slot or hands one out to be changed
    // (the mutable GetBag and GetBagItem too), and wherever a slot handed out earlier is changed
    // later (MarkBagsChanged). Stamps are drawn from one count for all players, so a player's
    // stamp names one state of that player's bags. Writing `bags` directly does not move it.
    uint64_t GetBagsStamp() const { return bagsStamp_; }
    void MarkBagsChanged();

    Bag* GetBag(int32_t bag);
    const Bag* GetBag(int32_t bag) const;
    ItemRecord* GetBagItem(int32_t bag, int32_t slot);
    const ItemRecord* GetBagItem(int32_t bag, int32_t slot) const;
    void PutBagItem(int32_t bag, int32_t slot, const ItemRecord* item);
    // Owns bags 0 to count - 1 (count held to 1 to 4) and no others.
    void SetBagCount(int32_t count);
    int32_t CountFreeBagSlots() const;
    // The first free (unlocked) item of that id, bag then slot order; its place written out.
    ItemRecord* FindItemById(int32_t itemId, int32_t* bag, int32_t* slot);
    // Units of that id over the bags, locked ones included.
    int32_t CountItemById(int32_t itemId) const;
    // Units of the item the owned bags can still take.
    int32_t GetBagRoomForItem(const ItemRecord* item) const;
    // Consumables stack over the bags (refused without room for all); anything else takes the
    // first empty slot.
    bool AddItemToBags(const ItemRecord& item);
    // The first n records into the first empty slots; records beyond the empty slots are
    // logged and dropped. False when any was dropped.
    bool PlaceInFreeSlots(const ItemRecord* items, int32_t n);
    // The NPC shop's answer: the item offered for sale leaves, a fifth of its prices come in.
    bool SellMarkedItem(int32_t bag, int32_t slot);
    // A move between bags; a negative target bag or slot empties the source.
    bool MoveBagItem(int32_t bag, int32_t slot, int32_t targetBag, int32_t targetSlot);
    // A split; a negative target bag or slot empties the source.
    bool SplitBagItem(int32_t bag, int32_t slot, int32_t targetBag, int32_t targetSlot, int32_t count);
    // Takes a worn item off to nowhere.
    bool RemoveEquipment(int32_t position);
    // Every worn item off, its attributes taken off the totals, the avatar left as it is: what a
    // player announced again wears is told afresh, and drawn once it is all on.
    void TakeOffAll();
    // The refresh kinds UnequipToBag reports: which effects the caller renews.
    static constexpr int32_t kRefreshExchanged = 1;
    static constexpr int32_t kRefreshWeapon = 2;
    static constexpr int32_t kRefreshArmour = 3;
    // A worn item taken off into a bag slot, exchanged with the slot's item, or (negative bag or
    // slot) to nowhere. `refresh` is left alone unless a kind applies.
    bool UnequipToBag(int32_t bag, int32_t slot, int32_t position, int32_t* refresh);
    // The main player's use or equip answer for a bag item.
    bool EquipFromBag(int32_t bag, int32_t slot);
    // A bag item put on at a given position (a drag answered as a move).
    bool EquipBagItemAt(int32_t bag, int32_t slot, int32_t position);
    // Another player's equipment change: the item it replaces is dropped.
    bool EquipItem(ItemRecord item);
    // The appearance item's look: one part id per position (kAspectParts of them); mode 1 hides
    // the body glow, mode 2 shows the equipment glows again; other modes change nothing.
    static constexpr int kAspectParts = 10;
    void ApplyAspect(const int32_t* aspect, int32_t mode);
    // A monster's drop into the bags, with the obtain notice.
    bool PickUpItem(CMonster* monster, int32_t dropIndex);
    // The server deletes a free item.
    bool ClearBagSlot(int32_t bag, int32_t slot);
    // The server takes `count` (at least 1) units of a free stack.
    bool ConsumeBagItem(int32_t bag, int32_t slot, int32_t count);
    // Takes the template's count of free items of its id at its levels or better, stack by
    // stack; false when nothing matched.
    bool TakeItemFromBags(const ItemRecord& itemTemplate);
    // The check before a use or equip request: true when it may be sent.
    bool UseItem(const ItemRecord* item);
    // Where an equippable item dragged onto a position goes: that position and the other hand
    // it empties, or position -1 when the position does not take it.
    struct Placement {
        int32_t position = -1;
        int32_t second = -1;
    };
    Placement PlacementAt(const ItemRecord& item, int32_t position) const;

    uint8_t clickFlag = 0;
    uint8_t hair = 0;         // hair style
    uint8_t face = 0;         // the second appearance byte: the head
    uint16_t appearance = 0;  // the appearance value
    uint16_t godIndex = 0;    // the god the player serves; the god-skill bar shows it
    uint8_t playerClass = 0;
    uint8_t duty = 0;
    int32_t roleId = 0;
    int32_t experience = 0;
    int32_t nextExperience = 0;
    int32_t skillPoints = 0;
    int32_t skillExperience = 0;
    int32_t bijou = 0;
    // Gained by killing players of the other camp.
    uint16_t prestige = 0;
    // The two further values of the periodic data synchronisation (MSG_SYN_GAMEDATA): those of
    // the main player's own data, and those that came with another object's.
    int32_t gameDataValues[2] = {};
    int32_t otherGameDataValues[2] = {};
    float levelUpTime = 0.0f;
    // Glow state: the glows shown (effect id + 1, 0 none) and the threshold steps reached.
    int32_t weaponGlow = 0;
    int32_t armourGlow = 0;
    int32_t weaponGlowLevel = 0;
    int32_t armourGlowLevel = 0;
    AttributeTotals attributes;
    PlayerSheetValues sheetValues;
    // The main player's own: the account it logged in with, and the key and id of the game
    // server chosen for it.
    char accountName[kNameSize] = {};
    int32_t gameServerKey = 0;
    int32_t gameServerId = 0;

    // The guild title over the head: "【guild-duty】" from the guild name and the duty's text, in
    // the system code page; an empty name clears it.
    void SetConsortiaTitle(const char* guildName);
    // The head title's line: the current title while titles are shown, else the guild title.
    const char* GetTitleText();

    static constexpr size_t kGuildTitleSize = 128;
    uint8_t guildTitleFlag = 0;
    char guildTitle[kGuildTitleSize] = {};
    // The titles the player owns, the current one and its show flag.
    TitleList titleList;

    // ---- Guild: the record (null without guild) and the altar values.
    std::unique_ptr<Consortia> consortia;
    // The player's offerings by altar id.
    std::map<int32_t, int32_t> altars;
    // The guild founded: a new record from the creation answer (`size` bytes) with the name, the
    // proclamation and the leader as first member; the guild window shows it.
    void SetConsortia(const uint8_t* message, size_t size);
    // MSG_CONSORTIA_BASE_INFO, the whole message: the guild's values and buildings into the
    // record (made when missing), the window told, and, when the record names a guild, the guild
    // title shown and rebuilt. A message shorter than its layout or claiming more buildings than
    // it may hold is logged and dropped (false).
    bool UpdateConsortia(const uint8_t* message, size_t size);
    // The player left the guild or it was dissolved: no record, no guild title.
    void DeleteConsortia();
    // The member record of a name; null without guild.
    const ConsortiaMember* FindConsortiaMember(const std::string& memberName) const;
    // The altar table emptied and refilled with the pairs (altar id, offerings).
    void SetAltarInfo(std::span<const AltarValue> values);
    // MSG_ALTAR_INFO, the whole message: a count at 4 and that many pairs from 8. A count below 0,
    // above the most buildings or beyond the message is logged and dropped (false).
    bool SetAltarInfo(const uint8_t* message, size_t size);
    // The player's street stall; its open flag also shows the stall sign.
    Stall stall;
    // ---- Trade, warehouses and forge, each owned by this player.
    Trade trade;
    Storage storage;        // the first warehouse, which also keeps money
    Storage secondStorage;  // the further grid of slots
    EquipForge equipForge;  // the main player's
    // Death: the player's markers leave the maps, a running trade is cancelled, the main
    // player's open stall is closed on the server, then the base's death.
    bool Die() override;
    v3d::OctreeSceneNode* GetStallSignNode() const { return stallSignNode_; }

    // The entry of a quest in the quest list, or null.
    QuestEntry* FindQuest(int32_t questId);
    // The quests in progress, in the order they were accepted.
    std::vector<QuestEntry> quests;
    // ---- The quest list's changes. Quest ids run 0 to 1999; any other id, and a quest the list
    // does not hold (or, for the two that add, holds already), changes nothing. Entry pointers
    // handed out stay valid until the list next changes.
    // One quest of the entry list message: a record of kQuestListRecordSize bytes. Its targets,
    // counts, rewards and known flag go into the quest's shared record; the entry's counters
    // are the record's current counts held to the required ones. False when nothing was added.
    static constexpr size_t kQuestListRecordSize = 248;
    bool LoadQuests(const uint8_t* record);
    // A quest accepted: no longer offered, a new entry in progress with no counts. Null when
    // refused.
    QuestEntry* AcceptQuest(int32_t questId);
    // The quest's entry leaves the list (those behind it move up); the quest's offered flag
    // becomes `status`.
    void CancelQuest(int32_t questId, uint8_t status);
    // The quest's entry turns failed (5) or complete (3); null when the quest is not listed.
    QuestEntry* FailQuest(int32_t questId);
    QuestEntry* CompleteQuest(int32_t questId);
    // The quest's reward: the chosen reward item (0 to 3; any other index none; one of the
    // item table with at least one unit) into the bags,
    // the money and bijou rewards added; then the entry, rewarded, leaves the list.
    void RewardQuest(int32_t rewardIndex, int32_t questId);
    // A kill (`use` false) or a use of an item (`use` true) for the quest: the counter of the
    // first of its four kill or use targets equal to `targetId` counts one more. The index of
    // that target, or -1 when none matched or the quest is not listed.
    int32_t UpdateQuestKillOrCast(int32_t questId, int32_t targetId, bool use);

    // The level-up effect: shown over the player, its animation played once from the start.
    void ShowLevelUp();

    // ---- The friends and enemies.
    RelationLists relations;

    // ---- The dungeon team and the battle queue.
    DungeonTeam dungeonTeam;
    // _MSG_REPETITION_REFLASH, the whole message (`size` bytes): a count at 4 and member records
    // of 40 bytes from 8. The members and the relation window's list are replaced; the first
    // member naming this player makes it the leader. A negative count changes nothing; a count
    // the message does not hold is logged and dropped.
    void SetRepetitionMembers(const uint8_t* message, size_t size);
    // The relation window's dungeon-team list: every member, then every invitee.
    void RefreshRepetitionList();
    // The player's own entries among the guild's members and the dungeon team's take his level:
    // the lists the server sent before a level-up still carry the level before it.
    void ListOwnLevel();
    // An invitee stored under its name, after the removal RemoveRepetitionInvitee makes.
    void AddRepetitionInvitee(const MemberEntry& entry);
    // A leader forgets that one invitee; any other player forgets them all.
    void RemoveRepetitionInvitee(const std::string& name);
    // Leaves the queue; the dungeon state is 0 after.
    void SendRepetitionQuit();
    // Answers an entry offer or invitation: 1 enters (state 5), 0 refuses (state 0).
    void SendRepetitionApply(int32_t answer);
    // Invites a player (never this one) into the dungeon team.
    void SendRepetitionInvite(const char* name);
    // Confirms the dungeon's reset.
    void SendRepetitionConfirm();
    // Confirms an invitee while in a dungeon team; a full team tells the chat "GroupIsFull".
    void SendRepetitionInviteOk(const char* name);

    // The battle queue's icon over the game screen: while shown, the queue window is refreshed
    // every period until the interval has run out, then the icon goes.
    struct QueueIcon {
        uint8_t shown = 0;
        SecondsInterval interval;
        int32_t periodMs = 0;  // C clock milliseconds
        int32_t lastMs = 0;
    };
    QueueIcon queueIcon;
    // The queue window's refresh period while the icon shows: its countdown counts whole seconds.
    static constexpr int32_t kQueueIconPeriodMs = 1000;
    // The icon shown for `seconds` from now, the queue window refreshed every period meanwhile.
    void ShowQueueIcon(int32_t seconds);
    // The icon's step of each drawn frame.
    void UpdateQueueIcon();

    // ---- The party (team.cpp). The records change only by the server's refresh and by the
    // party's end; the pending inviter lasts until the next invitation or join request.
    TeamMember team[kTeamMembers];
    int32_t teamLeaderId = -1;
    std::string teamLeaderName;
    int32_t teamMembersShown = 0;
    int32_t teamInviterId = -1;
    std::string teamInviterName;
    // MSG_TEAM_REFLASH: the five records, the leader taken from the first, the leader mark, the
    // party window's frames and the maps' party markers. A message shorter than its five records,
    // or placing a member off the map, is dropped.
    void RefreshTeam(const NetPacket& message);
    // The party's end: the maps' party markers hidden, the leader mark off, the party window's
    // frames emptied, the five records reset.
    void ClearTeam();
    // MSG_TEAM or MSG_TEAM_REQUEST: the id at 4 and the name at 8 become the pending inviter.
    void SetTeamInviter(const NetPacket& message);
    // Whether this player leads its party: its id and name are the leader's.
    bool IsTeamLeader() const;

private:
    // Empties a position, its attributes taken off the totals.
    void TakeOff(int32_t position);
    // Where an item goes by the automatic rules, without changing anything: its position, and
    // the second position it empties (a two-hand weapon, shield or auxiliary weapon taking the
    // other hand's item off), -1 for none. Position -1: refused.
    Placement FindPlacement(const ItemRecord& item) const;
    // Puts an item on at a position: what was there and what the second position held are
    // taken off (attributes included) and handed back; the new item's attributes go on.
    void PutOn(const ItemRecord& item, const Placement& placement, ItemRecord* displaced, ItemRecord* second);
    // After a change of the held weapons: prefix, attack timing, HP and MP.
    void RenewWeaponState();
    // Redraws the parts of the positions a put-on changed.
    void RedrawPutOn(const Placement& placement);
    // EquipFromBag and EquipBagItemAt from step 3 on.
    bool EquipIntoPlace(int32_t bag, int32_t slot, const Placement& placement);

    ItemRecord equipment_[kEquipPositions];
    uint64_t bagsStamp_ = 0;
};

// A level-up from MSG_UPGRADE (the whole message, `size` bytes) for the player it names: level,
// HP, MP and experience taken, the level-up effect shown. A message too short is dropped.
void SetPlayerLevelUp(const uint8_t* message, size_t size, CPlayer* player);
// The GUI script events of a level-up (100) and of an event notice (102).
void PostLevelUpScriptEvent();
void PostEventNoticeScriptEvent();

// The main player's guild loses the member; nothing without main player or guild.
void RemoveMainPlayerConsortiaMember(const std::string& memberName);

// The first empty slot of the main player's owned bags, or null.
ItemRecord* FindFreeBagSlot();
// The bag window's check of a drag onto an equipment position: level, class and faction, then
// the kinds the position takes and the hand rules of positions 10 and 11.
bool CanEquipItem(const ItemRecord* item, CPlayer* player, int32_t position);
