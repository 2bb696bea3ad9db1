/*
 * Builds the server's messages as byte vectors. Each builder gives a ByteWriter the message id and
 * the full size, writes the fields at offsets counted from the message's first byte, and takes the
 * finished bytes out of it. The builders keep no state, so they may be called in any order; only
 * EventInfoUnterminated works on another builder's result. Fields start at 4, behind the header.
 */
#include "peer/combat_messages.h"

#include <algorithm>
#include <cstring>

#include "peer/byte_writer.h"

namespace peer {

namespace {

constexpr size_t kItemSize = 40;
constexpr size_t kTestSize = 72;
// The echo's parts meet without a gap: 36 kept bytes and a 32-byte name reach 68, where the role
// id's 4 bytes complete the 72.
constexpr size_t kTestKept = 36;
constexpr size_t kTestNameSize = 32;
constexpr size_t kEventInfoSize = 1894;

struct EventField {
    size_t offset;
    size_t width;
};
// The text fields lie end to end: 6 + 32 = 38, 38 + 128 = 166, 166 + 128 = 294, and 294 + 1600 =
// 1894, the message's size. Widening one moves all that follow and the size.
constexpr EventField kEventTime{6, 32};
constexpr EventField kEventName{38, 128};
constexpr EventField kEventLink{166, 128};
constexpr EventField kEventContent{294, 1600};

}  // namespace

std::vector<uint8_t> Attack(const AttackReport& report) {
    ByteWriter message(kMsgAttack, 32);
    message.U32(4, report.attacker)
        .U32(20, report.target)
        .I32(24, report.damage)
        .U8(28, report.practice)
        .U8(29, report.hitKind);
    return message.Take();
}

std::vector<uint8_t> Dead(const DeathReport& report) {
    ByteWriter message(kMsgDead, 116);
    message.I32(4, report.dead);
    // Each value has its own column of five, so share 1 puts its id at 12, its experience at 52,
    // its skill experience at 72 and its skill points at 92.
    for (size_t i = 0; i < report.shares.size(); ++i) {
        const DeathShare& share = report.shares[i];
        message.I32(8 + 4 * i, share.id)
            .I32(48 + 4 * i, share.experience)
            .I32(68 + 4 * i, share.skillExperience)
            .I32(88 + 4 * i, share.skillPoints);
    }
    message.I32(108, report.killer).I32(112, report.prestige);
    return message.Take();
}

std::vector<uint8_t> Drops(uint32_t monster, const std::vector<DropItem>& items,
                           std::optional<int32_t> claimed) {
    ByteWriter message(kMsgDrops, 12 + kItemSize * items.size());
    // A claimed count changes only this number. The size still follows the items, so a message can
    // announce more or fewer items than it carries.
    message.U32(4, monster).I32(8, claimed.value_or(static_cast<int32_t>(items.size())));
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t at = 12 + kItemSize * i;
        message.I32(at, items[i].itemId).U8(at + 4, static_cast<uint8_t>(items[i].level));
        // The five appends fill bytes 8 to 27 of the item, clear of the count at 30.
        for (size_t slot = 0; slot < items[i].appends.size(); ++slot)
            message.I32(at + 8 + 4 * slot, items[i].appends[slot]);
        message.U8(at + 30, static_cast<uint8_t>(items[i].count));
    }
    return message.Take();
}

std::vector<uint8_t> AddExp(int32_t gained) { return ByteWriter(kMsgAddExp, 8).I32(4, gained).Take(); }

std::vector<uint8_t> Talk(const TalkLine& line) {
    // The extra unit is the terminator's: "Hi" takes 16 + 2 * 3 = 22 bytes. The loop below writes
    // the text's units only.
    ByteWriter message(kMsgTalk, 16 + 2 * (line.text.size() + 1));
    message.U32(4, line.speaker)
        .U8(12, line.channel)
        .U8(13, line.firstNameLength)
        .U8(14, line.secondNameLength)
        .U8(15, line.bubbleStyle);
    for (size_t i = 0; i < line.text.size(); ++i) message.U16(16 + 2 * i, line.text[i]);
    return message.Take();
}

