#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "world/object_ref.h"

class CGameObject;
class CNPC;
class CPlayer;
class Consortia;
struct ConsortiaMember;
struct DungeonQueue;
struct DungeonTeam;
struct MemberEntry;
struct QuestRecord;
struct RelationRecord;
struct SkillRecord;
struct TeamMember;
struct ActiveSkillEntry;
struct PassiveTreeEntry;
struct QuestEntry;

// What the model tells whoever shows it. The world and its effects raise these and never name a
// window; each window subscribes to the kinds it shows when it is made, and so hears them in the
// order the windows were made (the window table's order).

// The kinds of the personal notices; the player filters them one by one.
enum PersonalMsgKind : int32_t {
    PERSONAL_MSG_TRADE = 1,
    PERSONAL_MSG_QUEST = 2,
    PERSONAL_MSG_TEAM = 3,
    PERSONAL_MSG_PK = 4,
    PERSONAL_MSG_CONSORTIA = 5,
    PERSONAL_MSG_OTHER = 6,
};

// A line for the player: one of the notice window's channels, or a system line in the chat. The
// line is `text`, or else the text table's message of `key`, looked up by the window that shows it.
struct PlayerNotice {
    enum class Board : uint8_t { Personal, ChatSystem };
    Board board = Board::Personal;
    int32_t channel = 0;
    const wchar_t* text = nullptr;
    const char* key = nullptr;
    // A refusal of what the player asked (a skill or a use too soon, no mana, no target), which
    // a held key or automatic fighting asks again and again: the notice window shows a refusal
    // that repeats the last notice within a second once. Any other notice tells an event and
    // always shows.
    bool refusal = false;

    const wchar_t* Text() const;
};

// An object the maps mark died, or a monster moved.
struct ObjectChanged {
    enum class What : uint8_t { MonsterDied, PlayerDied, MonsterMoved };
    What what;
    const CGameObject* object = nullptr;
};

// An object's use in the scene ended: its removal from the scene (also when an announcement repeats
// a listed id), the clearing of the scene on a map change, or the release of everything when the
// game screen goes. The registry has pooled or deleted the object by then, so only the reference
// of the use that ended is told, once for each object.
struct ObjectRemoved {
    ObjectRef removed;
};

// The main player's party was emptied: whether the main player leads it now.
struct PartyCleared {
    bool leads = false;
};

// One of the party's other members takes a frame: the frame and the member's place among the
// team records.
struct PartyMemberShown {
    const TeamMember& member;
    int32_t frame = 0;
    int32_t index = 0;
};

// The dungeon team's list changed: its members and then its invitees.
struct DungeonTeamListed {
    const DungeonTeam& team;
};

// The main player's values changed: its character sheet shows them anew.
struct ValuesChanged {};

// The main player's cast started (taking `castTime` seconds) or ended.
struct CastChanged {
    bool shown = false;
    float castTime = 0.0f;
};

// The dungeon queue's icon: its period came round, or its interval ended.
struct QueueIconChanged {
    bool ended = false;
};

// A message gave the skill lists: each list is emptied, then its entries are listed one by one.
// The passive list is for the class and skill points told when it is emptied.
struct PassivesCleared {
    uint8_t playerClass = 0;
    int32_t skillPoints = 0;
};

struct PassiveListed {
    const PassiveTreeEntry& entry;
};

struct ActivesCleared {};

struct ActiveListed {
    const ActiveSkillEntry& entry;
};

// The main player's skill points changed.
struct SkillPointsChanged {
    int32_t points = 0;
};

// A node of the passive skill tree took a level and the cost of its next one; the skill points
// left after the learning.
struct PassiveLevelChanged {
    int32_t nodeId = 0;
    int32_t level = 0;
    int32_t cost = 0;
    int32_t points = 0;
};

// The main player performed a god skill: its timer starts again.
struct GodSkillPerformed {};

// Automatic fighting started or stopped, whatever switched it: its window's button, a click in
// the world, an automatic path, a change of map.
struct AutoFightSwitched {
    bool running = false;
};

// The player learnt a skill; its record is null where the skill table lacks it.
struct SkillLearnt {
    int32_t skillId = -1;
    const SkillRecord* record = nullptr;
};

// A skill's cool-down started: its code as the server gives it, and whether it is the common one.
struct CoolDownStarted {
    int32_t skillId = -1;
    int32_t code = 0;
    bool common = false;
};

// The main player's bags changed: what they hold, where, or how it stands.
struct BagsChanged {};

// The server told the main player's bags as they stand (a bag page, an item deleted): what
// changes in them from here on is measured against them.
struct BagsTold {};

// The server enabled one more bag for the main player.
struct BagAdded {};

