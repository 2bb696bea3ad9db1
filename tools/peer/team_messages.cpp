/*
 * Builds the party and master/apprentice messages sent to a client: each builder sizes a
 * ByteWriter, puts its fields at fixed offsets and takes the bytes out. No state is kept between
 * calls. The offsets and size constants depend on one another, so widening one field moves the
 * fields behind it and changes the total. HostileTeamMessages passes the builders' own output
 * through a cut, or through a false count, so its malformed messages follow every change made to
 * the layouts.
 */
#include "peer/team_messages.h"

#include <algorithm>

#include "peer/byte_writer.h"
#include "peer/object_messages.h"

namespace peer {

namespace {

constexpr size_t kTeamSize = 136;
constexpr size_t kTeamNameWidth = 64;
// Four header bytes and five records: 4 + 5 * 96 = 484.
constexpr size_t kReflashSize = 484;
constexpr size_t kRecordSize = 96;
constexpr size_t kRecordNameWidth = 65;
// The first text has the 128 bytes from 4 up to here, which is 63 UTF-16 units and a terminator.
constexpr size_t kTipSecond = 132;
constexpr size_t kPrenticeSize = 72;
constexpr size_t kPrenticeNameWidth = 32;
constexpr size_t kPartnerSize = 38;
constexpr size_t kPartners = 6;
// The parts must add up: 8 + 6 * 38 = 236 for the head, 236 + 38 = 274 for the text, 274 + 34 =
// 308 for the two numbers, which end at 316.
constexpr size_t kPrenticeListSize = 316;

// Writes 37 bytes of the 38 a partner takes; the last byte is left as the writer made it.
void PutPartner(ByteWriter& message, size_t at, const Partner& partner) {
    message.Text(at, 32, partner.name)
        .U16(at + 32, partner.line)
        .U16(at + 34, partner.level)
        .U8(at + 36, partner.online);
}

void PutText16(ByteWriter& message, size_t offset, size_t width, const std::u16string& text) {
    // Keeps one unit free for the terminator, which is not written here but left to the writer's
    // untouched bytes. The width must be at least 2, since the unsigned subtraction would wrap
    // below that. With a width of 128, a text of 70 units is cut to 63.
    const size_t length = std::min(text.size(), width / 2 - 1);
    for (size_t i = 0; i < length; ++i) message.U16(offset + 2 * i, static_cast<uint16_t>(text[i]));
}

}  // namespace

std::vector<uint8_t> TeamInvitation(int32_t inviterId, const std::string& inviter,
                                    const std::string& invited) {
    ByteWriter message(kMsgTeam, kTeamSize);
    message.I32(4, inviterId).Text(8, kTeamNameWidth, inviter).Text(72, kTeamNameWidth, invited);
    return message.Take();
}

std::vector<uint8_t> TeamJoinRequest(int32_t requesterId, const std::string& name) {
    ByteWriter message(kMsgTeamRequest, 72);
    message.I32(4, requesterId).Text(8, kTeamNameWidth, name);
    return message.Take();
}

std::vector<uint8_t> TeamInfo(uint8_t asker, uint8_t byte69, uint8_t byte70) {
    ByteWriter message(kMsgTeamInfo, 72);
    message.U8(4, asker).U8(69, byte69).U8(70, byte70);
    return message.Take();
}

std::vector<uint8_t> TeamReflash(const std::vector<TeamRecord>& members) {
    ByteWriter message(kMsgTeamReflash, kReflashSize);
    for (size_t i = 0; i < 5; ++i) {
        const size_t at = 4 + kRecordSize * i;
        // All five records are written even for a smaller party, because an empty one must carry
        // id -1 and not 0. Members after the fifth are left out.
        const TeamRecord member = i < members.size() ? members[i] : TeamRecord{};
        message.I32(at, member.id);
        for (size_t v = 0; v < 3; ++v) message.I32(at + 4 + 4 * v, member.values[v]);
        // Offsets within a record: the name ends at 17 + 65 = 82, where the map id starts, and the
        // floats fill 84 to 95. A map id of -1 goes out as 0xFFFF.
        message.U8(at + 16, member.profession)
            .Text(at + 17, kRecordNameWidth, member.name)
            .U16(at + 82, static_cast<uint16_t>(member.mapId));
        for (size_t f = 0; f < 3; ++f) message.F32(at + 84 + 4 * f, member.position[f]);
    }
    return message.Take();
}

std::vector<uint8_t> TeamDelete() { return ByteWriter(kMsgTeamDelete, 4).Take(); }

std::vector<uint8_t> TeamDestroy() { return ByteWriter(kMsgTeamDestroy, 4).Take(); }

std::vector<uint8_t> TeamTip(const std::u16string& first, const std::u16string& second) {
    // Only the second text changes the size: 7 units give 132 + 2 * 8 = 148 bytes, and an empty
    // one still takes 2 for its terminator.
    ByteWriter message(kMsgTeamTip, kTipSecond + 2 * (second.size() + 1));
    PutText16(message, 4, kTipSecond - 4, first);
    PutText16(message, kTipSecond, 2 * (second.size() + 1), second);
    return message.Take();
}

std::vector<uint8_t> Prentice(int32_t operation, const std::string& first, const std::string& second) {
    ByteWriter message(kMsgPrentice, kPrenticeSize);
    message.I32(4, operation).Text(8, kPrenticeNameWidth, first).Text(40, kPrenticeNameWidth, second);
    return message.Take();
}

std::vector<uint8_t> PrenticeList(const std::vector<Partner>& partners, const Partner& head,
                                  const std::string& text, int32_t first, int32_t second,
                                  std::optional<int32_t> claimed) {
    ByteWriter message(kMsgPrenticeList, kPrenticeListSize);
    // Only this field takes the claimed number; the partners written below stay those given.
    message.I32(4, claimed ? *claimed : static_cast<int32_t>(partners.size()));
    for (size_t i = 0; i < std::min(partners.size(), kPartners); ++i)
        PutPartner(message, 8 + kPartnerSize * i, partners[i]);
    PutPartner(message, 236, head);
    message.Text(274, 34, text).I32(308, first).I32(312, second);
    return message.Take();
}

std::vector<uint8_t> PrenticeNotice(int32_t code, int32_t number, const std::string& name) {
    ByteWriter message(kMsgPrenticeNotice, 12 + name.size() + 1);
    message.I32(4, code).I32(8, number).Text(12, name.size() + 1, name);
    return message.Take();
}

std::vector<uint8_t> Unterminated(std::vector<uint8_t> message, size_t offset, size_t width) {
    // Compares by subtraction, since offset + width could overflow. A field reaching past the end
    // leaves the message unchanged: in 136 bytes, offset 100 with width 40 fails because only 36
    // remain.
    if (offset > message.size() || width > message.size() - offset) return message;
    std::fill_n(message.begin() + static_cast<std::ptrdiff_t>(offset), width, static_cast<uint8_t>('x'));
    return message;
}

std::vector<HostileMessage> HostileTeamMessages(const std::string& player) {
    // The size passed is what must be present, not always the full length: the tip is cut to 131
    // bytes, inside its fixed part, although the whole message is longer.
    const auto shortOf = [](std::vector<uint8_t> message, uint16_t size) {
        return CutTo(std::move(message), static_cast<uint16_t>(size - 1));
    };
    const Partner partner{"Sage", 1, 60, 1};
    // MSG_TEAMINFO passes 71 although it is built with 72 bytes: its last field is at 70, so a cut
    // to 71 would still hold every field. The entry with -1 partners keeps its full size, leaving
    // the count as its only oddity.
    return {
        {"MSG_TEAM one byte short", shortOf(TeamInvitation(9, "Rival", player), 136)},
        {"MSG_TEAM_REQUEST one byte short", shortOf(TeamJoinRequest(9, "Rival"), 72)},
        {"MSG_TEAMINFO one byte short", shortOf(TeamInfo(1, 1, 0), 71)},
        {"MSG_TEAM_TIP one byte short", shortOf(TeamTip(u"Rival", u" joined"), 132)},
        {"MSG_TEAM_REFLASH one byte short", shortOf(TeamReflash({{.id = 9, .name = "Rival"}}), 484)},
        {"MSG_PRENTICE one byte short", shortOf(Prentice(0, "Sage", player), 72)},
        {"MSG_PRENTICE_LIST one byte short", shortOf(PrenticeList({partner}, partner, "line", 1, 2), 316)},
        {"MSG_PRENTICE_NOTICE one byte short", shortOf(PrenticeNotice(11, 50, ""), 12)},
        {"MSG_PRENTICE_LIST of -1 partners", PrenticeList({partner}, partner, "line", 1, 2, -1)},
    };
}

}  // namespace peer
