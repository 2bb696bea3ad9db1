/*
 * Applies the server's news about skill lists, skill levels and skill points to the player a
 * message names. The handlers that change a player share one path: trace, leave unless the main
 * module runs, find the player by the id at byte 4, then change it. The two point handlers store
 * the new values before they raise their event, so listeners that look at the player find them in
 * place. OnLearn stands apart, as it builds a text and traces it.
 */
#include "handlers/skill_list_cases.h"

#include <string_view>

#include "data/text_table.h"
#include "platform/net/net_packet.h"
#include "platform/win/code_page.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/player.h"
#include "world/player_skills.h"
#include "world/world_events.h"

namespace {

// Counts the terminator, so a text has at most 31 bytes.
constexpr size_t kLearnTextBytes = 32;

bool InMainModule() { return g_nCurModuleID == MODULE_MAIN; }

// Null when no player with that id is registered; each caller tests for it.
CPlayer* NamedPlayer(const MessageReader& m) {
    return GetMainModuleState().registry.FindPlayerById(m.I32(4));
}

std::string KeyText(const char* key) { return TextTable::Instance()->GetMessageAnsi(key); }

}  // namespace

void OnActiveSkillInfo(const NetPacket& packet) {
    LogPrint("MSG_ACTIVESKILL_INFO");
    if (!InMainModule()) return;
    if (CPlayer* player = NamedPlayer(MessageReader(packet)))
        ApplyActiveSkillInfo(player, packet.GetData(), packet.GetSize());
}

void OnPassiveSkillInfo(const NetPacket& packet) {
    LogPrint("MSG_PASSIVESKILL_INFO");
    if (!InMainModule()) return;
    if (CPlayer* player = NamedPlayer(MessageReader(packet)))
        ApplyPassiveSkillInfo(packet.GetData(), packet.GetSize(), player);
}

// Kinds 0 and 1 pick the first two keys and every other kind the third, so kind 7 reads
// "ActionText" or "ActionLearned". A learned text gets the level appended at its end; a plain one
// gets it inside the pattern.
std::string LearnText(uint8_t level, uint8_t kind, bool learned) {
    static constexpr const char* kLearnedKeys[] = {"EffectLearned", "MagicLearned", "ActionLearned"};
    static constexpr const char* kPlainKeys[] = {"EffectText", "MagicText", "ActionText"};
    const size_t which = kind < 2 ? kind : 2;
    const std::string number = std::to_string(level);
    std::string text;
    if (learned) {
        text = KeyText(kLearnedKeys[which]) + number;
    } else {
        // The table's text is the pattern; only its level is filled in, the rest stays as written.
        text = KeyText(kPlainKeys[which]);
        // Only the first "%d" is replaced: "Lv %d!" with level 12 becomes "Lv 12!". A pattern
        // without one stays whole and shows no level.
        const size_t at = text.find("%d");
        if (at != std::string::npos) text.replace(at, 2, number);
    }
    // The cut is left to AnsiPrefixLength because a bare cut at 31 bytes could split a double-byte
    // character.
    text.resize(platform::AnsiPrefixLength(text, kLearnTextBytes - 1));
    return text;
}

// Looks no player up and changes no state, so it needs no module check.
void OnLearn(const NetPacket& packet) {
    const MessageReader m(packet);
    LogPrint("MSG_LEARN ID=%d", m.U8(8));
    const std::string text = LearnText(m.U8(8), m.U8(9), m.U8(12) != 0);
    LogPrint("MSG_LEARN player %d: %s", m.I32(4), text.c_str());
}

void OnSkillUpgrade(const NetPacket& packet) {
    LogPrint("MSG_SKILL_UPGRADE");
    if (!InMainModule()) return;
    const MessageReader m(packet);
    CPlayer* player = NamedPlayer(m);
    if (player == nullptr) return;
    // The points at byte 20 are the new total, not a difference: with cost 3 and points 7 the
    // player ends with 7, and the cost goes only into the event.
    player->skillPoints = m.I32(20);
    WorldEvents().Raise(
        PassiveLevelChanged{.nodeId = m.I32(8), .level = m.I32(12), .cost = m.I32(16), .points = m.I32(20)});
}

void OnSkillPointUpgrade(const NetPacket& packet) {
    LogPrint("MSG_SKILLPOINT_UPGRADE");
    if (!InMainModule()) return;
    const MessageReader m(packet);
    CPlayer* player = NamedPlayer(m);
    if (player == nullptr) return;
    // The experience towards the next point starts again at 0, while the points are replaced by
    // the server's total.
    player->skillExperience = 0;
    player->skillPoints = m.I32(8);
    WorldEvents().Raise(SkillPointsChanged{.points = player->skillPoints});
}
