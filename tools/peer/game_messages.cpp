/*
 * Turns client requests into typed values and builds the server's replies as byte messages with
 * fixed offsets. The readers check a request's length and then its content, and give nullopt on
 * the first failure, so a caller gets either a complete value or nothing. Those that take a
 * `fault` also put the reason there. The builders are pure functions of their arguments: some fill
 * a wire record and convert it, the others write fields at absolute offsets through ByteWriter. No
 * state is kept between calls.
 */
#include "peer/game_messages.h"

#include <algorithm>

#include "peer/byte_writer.h"
#include "peer/message_ids.h"
#include "peer/record_io.h"
#include "peer/wire_records.h"

namespace peer {

namespace {

// The size is checked twice: the bytes received and the size the message states about itself must
// both match, so neither a cut message nor a wrong size field passes.
bool Exactly(const ByteReader& request, size_t size) {
    return request.Size() == size && request.SizeField() == size;
}

// The name of a role as the creation page sends it: trailing spaces removed, 4 to 16 bytes.
bool CheckRoleName(const std::string& name, std::string* fault) {
    // The empty test must come first, since back() on an empty string is undefined; an empty name
    // then falls to the length check below.
    if (!name.empty() && name.back() == ' ') {
        *fault = "role name '" + name + "' keeps trailing spaces";
        return false;
    }
    if (name.size() < 4 || name.size() > 16) {
        *fault = "role name of " + std::to_string(name.size()) + " bytes, outside 4 to 16";
        return false;
    }
    return true;
}

// A template because the first role and the further ones sit in separate members of the role
// record; it needs only `name`, `looks` and `equipment`. The wire's equipment array must have room
// for each entry of the role's.
template <class Wire>
void PutRole(Wire& wire, const RoleRecord& role) {
    PutField(wire.name, sizeof wire.name, role.name);
    wire.looks = RoleLooks{role.camp, role.profession, role.level, role.sex, role.hair, role.face};
    for (size_t i = 0; i < role.equipment.size(); ++i) wire.equipment[i] = role.equipment[i];
}

}  // namespace

// The checks run from the layout to the fields to the padding, and `fault` is written without a
// null test, so callers must pass a valid pointer.
std::optional<GameServerLoginRequest> ReadGameServerLogin(const ByteReader& request, std::string* fault) {
    auto record = CopyExact<GameServerLoginRecord>(request, fault);
    if (!record) return std::nullopt;
    GameServerLoginRequest login;
    if (!ReadField(record->account, sizeof record->account, "account", &login.account, fault) ||
        !ReadField(record->ticket, sizeof record->ticket, "ticket", &login.ticket, fault))
        return std::nullopt;
    if (record->padding != 0) {
        *fault = "byte 61 is not zero";
        return std::nullopt;
    }
    return login;
}

std::optional<CreateRoleRequest> ReadCreateRole(const ByteReader& request, std::string* fault) {
    auto record = CopyExact<CreateRoleRecord>(request, fault);
    if (!record) return std::nullopt;
    CreateRoleRequest r;
    // The short circuit matters: the name's own rules are tested only once the field has been
    // read, so the fault of a failed read is not overwritten.
    if (!ReadField(record->name, sizeof record->name, "role name", &r.name, fault) ||
        !CheckRoleName(r.name, fault))
        return std::nullopt;
    // The request carries the camp twice; the copies must agree before either is used.
    if (record->campAgain != record->camp) {
        *fault = "byte 39 (" + std::to_string(record->campAgain) + ") differs from the camp (" +
                 std::to_string(record->camp) + ")";
        return std::nullopt;
    }
    // Each value counts from 0, so these are inclusive upper bounds: hair 74 passes, 75 is
    // refused. One value out of range refuses the whole request.
    if (record->sex > 1 || record->camp > 1 || record->profession > 3 || record->hair > 74 ||
        record->face > 4) {
        *fault = "sex, camp, profession, hair or face out of range";
        return std::nullopt;
    }
    r.sex = record->sex;
    r.camp = record->camp;
    r.profession = record->profession;
    r.hair = record->hair;
    r.face = record->face;
    return r;
}

std::optional<DeleteRoleRequest> ReadDeleteRole(const ByteReader& request, std::string* fault) {
    auto record = CopyExact<DeleteRoleRecord>(request, fault);
    if (!record) return std::nullopt;
    DeleteRoleRequest r;
    if (!ReadField(record->account, sizeof record->account, "account", &r.account, fault) ||
        !ReadField(record->role, sizeof record->role, "role name", &r.role, fault))
        return std::nullopt;
    // An empty name is refused here, but the 4 to 16 byte rule of role creation is not applied.
    if (r.role.empty()) {
        *fault = "no role named";
        return std::nullopt;
    }
    return r;
}

std::optional<EnterGameRequest> ReadEnterGame(const ByteReader& request, std::string* fault) {
    auto record = CopyExact<EnterGameRecord>(request, fault);
    if (!record) return std::nullopt;
    EnterGameRequest r;
    if (!ReadField(record->role, sizeof record->role, "role name", &r.role, fault) ||
        !ReadField(record->ticket, sizeof record->ticket, "ticket", &r.ticket, fault))
        return std::nullopt;
    if (r.role.empty()) {
        *fault = "no role named";
        return std::nullopt;
    }
    if (record->padding != 0) {
        *fault = "byte 61 is not zero";
        return std::nullopt;
    }
    return r;
}

// Has no `fault` parameter: the caller learns only that the layout was wrong. The text field
// covers bytes 6 to 30 of the 32.
std::optional<EnterSceneRequest> ReadEnterScene(const ByteReader& request) {
    if (!Exactly(request, 32)) return std::nullopt;
    return EnterSceneRequest{request.U16(4), request.Text(6, 25)};
}

std::optional<TalkRequest> ReadTalk(const ByteReader& request) {
    // The fixed part is 16 bytes, so this must pass before any field at offsets 4 to 14 is read.
    if (request.Size() < 16 || request.SizeField() != request.Size()) return std::nullopt;
    uint32_t textBytes = request.U32(8);
    // The length counts bytes of 16-bit units including the closing zero, hence even and at least
    // 2. The upper bound leaves 255 units of text and keeps the rounding below from overflowing.
    if (textBytes < 2 || textBytes % 2 != 0 || textBytes > 512) return std::nullopt;
    // The text is padded to a multiple of 4: with 6 text bytes the padded part is 8 and the
    // message must be exactly 24 bytes long.
    if (request.Size() != 16 + ((textBytes + 3) & ~3u)) return std::nullopt;
    TalkRequest talk;
    talk.speaker = request.U32(4);
    talk.channel = request.U8(12);
    talk.speakerNameLength = request.U8(13);
    talk.addresseeNameLength = request.U8(14);
    size_t units = textBytes / 2;
    for (size_t i = 0; i < units; ++i) talk.text.push_back(static_cast<char16_t>(request.U16(16 + 2 * i)));
    // The last unit must be the terminator, which is then dropped; a zero left anywhere before it
    // refuses the message. A length of 2 gives an empty text.
    if (talk.text.back() != 0) return std::nullopt;
    talk.text.pop_back();
    if (talk.text.find(u'\0') != std::u16string::npos) return std::nullopt;
    return talk;
}

std::vector<uint8_t> RoleInfo(const std::vector<RoleRecord>& roles) {
    auto record = NewRecord<RoleInfoRecord>(kRoleInfo);
    // The count tells every role of the account; the message holds the first four.
    record.count = static_cast<uint8_t>(std::min<size_t>(roles.size(), 255));
    if (!roles.empty()) PutRole(record.first, roles[0]);
    // Role 1 goes to others[0] and role 3 to others[2]; roles past the fourth are counted but not
    // written.
    for (size_t i = 1; i < std::min<size_t>(roles.size(), 4); ++i) PutRole(record.others[i - 1], roles[i]);
    return ToBytes(record);
}

std::vector<uint8_t> ManageReturn(int32_t result) {
    auto record = NewRecord<ManageReturnRecord>(kManageReturn);
    record.result = result;
    return ToBytes(record);
}

std::vector<uint8_t> SelfInfo(const PlayerState& p) {
    uint16_t mask = 0;
    size_t entries = 0;
    // A first pass, because the message size depends on how many slots are filled. With slots 0
    // and 3 worn the mask is 9, there are 2 entries and the size is 168. The mask has 16 bits, so
    // only slots 0 to 15 can be told.
    for (size_t i = 0; i < p.worn.size(); ++i) {
        if (!p.worn[i]) continue;
        mask = static_cast<uint16_t>(mask | (1u << i));
        ++entries;
    }
    ByteWriter message(kSelfInfo, 104 + 32 * entries);
    message.U32(4, p.roleId)
        .Text(8, 32, p.role.name)
        .U8(40, p.role.sex)
        .U8(41, p.role.camp)
        .U8(42, p.role.face)
        .U8(43, p.role.profession)
        .U8(44, p.role.hair)
        .U16(46, p.mapIndex)
        .U16(48, mask)
        .U32(52, p.serverId)
        .F32(56, p.x)
        .F32(60, p.y)
        .F32(64, p.z)
        .U32(68, p.maxHp)
        .U32(72, p.maxMp)
        .U32(76, p.maxHp)
        .U32(80, p.maxMp)
        .U32(84, p.experience)
        .U32(88, p.nextExperience)
        .U32(92, 0)
        .U32(96, 0)
        .U32(100, p.firstEntry ? 0 : 1);
    size_t at = 104;
    // Must skip the same empty slots as the first pass. Entries are packed in rising slot order
    // without gaps, so slots 0 and 3 land at 104 and 136, and only the mask tells which slot an
    // entry belongs to.
    for (const auto& item : p.worn) {
        if (!item) continue;
        // The leading part of an item record: id, level, five empty append slots, append level.
        message.I32(at, item->itemId).U8(at + 4, static_cast<uint8_t>(item->level));
        for (size_t slot = 0; slot < 5; ++slot) message.I32(at + 8 + 4 * slot, -1);
        message.U8(at + 28, static_cast<uint8_t>(item->appendLevel));
        at += 32;
    }
    return message.Take();
}

std::vector<uint8_t> SelfProperty(const PlayerState& p) {
    return ByteWriter(kSelfProperty, 116)
        .Text(4, 32, p.role.name)
        .U8(36, p.role.sex)
        .U16(38, p.mapIndex)
        .F32(40, p.x)
        .F32(44, p.y)
        .F32(48, p.z)
        .F32(52, p.speed)
        .U8(58, p.role.camp)
        .U8(66, p.duty)
        .U8(80, p.role.profession)
        .U32(84, p.experience)
        .U8(88, p.role.level)
        .U32(92, p.maxHp)
        .U32(96, p.maxMp)
        .U8(104, p.role.hair)
        .U32(108, p.money)
        .Take();
}

// The array type fixes the block at 220 bytes, which with the 4 bytes before it fills the message
// exactly; the block is copied unchanged.
std::vector<uint8_t> Paramater(const std::array<uint8_t, 220>& block) {
    ByteWriter message(kParamater, 224);
    for (size_t i = 0; i < block.size(); ++i) message.U8(4 + i, block[i]);
    return message.Take();
}

// The next threshold goes before the experience here, the reverse of the order in SelfInfo.
std::vector<uint8_t> Upgrade(const LevelUp& u) {
    return ByteWriter(kUpgrade, 36)
        .U32(4, u.playerId)
        .U8(8, u.level)
        .I32(12, u.nextExperience)
        .I32(16, u.experience)
        .I32(24, u.hp)
        .I32(32, u.mp)
        .Take();
}

std::vector<uint8_t> Resune(uint32_t objectId, int32_t hp, int32_t mp) {
    return ByteWriter(kResune, 16).U32(4, objectId).I32(8, hp).I32(12, mp).Take();
}

std::vector<uint8_t> UpdateMp(uint32_t playerId, int32_t mp) {
    return ByteWriter(kUpdateMp, 12).U32(4, playerId).I32(8, mp).Take();
}

std::vector<uint8_t> CdInfo(const GuildTitle& t) {
    return ByteWriter(kCdInfo, 80)
        .U32(4, t.playerId)
        .Text(8, 64, t.guildName)
        .U8(72, t.guildTitleFlag)
        .U8(73, t.titleShown)
        .U8(74, t.duty)
        .U32(76, t.titleId)
        .Take();
}

std::vector<uint8_t> SceneChange(uint32_t playerId, uint16_t mapIndex, float x, float y, float z) {
    return ByteWriter(kSceneChange, 24)
        .U32(4, playerId)
        .F32(8, x)
        .F32(12, y)
        .F32(16, z)
        .U16(22, mapIndex)
        .Take();
}

std::vector<uint8_t> Kitbag(uint32_t bagCount, int8_t bag, int8_t firstSlot,
                            const std::vector<BagItem>& items) {
    // With no items: the bags exist and hold nothing.
    uint32_t mask = 0;
    // One bit per occupied slot; `& 31` keeps the shift within 32 bits, so slot 33 would set bit
    // 1. Slots 2 and 5 give 36. Callers should pass distinct slots, as two items in one slot would
    // share a bit yet take two records.
    for (const BagItem& item : items) mask |= 1u << (item.pageSlot & 31);
    ByteWriter message(kKitbag, 24 + 32 * items.size());
    message.U32(8, bagCount)
        .U32(12, 0)
        .U8(16, static_cast<uint8_t>(bag))
        .U8(17, static_cast<uint8_t>(firstSlot))
        .U32(20, mask);
    size_t at = 24;
    // Records follow the order of `items` and carry no slot number. They use the same 32-byte
    // stride as the worn items in SelfInfo, but with the real appends, the bind flag and the
    // count.
    for (const BagItem& item : items) {
        message.I32(at, item.itemId).U8(at + 4, static_cast<uint8_t>(item.level));
        for (size_t slot = 0; slot < 5; ++slot) message.I32(at + 8 + 4 * slot, item.appends[slot]);
        message.U8(at + 28, static_cast<uint8_t>(item.appendLevel))
            .U8(at + 29, item.bind)
            .U8(at + 30, static_cast<uint8_t>(item.count));
        at += 32;
    }
    return message.Take();
}

// The same message as Kitbag without items, told apart by the 1 at offset 12 where Kitbag writes
// 0.
std::vector<uint8_t> KitbagNewBag(uint32_t bagCount) {
    return ByteWriter(kKitbag, 24).U32(8, bagCount).U32(12, 1).Take();
}

// Maximum and current HP are separate fields, so an object already hurt can be announced with the
// HP it has left, as when a player returns to a town.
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
