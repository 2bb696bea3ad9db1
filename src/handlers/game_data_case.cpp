#include "handlers/game_data_case.h"

#include <cstddef>

#include "handlers/self_property_case.h"
#include "platform/net/net_packet.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/main_module_state.h"
#include "state/module_request.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

// The second block runs from the object's max HP on; the client keeps max HP and max MP of it.
constexpr size_t kMaxHpOffset = 124;
constexpr size_t kMaxMpOffset = 128;
constexpr size_t kExtraValuesOffset = 200;
constexpr size_t kSkillPointsOffset = 208;
// Within the second block, after max HP and max MP: a player's fighting values, then its
// contribution, belief, popularity, credit, union value and knight rank.
constexpr size_t kSheetValuesOffset = 132;

void TakeSheetValues(const MessageReader& m, PlayerSheetValues& values) {
    size_t at = kSheetValuesOffset;
    const auto i32 = [&] {
        at += 4;
        return m.I32(at - 4);
    };
    const auto f32 = [&] {
        at += 4;
        return m.F32(at - 4);
    };
    values.attack = i32();
    values.defence = i32();
    values.magicAttack = i32();
    values.magicDefence = i32();
    values.healing = f32();
    values.hit = i32();
    values.dodge = i32();
    values.critBonus = i32();
    values.critDefence = i32();
    values.physicalBonus = f32();
    values.magicBonus = f32();
    values.absorption = i32();
    values.contribution = i32();
    values.belief = m.U16(at);
    values.popularity = m.U16(at + 2);
    values.credit = m.U16(at + 4);
    values.unionValue = m.U16(at + 6);
    values.knightRank = m.U8(at + 8);
}

// The property block's y, and every other value but x, z and the name; a speed the world cannot
// hold is not taken.
void TakeBlocks(const NetPacket& packet, const SelfPropertyBlock& block, CGameObject& object) {
    const MessageReader m(packet);
    float y;
    if (m.Placement(kGameDataPropertyOffset + offsetof(SelfPropertyBlock, y), y))
        object.position.y = y;
    else
        LogPrint("MSG_SYN_GAMEDATA for ID=%d with a height that is not a number or off the world; not taken",
                 object.GetID());
    if (!TakePropertySpeed(packet, kGameDataPropertyOffset, object))
        LogPrint(
            "MSG_SYN_GAMEDATA for ID=%d with a speed that is not a number, below 0 or off the world; not "
            "taken",
            object.GetID());
    TakePropertyValues(block, object);
    object.maxHp = m.I32(kMaxHpOffset);
    object.maxMp = m.I32(kMaxMpOffset);
    if (object.kind == OBJECT_PLAYER) TakeSheetValues(m, static_cast<CPlayer&>(object).sheetValues);
}

void TellMainPlayerValues() {
    WorldEvents().Raise(StatusChanged{});
    WorldEvents().Raise(ValuesChanged{});
    WorldEvents().Raise(ExperienceChanged{});
    if (MainPlayer != nullptr) WorldEvents().Raise(SkillPointsChanged{.points = MainPlayer->skillPoints});
    WorldEvents().Raise(BagsChanged{});
    WorldEvents().Raise(MoneyChanged{});
}

}  // namespace

void OnSynGameData(const NetPacket& packet) {
    LogPrint("MSG_SYN_GAMEDATA");
    CPlayer* mainPlayer = MainPlayer;
    if (g_nCurModuleID != MODULE_MAIN || mainPlayer == nullptr) return;
    const MessageReader m(packet);
    SelfPropertyBlock block;
    if (!ReadSelfProperty(packet, kGameDataPropertyOffset, block)) return;
    const int32_t id = m.I32(4);
    const int32_t extra[2] = {m.I32(kExtraValuesOffset), m.I32(kExtraValuesOffset + 4)};
    if (id == mainPlayer->GetID()) {
        mainPlayer->SetName(block.name);
        TakeBlocks(packet, block, *mainPlayer);
        sbase::LogMsg("Money:%d,Stone:%d", mainPlayer->money, mainPlayer->bijou);
        mainPlayer->gameDataValues[0] = extra[0];
        mainPlayer->gameDataValues[1] = extra[1];
        mainPlayer->skillPoints = m.I32(kSkillPointsOffset);
        TellMainPlayerValues();
        return;
    }
    CGameObject* object = GetMainModuleState().FindObjectByServerId(id);
    if (object == nullptr) return;
    // A monster's name is the definition it was made from, never the server's text.
    if (object->kind != OBJECT_MONSTER) object->SetName(block.name);
    TakeBlocks(packet, block, *object);
    mainPlayer->otherGameDataValues[0] = extra[0];
    mainPlayer->otherGameDataValues[1] = extra[1];
    WorldEvents().Raise(OtherValuesChanged{});
}
