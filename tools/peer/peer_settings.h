#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "peer/dial_scenario.h"
#include "peer/fight_scenario.h"
#include "peer/game_messages.h"
#include "peer/item_scenario.h"
#include "peer/login_messages.h"
#include "peer/mall_scenario.h"
#include "peer/monster_departure.h"
#include "peer/object_messages.h"

namespace peer {

// How late a ping's answer leaves with the late-pings option.
inline constexpr uint32_t kLatePingMs = 10000;
// How late a role deletion's answer leaves with the late-deletions option.
inline constexpr uint32_t kLateDeletionMs = 10000;
// How long after its death another of a full world's monster's kind stands where it fell.
inline constexpr uint32_t kWorldMonsterReturnMs = 25000;
// How long a full world's corpse lies before it fades.
inline constexpr uint32_t kWorldCorpseFadeMs = 60000;
// The HP of the full world's boar and wolf king.
inline constexpr uint32_t kWorldBoarHp = 120;
inline constexpr uint32_t kWorldWolfKingHp = 300;
// What a drunk potion heals in the full world.
inline constexpr int32_t kWorldPotionHeal = 50;

// How the login server answers a server choice.
enum class HandOver {
    kReady,     // the game server's address, port and a fresh ticket
    kBusy,      // the busy flag, no ticket
    kUnlisted,  // an id that the server list does not hold, no ticket
    kDeadPort,  // a port that refuses connections, with a ticket
};

// How the game server answers a role's entry into the world (MSG_ENTER_GAME).
enum class EnterGameAnswer {
    kAnswer,  // the player's data: the role enters
    kSilent,  // nothing at all: the server stops answering
    kHangUp,  // the connection ends without an answer
};

// What the peer plays: its ports, the one account it accepts, the game server it lists and the
// world it puts a role into.
struct PeerSettings {
    uint16_t loginPort = 0;  // 0: any free port
    uint16_t gamePort = 0;
    // Never built in: given on the command line, in a settings file or by the test.
    std::string account;
    std::string password;
    // The address announced in the hand-over; the peer itself listens on loopback only.
    std::string announceAddress = "127.0.0.1";
    std::vector<ServerEntry> servers{ServerEntry{}};  // listed in this order, repeats included
    uint16_t mapIndex = 1;
    float x = 0, y = 0, z = 0;
    std::string monsterName = "Monster01";
    std::string npcName = "NPC01";
    std::vector<RoleRecord> roles;  // the account's roles at start