// The main player used, put on, took off or moved an item: the bags and the look they show
// changed, and the item the cursor pointed at or held is no longer where it was.
struct ItemHandled {};

// The main player sold an item from the bags, under the cursor that offered it.
struct ItemSold {};

// A player's look was changed by the server: the main player's bags may show it, and the item
// the cursor pointed at or held no longer is what it was.
struct AspectChanged {};

// The main player's warehouse changed.
struct StorageChanged {};

// The main player's first or second warehouse now holds `slots` slots.
struct StorageResized {
    bool second = false;
    int32_t slots = 0;
};

// Goods were bought from an NPC's page.
struct BoughtFromNpc {
    int32_t npcId = 0;
    int32_t page = 0;
    int32_t index = 0;
};

// An item was put in a forge slot; `value` is the slot's element value.
struct PutInForge {
    int32_t index = 0;
    int32_t value = 0;
};

// A trade offer changed: its items, money, bijou or state.
struct TradeChanged {};

// The main player died.
struct MainPlayerDied {};

// What the status window shows of a player changed: a level, its values or its thresholds.
struct StatusChanged {};
// The main player's experience or the threshold of its next level changed.
struct ExperienceChanged {};
// The main player's money or bijou changed.
struct MoneyChanged {};
// The server gave another object's values, which the target's window may show.
struct OtherValuesChanged {};
// The main player's states as a status message lists them: `count` ids and the seconds each has
// left.
struct StatesListed {
    int32_t count = 0;
    const int32_t* ids = nullptr;
    const uint16_t* seconds = nullptr;
};

// A known quest is to be shown.
struct QuestsChanged {
    const QuestRecord& quest;
};

// The quest traffic, the learnt skill and the corpse's drops, as the server tells them.
// A quest's details arrived to be read: the next quest of a chain offered, or the details asked
// for. Whoever shows it keeps to the NPC it dealt with, which offered the quest.
struct QuestDetailsArrived {
    const QuestRecord& quest;
};
// The main player took a quest into its list.
struct QuestAccepted {
    const QuestEntry& entry;
};
// A held quest's state or progress changed: completed, a target counted, a place explored.
struct QuestProgressed {
    const QuestEntry& entry;
};
// A held quest ended: given up, failed or rewarded.
struct QuestEnded {
    int32_t questId = -1;
};
// The server listed the main player's quests anew.
struct QuestsListed {};
// What an NPC offers or takes back may have changed: its quest lists, a quest's availability or
// the main player's hold of one. The mark over its head was recomputed by then; a talk open with
// it lists its quests anew, as the talk's answer comes before the data its first talk asks for.
struct NpcQuestsChanged {
    const CNPC& npc;
};
// The server confirmed that the main player learnt a skill.
struct LearnSucceeded {
    int32_t skillId = -1;
};
// A drop left a monster's corpse, taken by the main player or another.
struct DropTaken {
    ObjectRef monster;
};

// The main player walked: what it targets (or null) and whether that lies within dialogue range.
struct PlayerWalked {
    // Within this ground distance of the player an object's loot and dialogues stay open.
    static constexpr float kDialogueRange = 5.0f;

    const CGameObject* player = nullptr;
    const CGameObject* target = nullptr;
    bool targetNear = false;

    // Whether the object lies within dialogue range of the player.
    bool Reaches(const CGameObject& object) const;

    // The warehouse is only ever an NPC's: it stays open while an NPC within reach is the target.
    bool NearNpc() const;
    // An NPC left behind takes its dialogues with it.
    bool LeftNpc() const;
};

// The main player's target was cleared or replaced: the dialogues with an NPC end.
struct TargetCleared {};

// The server moved the main player to another map or place: the windows about the place it left
// close, and a trade under way is called off.
struct SceneLeft {};

// The connection to the game server was lost in the game: the server ended it or fell silent.
// What it held open ends on the client's side alone (a trade under way, its offered items the
// player's again), and no window waits for an answer that can no longer come.
struct ConnectionLost {};

// The main player's guild changed: one listener, the guild window, shows every case.
struct GuildMemberAdded {
    const Consortia& guild;
    const ConsortiaMember& member;
};
// The members of one arriving list, told at once.
struct GuildMembersAdded {
    const Consortia& guild;
    const std::vector<ConsortiaMember>& members;
};
struct GuildMemberRemoved {
    const Consortia& guild;
    const std::string& name;
};
struct GuildMembersCleared {
    const Consortia& guild;
};
struct GuildLeft {};
struct GuildDutyChanged {};
// Another guild record took the place of the one shown.
struct GuildReplaced {
    const Consortia& guild;
};
struct GuildInfoRead {
    const Consortia& guild;
};
// A member list message was applied whole; told also while the main player has no guild.
struct GuildMembersListed {};
struct GuildProclaimed {
    const Consortia& guild;
};
// The main player's own offerings to the guild's buildings were read.
struct GuildOfferingsRead {};
using GuildChanged = std::variant<GuildMemberAdded, GuildMembersAdded, GuildMemberRemoved,
                                  GuildMembersCleared, GuildLeft, GuildDutyChanged, GuildReplaced,
                                  GuildInfoRead, GuildMembersListed, GuildProclaimed, GuildOfferingsRead>;