std::vector<uint8_t> MonsterTalk(uint16_t first, uint16_t second, int32_t third, int32_t fourth,
                                 int32_t fifth) {
    ByteWriter message(kMsgMonsterTalk, 20);
    message.U16(4, first).U16(6, second).I32(8, third).I32(12, fourth).I32(16, fifth);
    return message.Take();
}

std::vector<uint8_t> ObjectFlag(uint32_t id, uint8_t flag) {
    return ByteWriter(kMsgObjectFlag, 16).U32(4, id).U8(12, flag).Take();
}

std::vector<uint8_t> Ping() { return ByteWriter(kMsgPing, 4).Take(); }

std::vector<uint8_t> SkillBackup() { return ByteWriter(kMsgSkillBackup, 4).Take(); }

std::vector<uint8_t> LearnSucceed(int32_t skillId) {
    return ByteWriter(kMsgLearnSucceed, 8).I32(4, skillId).Take();
}

std::vector<uint8_t> GuildMemberAdded(uint8_t joinedSelf, const std::string& name) {
    // The field is one byte wider than the name, so the name is not cut to make room for its
    // terminator: "abc" gives 9 bytes.
    ByteWriter message(kMsgGuildMemberAdded, 5 + name.size() + 1);
    message.U8(4, joinedSelf).Text(5, name.size() + 1, name);
    return message.Take();
}

std::vector<uint8_t> EchoTest(uint8_t seed) {
    ByteWriter message(kMsgTest, kTestSize);
    // The sum wraps at 256: seed 250 puts 254 at offset 4 and 0 at offset 6.
    for (size_t at = 4; at < kTestSize; ++at) message.U8(at, static_cast<uint8_t>(seed + at));
    return message.Take();
}

std::vector<uint8_t> EchoAnswer(const std::vector<uint8_t>& test, const std::string& name, int32_t roleId) {
    ByteWriter answer(kMsgTest, kTestSize);
    // A test shorter than 36 bytes is copied as far as it goes, without reading past its end.
    for (size_t at = 4; at < kTestKept && at < test.size(); ++at) answer.U8(at, test[at]);
    answer.Text(kTestKept, kTestNameSize, name).I32(68, roleId);
    return answer.Take();
}

std::vector<uint8_t> EventInfo(const EventReminder& reminder) {
    ByteWriter message(kMsgEventInfo, kEventInfoSize);
    message.U8(4, reminder.flags)
        .U8(5, reminder.isDay)
        .Text(kEventTime.offset, kEventTime.width, reminder.time)
        .Text(kEventName.offset, kEventName.width, reminder.name)
        .Text(kEventLink.offset, kEventLink.width, reminder.link)
        .Text(kEventContent.offset, kEventContent.width, reminder.content);
    return message.Take();
}

std::vector<uint8_t> EventInfoUnterminated(uint8_t fill) {
    // An empty reminder supplies the header, the size and zero flags; the fill then replaces
    // everything from byte 6 on, terminators included.
    std::vector<uint8_t> message = EventInfo({});
    for (const EventField& field : {kEventTime, kEventName, kEventLink, kEventContent})
        std::fill_n(message.begin() + static_cast<std::ptrdiff_t>(field.offset), field.width, fill);
    return message;
}

std::vector<uint8_t> GmFlags(uint8_t flag) { return ByteWriter(kMsgGmFlags, 5).U8(4, flag).Take(); }

std::vector<uint8_t> RunUiFile(const std::string& name, char lead) {
    ByteWriter message(kMsgRunUiFile, 5 + name.size() + 1);
    message.U8(4, static_cast<uint8_t>(lead)).Text(5, name.size() + 1, name);
    return message.Take();
}

}  // namespace peer