    // The scenario: how the servers answer besides the plain road.
    std::optional<uint8_t> loginResult;     // answered to every well-formed login instead of 0 or 1
    bool loginSilent = false;               // no answer to a login at all
    std::optional<uint32_t> version;        // a login with another version is answered 255
    std::optional<uint32_t> queuePosition;  // sent by the game server before the role list
    std::string note;                       // sent by the login server after its answer
    HandOver handOver = HandOver::kReady;
    bool sendRoleList = true;
    std::optional<int32_t> manageResult;  // answered to every role creation and deletion
    bool lateDeletions = false;           // deletions are answered kLateDeletionMs late
    EnterGameAnswer enterGame = EnterGameAnswer::kAnswer;
    // Athens' town: a role of camp 1 enters it instead of `mapIndex`, and a guard beside the entry
    // point of either town sends the player to the other town and back. Unset: every role enters
    // `mapIndex` and no guard stands.
    std::optional<uint16_t> athensMap;
    // The map each scene entry of a connection moves the player to, the first entry's first.
    std::vector<uint16_t> sceneChanges;
    int hangUpAfter = 0;  // scene entries of a connection before the game server hangs up; 0 never
    std::string recordFile;
    // The map file whose walk grid the player's reported steps are checked on; none: unchecked.
    std::string walkMapFile;
    // The same for Athens' town (`athensMap`).
    std::string athensWalkMapFile;
    std::optional<ObjectsScenario> objects;            // announced and taken away after the scene entry
    MonsterLeave monsterLeave = MonsterLeave::kNever;  // when the patrolling monster leaves
    std::optional<FightScript> fight;                  // the monster can be fought
    bool npcQuests = false;                            // the NPC talks, trades and gives a quest
    bool mapMarkers = false;                           // the objects scenario marks every kind
    bool latePings = false;                            // pings are answered kLatePingMs late
    ItemPlay items = ItemPlay::kOff;                   // the bags' and the forge's requests answered
    bool skills = false;      // the fight's opening tells the skill lists; learning answered; foes placed
    bool statusPlay = false;  // titles, the target's data and its menu answered
    bool tradePlay = false;   // the Trader trades with the player; corpses are looted
    bool chat = false;        // chat lines checked and answered, the social requests around the Trader
    bool guild = false;       // the player chairs a guild; the guild window's requests answered
    MallPlay mall = MallPlay::kOff;  // the item mall's and the guild mall's goods and purchases
    DialPlay dial = DialPlay::kOff;  // the prize dial's steps answered
    // The full world's own ways (--world full), each off otherwise:
    bool autoFightFoes = true;       // with skills: the three foes of automatic fighting are placed
    bool objectsFought = false;      // with the fight and the objects: their two monsters are fought too
    bool potionsHeal = false;        // with items and the fight: a drunk potion heals, its HP told
    bool prizeBox = false;           // with items: the bags hold prize boxes, their keys and charms
    bool npcQuestsHeldOnly = false;  // with npc-quests: only a quest taken in the dialogue counts
    bool traderStallKept = false;    // with the objects: the Trader's stall stays open until sold out
};

// Reads a settings file: [ACCOUNT] NAME, PASSWORD; [SERVER] ID, KEY, NAME (the first listed
// server); [WORLD] MAP, X, Y, Z, MONSTER, NPC; [SCENARIO] the scenario options below in upper
// case with '_' for '-' (LOGIN_RESULT, HAND_OVER, ...). Keys that are missing keep their values.
bool LoadPeerSettings(const std::string& file, PeerSettings* settings, std::string* error);

// --login-port N --game-port M [--settings FILE] [--account NAME --password WORD]
// [--walk-map FILE] [--athens-walk-map FILE] and the
// scenario options:
//   --login-result 0|2..255|silent   --version N      --queue POSITION   --note TEXT
//   --servers "ID:KEY:STATUS:NAME,..."                --hand-over ready|busy|unlisted|dead-port
//   --roles COUNT|none               --manage-result N                    --record FILE
//   --enter-game answer|silent|hang-up
//   --objects MONSTER,MONSTER,NPC    --map INDEX                          --scene-changes "MAP,..."
//   --hang-up-after ENTRIES          --monster-leaves never|talk         --fight MONSTER_HP|off
//   --athens-map INDEX
//   --npc-quests on|off              --map-markers on|off               --late-pings on|off
//   --items off|forge-works|forge-fails|uses-refused   --skills on|off (with --fight)
//   --status on|off
//   --trade on|off
//   --chat on|off
//   --guild on|off
//   --mall on|off|hostile
//   --dial on|off|hostile
//   --world full                     (the options of the local world, see ApplyWorldPreset)
// The options apply in order, so a later one overrides the settings file.
// Applies one scenario option, named as on the command line without its dashes.
bool ApplyScenarioOption(const std::string& name, const std::string& value, PeerSettings* settings,
                         std::string* error);

// `--world full` ([SCENARIO] WORLD=full): one small world with everything to do, of the sample
// data's kinds: the wolf to fight (it comes back 25 s after its death; kills raise the level),
// the smith with his quest, the Trader with his stall open until the player buys him out, a boar,
// a wolf king and the guards' captain, filled bags with a prize box, and the item, skill, status,
// trade, chat, guild, mall and dial play; a role of Athens enters Athens' town (map 0), and the
// guard of either town sends the player to the other. Options after it bend it further.
bool ApplyWorldPreset(const std::string& value, PeerSettings* settings, std::string* error);

// The sample roles of `--roles`: distinct names, both sexes and camps, the first wearing armour
// 2190 and head gear 2500.
std::vector<RoleRecord> SampleRoles(size_t count);

bool ParsePeerArguments(const std::vector<std::string>& args, PeerSettings* settings, std::string* error);

}  // namespace peer