// The server told of the main player's guild: its founding or the refusal of it, its record or its
// member list. What shows whether he has one, his duty and its members shows them anew.
struct GuildStandingChanged {};
// The server granted the main player's foundation of a guild.
struct GuildFounded {};
// The main player's guild was dissolved.
struct GuildDissolved {};

// The main player's titles were told anew: whatever lists them starts again from the first type.
struct TitlesListed {};

// A player's stall opened or took a new name.
struct StallOpened {};
// A player's stall closed, its goods gone.
struct StallClosed {
    const CPlayer& owner;
};
// The server put an item of the main player's bags on its stall, or took one off it.
struct OwnStallItemSet {};
struct OwnStallItemRemoved {};
// Another player's stall gave the main player its good at (page, slot).
struct StallItemViewed {
    const CPlayer& owner;
    int32_t page = 0;
    int32_t slot = 0;
};
// A stall sold its good at (page, slot).
struct StallItemSold {
    const CPlayer& seller;
    const CPlayer& buyer;
    int32_t page = 0;
    int32_t slot = 0;
};

// The dungeon queue's changes: one listener, the queue window, shows every case. `was` is the
// state the queue left, whose window goes first.
// The main player waits in the queue for its dungeon.
struct QueueJoined {
    const DungeonQueue& queue;
};
// The queue was left: its time ran out, the check failed, it was full or the dungeon ended.
struct QueueLeft {
    int32_t was = 0;
};
// The players waiting in the queue were counted.
struct QueueCounted {
    const DungeonQueue& queue;
};
// The dungeon may be entered until the countdown ends.
struct EntryOffered {
    const DungeonQueue& queue;
    int32_t was = 0;
};
// An invitation into a dungeon team waits for its answer until the countdown ends.
struct DungeonInvited {
    const DungeonQueue& queue;
};
// The fight's score was told.
struct ScoreTold {
    const DungeonQueue& queue;
};
// The dungeon's reset counts down.
struct ResetCounting {
    const DungeonQueue& queue;
    int32_t was = 0;
};
// A reconnection told the queue's state again.
struct QueueRestored {
    const DungeonQueue& queue;
};
using DungeonQueueChanged = std::variant<QueueJoined, QueueLeft, QueueCounted, EntryOffered, DungeonInvited,
                                         ScoreTold, ResetCounting, QueueRestored>;

// A player joined the dungeon team's invitees.
struct DungeonInviteeAdded {
    const MemberEntry& invitee;
};
// The main player became the dungeon team's leader.
struct DungeonTeamLed {};
// The dungeon team ended: no members, and the main player leads none.
struct DungeonTeamEnded {};

// The main player's friends or enemies changed: one listener, the relation window, shows every
// case. A whole list replaced the one before, or one entry joined a list.
struct FriendsListed {
    const std::vector<RelationRecord>& friends;
};
struct EnemiesListed {
    const std::vector<RelationRecord>& enemies;
};
struct FriendAdded {
    const RelationRecord& record;
};
struct EnemyAdded {
    const RelationRecord& record;
};
using RelationsChanged = std::variant<FriendsListed, EnemiesListed, FriendAdded, EnemyAdded>;

// The listeners of one kind, called in the order they subscribed. A listener may subscribe or
// unsubscribe anyone, itself included, while it is called: one that went is not called after
// it went, and one that came is first called by the next notification.
template <class Event>
class EventChannel {
public:
    using Listener = std::function<void(const Event&)>;

    EventChannel() = default;
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    uint64_t Add(Listener listener) {
        entries_.push_back(std::make_unique<Entry>(Entry{++lastToken_, std::move(listener)}));
        return lastToken_;
    }

    void Remove(uint64_t token) {
        for (size_t n = 0; n < entries_.size(); ++n) {
            if (entries_[n]->token != token) continue;
            // A listener being called keeps its closure until the call returns.
            if (raising_ > 0) {
                entries_[n]->token = 0;
                swept_ = true;
            } else {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(n));
            }
            return;
        }
    }

    void Raise(const Event& event) {
        ++raising_;
        const size_t count = entries_.size();
        for (size_t n = 0; n < count; ++n) {
            Entry& entry = *entries_[n];
            if (entry.token != 0) entry.listener(event);
        }
        if (--raising_ == 0 && swept_) {
            std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->token == 0; });
            swept_ = false;
        }
    }

    bool Heard() const {
        for (const auto& entry : entries_)
            if (entry->token != 0) return true;
        return false;
    }

