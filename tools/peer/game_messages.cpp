#include "peer/game_messages.h"

#include <algorithm>

#include "peer/byte_writer.h"
#include "peer/message_ids.h"

namespace peer {

namespace {

bool Exactly(const ByteReader& request, size_t size) {
    return request.Size() == size && request.SizeField() == size;
}

void PutRole(ByteWriter& m, size_t at, size_t equipmentAt, const RoleRecord& role) {
    m.Text(at, 32, role.name)
        .U8(at + 32, role.camp)
        .U8(at + 33, role.profession)
        .U8(at + 34, role.level)
        .U8(at + 35, role.sex)
        .U8(at + 36, role.hair)
        .U8(at + 37, role.face);
    for (size_t i = 0; i < role.equipment.size(); ++i) m.I32(equipmentAt + 4 * i, role.equipment[i]);
}

}  // namespace

std::optional<GameServerLoginRequest> ReadGameServerLogin(const ByteReader& request) {
    if (!Exactly(request, 62)) return std::nullopt;
    return GameServerLoginRequest{request.Text(4, 32), request.Text(36, 25)};
}

std::optional<CreateRoleRequest> ReadCreateRole(const ByteReader& request) {
    if (!Exactly(request, 42)) return std::nullopt;
    CreateRoleRequest r;
    r.name = request.Text(4, 32);
    r.sex = request.U8(36);
    r.camp = request.U8(37);
    r.profession = request.U8(38);
    r.campAgain = request.U8(39);
    r.hair = request.U8(40);
    r.face = request.U8(41);
    return r;
}

std::optional<DeleteRoleRequest> ReadDeleteRole(const ByteReader& request) {
    if (!Exactly(request, 68)) return std::nullopt;
    return DeleteRoleRequest{request.Text(4, 32), request.Text(36, 32)};
}

std::optional<EnterGameRequest> ReadEnterGame(const ByteReader& request) {
    if (!Exactly(request, 62)) return std::nullopt;
    return EnterGameRequest{request.Text(4, 32), request.Text(36, 25)};
}

std::optional<EnterSceneRequest> ReadEnterScene(const ByteReader& request) {
    if (!Exactly(request, 32)) return std::nullopt;
    return EnterSceneRequest{request.U16(4), request.Text(6, 25)};
}

std::optional<TalkRequest> ReadTalk(const ByteReader& request) {
    if (request.Size() < 16 || request.SizeField() != request.Size()) return std::nullopt;
    uint32_t textBytes = request.U32(8);
    if (textBytes < 2 || textBytes % 2 != 0 || textBytes > 512) return std::nullopt;
    if (request.Size() != 16 + ((textBytes + 3) & ~3u)) return std::nullopt;
    TalkRequest talk;
    talk.speaker = request.U32(4);
    talk.channel = request.U8(12);
    talk.speakerNameLength = request.U8(13);
    talk.addresseeNameLength = request.U8(14);
    size_t units = textBytes / 2;
    for (size_t i = 0; i < units; ++i) talk.text.push_back(static_cast<char16_t>(request.U16(16 + 2 * i)));
    if (talk.text.back() != 0) return std::nullopt;
    talk.text.pop_back();
    if (talk.text.find(u'\0') != std::u16string::npos) return std::nullopt;
    return talk;
}

std::vector<uint8_t> RoleInfo(const std::vector<RoleRecord>& roles) {
    ByteWriter m(kRoleInfo, 404);
    size_t count = std::min<size_t>(roles.size(), 4);
    m.U8(4, static_cast<uint8_t>(count));
    // The first role's equipment follows one spare byte, the others' two.
    for (size_t i = 0; i < count; ++i) {
        size_t at = i == 0 ? 5 : 104 + 100 * (i - 1);
        PutRole(m, at, i == 0 ? 44 : at + 40, roles[i]);
    }
    return m.Take();
}

std::vector<uint8_t> ManageReturn(int32_t result) {
    return ByteWriter(kManageReturn, 12).I32(8, result).Take();
}

std::vector<uint8_t> SelfInfo(const PlayerState& p) {
    return ByteWriter(kSelfInfo, 104)
        .U32(4, p.roleId)
        .Text(8, 32, p.role.name)
        .U8(40, p.role.sex)
        .U8(41, p.role.camp)
        .U8(42, p.role.face)
        .U8(43, p.role.profession)
        .U8(44, p.role.hair)
        .U16(46, p.mapIndex)
        .U16(48, 0)  // no equipment entries follow
        .U32(52, p.serverId)
        .F32(56, p.x)
        .F32(60, p.y)
        .F32(64, p.z)
        .U32(68, p.maxHp)
        .U32(72, p.maxMp)
        .U32(76, p.maxHp)
        .U32(80, p.maxMp)
        .U32(84, 0)
        .U32(88, 100)
        .U32(92, 0)
        .U32(96, 0)
        .U32(100, p.firstEntry ? 0 : 1)
        .Take();
}

std::vector<uint8_t> SelfProperty(const PlayerState& p) {
    return ByteWriter(kSelfProperty, 116)
        .Text(4, 32, p.role.name)
        .U8(36, p.role.sex)
        .U16(38, p.mapIndex)
        .F32(40, p.x)
        .F32(44, p.y)
        .F32(48, p.z)
        .F32(52, 5.0f)
        .U8(58, p.role.camp)
        .U8(80, p.role.profession)
        .U8(88, p.role.level)
        .U32(92, p.maxHp)
        .U32(96, p.maxMp)
        .U8(104, p.role.hair)
        .U32(108, p.money)
        .Take();
}

std::vector<uint8_t> Kitbag(uint32_t bagCount) {
    // Contents of bag 0 from slot 0 with an empty mask: the bags exist and hold nothing.
    return ByteWriter(kKitbag, 24).U32(8, bagCount).U32(12, 0).U8(16, 0).U8(17, 0).U32(20, 0).Take();
}

std::vector<uint8_t> ObjectInfo(const SceneObject& o) {
    return ByteWriter(kObjectInfo, 628)
        .U32(8, o.id)
        .U32(12, o.kind)
        .U16(16, o.mapIndex)
        .F32(20, o.x)
        .F32(24, o.y)
        .F32(28, o.z)
        .F32(32, o.facing)
        .Text(102, 64, o.name)
        .U32(240, o.maxHp)
        .U32(244, o.hp)
        .U8(249, o.faction)
        .U8(256, o.level)
        .U16(344, 0)
        .Take();
}

}  // namespace peer
