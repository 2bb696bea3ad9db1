#include "peer/combat_messages.h"

#include <algorithm>

#include "peer/byte_writer.h"

namespace peer {

namespace {

constexpr size_t kDropsAt = 12;
constexpr size_t kItemSize = 40;
constexpr size_t kEchoSize = 72;
constexpr size_t kEchoKept = 36;
constexpr size_t kEchoNameWidth = 32;
constexpr size_t kEchoRoleId = 68;

// The text's bytes in a field of `width`, as many as fit: a text of the field's width or more
// leaves no terminator.
void PutRaw(ByteWriter& message, size_t offset, size_t width, const std::string& text) {
    const size_t length = std::min(text.size(), width);
    for (size_t i = 0; i < length; ++i) message.U8(offset + i, static_cast<uint8_t>(text[i]));
}

}  // namespace

std::vector<uint8_t> AttackMessage(const AttackResult& r) {
    return ByteWriter(kAttack, 32)
        .U32(4, r.attacker)
        .U32(20, r.target)
        .I32(24, r.damage)
        .U8(28, r.practice)
        .U8(29, r.hitKind)
        .Take();
}

std::vector<uint8_t> DeadMessage(const Death& d) {
    ByteWriter message(kDead, 116);
    message.U32(4, d.dead).I32(108, d.killer).I32(112, d.prestige);
    for (size_t i = 0; i < d.credits.size(); ++i) {
        const Death::Credit& c = d.credits[i];
        message.I32(8 + 4 * i, c.id)
            .I32(48 + 4 * i, c.experience)
            .I32(68 + 4 * i, c.skillExperience)
            .I32(88 + 4 * i, c.skillPoints);
    }
    return message.Take();
}

std::vector<uint8_t> AddExp(int32_t experience) { return ByteWriter(kAddExp, 8).I32(4, experience).Take(); }

std::vector<uint8_t> Drops(uint32_t monster, const std::vector<DropItem>& items,
                           std::optional<uint32_t> claimed) {
    ByteWriter message(kDrops, kDropsAt + kItemSize * items.size());
    message.U32(4, monster).U32(8, claimed.value_or(static_cast<uint32_t>(items.size())));
    for (size_t i = 0; i < items.size(); ++i) {
        const DropItem& item = items[i];
        const size_t at = kDropsAt + kItemSize * i;
        message.I32(at, item.itemId).U8(at + 4, item.level);
        for (size_t a = 0; a < item.appends.size(); ++a) message.I32(at + 8 + 4 * a, item.appends[a]);
        message.U8(at + 28, item.appendLevel).U8(at + 29, item.bound).U8(at + 30, item.count);
    }
    return message.Take();
}

std::vector<uint8_t> EchoTest(uint32_t serial) {
    ByteWriter message(kEchoTest, kEchoSize);
    message.U32(4, serial);
    for (size_t i = 8; i < kEchoKept; ++i) message.U8(i, static_cast<uint8_t>(serial * 7 + i));
    for (size_t i = kEchoKept; i < kEchoSize; ++i) message.U8(i, 0xA5);
    return message.Take();
}

std::vector<uint8_t> EchoTestAnswer(uint32_t serial, const std::string& name, uint32_t roleId) {
    std::vector<uint8_t> answer = EchoTest(serial);
    ByteWriter tail(kEchoTest, kEchoSize);
    tail.Text(kEchoKept, kEchoNameWidth, name).U32(kEchoRoleId, roleId);
    const std::vector<uint8_t> bytes = tail.Take();
    std::copy(bytes.begin() + kEchoKept, bytes.end(), answer.begin() + kEchoKept);
    return answer;
}

std::vector<uint8_t> GmFlags(uint8_t flag) { return ByteWriter(kGmFlags, 8).U8(4, flag).Take(); }

std::vector<uint8_t> RunUiFile(const std::string& name) {
    ByteWriter message(kRunUiFile, 4 + 1 + name.size() + 1);
    message.U8(4, '/');
    PutRaw(message, 5, name.size(), name);
    return message.Take();
}

std::vector<uint8_t> EventInfoMessage(const EventInfo& info) {
    ByteWriter message(kEventInfo, 1894);
    message.U8(4, info.flags).U8(5, info.isDay);
    PutRaw(message, 6, 32, info.time);
    PutRaw(message, 38, 128, info.name);
    PutRaw(message, 166, 128, info.link);
    PutRaw(message, 294, 1600, info.content);
    return message.Take();
}

std::vector<uint8_t> ObjectFlag(uint32_t object, uint8_t flag) {
    return ByteWriter(kObjectFlag, 16).U32(4, object).U8(12, flag).Take();
}

std::vector<uint8_t> MonsterTalk(uint16_t first, uint16_t second, uint32_t third, uint32_t fourth,
                                 uint32_t fifth) {
    return ByteWriter(kMonsterTalk, 20)
        .U16(4, first)
        .U16(6, second)
        .U32(8, third)
        .U32(12, fourth)
        .U32(16, fifth)
        .Take();
}

}  // namespace peer