private:
    struct Entry {
        uint64_t token;
        Listener listener;
    };
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t lastToken_ = 0;
    int raising_ = 0;
    bool swept_ = false;
};

// A listener's place on a hub: it is called until the subscription is reset or goes.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
            channel_ = std::exchange(other.channel_, nullptr);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (remove_ != nullptr) remove_(channel_, token_);
        remove_ = nullptr;
        channel_ = nullptr;
        token_ = 0;
    }

private:
    friend class WorldEventHub;
    using Remover = void (*)(void* channel, uint64_t token);
    Subscription(Remover remove, void* channel, uint64_t token)
        : remove_(remove), channel_(channel), token_(token) {}

    Remover remove_ = nullptr;
    void* channel_ = nullptr;
    uint64_t token_ = 0;
};

// One channel per kind. The hub outlives its subscriptions.
class WorldEventHub {
public:
    template <class Event>
    [[nodiscard]] Subscription Subscribe(std::function<void(const Event&)> listener) {
        EventChannel<Event>& channel = Channel<Event>();
        const uint64_t token = channel.Add(std::move(listener));
        return Subscription(
            [](void* at, uint64_t held) { static_cast<EventChannel<Event>*>(at)->Remove(held); }, &channel,
            token);
    }

    template <class Event>
    void Raise(const Event& event) {
        Channel<Event>().Raise(event);
    }

    // Whether anyone listens for the kind now.
    template <class Event>
    bool Heard() const {
        return std::get<EventChannel<Event>>(channels_).Heard();
    }

private:
    template <class Event>
    EventChannel<Event>& Channel() {
        return std::get<EventChannel<Event>>(channels_);
    }

    std::tuple<EventChannel<PlayerNotice>, EventChannel<ObjectChanged>, EventChannel<ObjectRemoved>,
               EventChannel<PartyCleared>, EventChannel<PartyMemberShown>, EventChannel<DungeonTeamListed>,
               EventChannel<ValuesChanged>, EventChannel<CastChanged>, EventChannel<QueueIconChanged>,
               EventChannel<PassivesCleared>, EventChannel<PassiveListed>, EventChannel<ActivesCleared>,
               EventChannel<ActiveListed>, EventChannel<SkillLearnt>, EventChannel<CoolDownStarted>,
               EventChannel<SkillPointsChanged>, EventChannel<PassiveLevelChanged>,
               EventChannel<GodSkillPerformed>, EventChannel<AutoFightSwitched>, EventChannel<BagsChanged>,
               EventChannel<BagsTold>, EventChannel<BagAdded>, EventChannel<ItemHandled>,
               EventChannel<ItemSold>, EventChannel<AspectChanged>, EventChannel<StorageChanged>,
               EventChannel<StorageResized>, EventChannel<BoughtFromNpc>, EventChannel<PutInForge>,
               EventChannel<TradeChanged>, EventChannel<MainPlayerDied>, EventChannel<StatusChanged>,
               EventChannel<ExperienceChanged>, EventChannel<MoneyChanged>, EventChannel<OtherValuesChanged>,
               EventChannel<StatesListed>, EventChannel<QuestsChanged>, EventChannel<PlayerWalked>,
               EventChannel<TargetCleared>, EventChannel<SceneLeft>, EventChannel<ConnectionLost>,
               EventChannel<GuildChanged>, EventChannel<QuestDetailsArrived>, EventChannel<QuestAccepted>,
               EventChannel<QuestProgressed>, EventChannel<QuestEnded>, EventChannel<QuestsListed>,
               EventChannel<NpcQuestsChanged>, EventChannel<LearnSucceeded>, EventChannel<DropTaken>,
               EventChannel<GuildStandingChanged>, EventChannel<GuildFounded>, EventChannel<GuildDissolved>,
               EventChannel<TitlesListed>, EventChannel<StallOpened>, EventChannel<StallClosed>,
               EventChannel<OwnStallItemSet>, EventChannel<OwnStallItemRemoved>,
               EventChannel<StallItemViewed>, EventChannel<StallItemSold>, EventChannel<DungeonQueueChanged>,
               EventChannel<DungeonInviteeAdded>, EventChannel<DungeonTeamLed>,
               EventChannel<DungeonTeamEnded>, EventChannel<RelationsChanged>>
        channels_;
};

// The game's hub, which every window listens on.
WorldEventHub& WorldEvents();
