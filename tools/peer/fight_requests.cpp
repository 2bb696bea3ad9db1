/*
 * Turns the raw fight requests into structs, or into null with a fault text. Each reader checks
 * the exact size first, then the fixed bytes and coordinates, and copies the remaining fields only
 * once those checks pass. The echo reader goes further: it works out the seed from the reply and
 * compares the kept bytes with a test built anew by EchoTest.
 */
#include "peer/fight_requests.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "peer/combat_messages.h"
#include "peer/record_io.h"

namespace peer {

namespace {

// The float at `offset`, which must be a number.
bool Number(const ByteReader& request, size_t offset, float* out, std::string* fault) {
    // The bits are copied into the float unchanged; a plain conversion would turn the integer's
    // value into a float instead.
    const uint32_t bits = request.U32(offset);
    std::memcpy(out, &bits, sizeof bits);
    // Infinities are refused along with NaN, so distances worked out later start from finite
    // coordinates.
    if (std::isfinite(*out)) return true;
    *fault = "the coordinate at " + std::to_string(offset) + " is not a number";
    return false;
}

}  // namespace

std::optional<AttackRequest> ReadAttackRequest(const ByteReader& request, std::string* fault) {
    AttackRequest attack;
    // The checks stop at the first failure, which leaves that one's text in the fault. The size
    // must stay first, since the others read at fixed offsets.
    if (!ExactSize(request, 32, fault) || !ZeroBetween(request, 24, 32, fault) ||
        !Number(request, 8, &attack.x, fault) || !Number(request, 12, &attack.y, fault) ||
        !Number(request, 16, &attack.z, fault))
        return std::nullopt;
    attack.attacker = request.U32(4);
    attack.target = request.U32(20);
    return attack;
}

std::optional<SkillCast> ReadSkillRequest(const ByteReader& request, std::string* fault) {
    SkillCast cast;
    if (!ExactSize(request, 40, fault) || !ZeroBetween(request, 12, 16, fault) ||
        !ZeroBetween(request, 20, 24, fault) || !Number(request, 24, &cast.casterX, fault) ||
        !Number(request, 28, &cast.casterZ, fault) || !Number(request, 32, &cast.x, fault) ||
        !Number(request, 36, &cast.z, fault))
        return std::nullopt;
    cast.caster = request.U32(4);
    cast.skillId = request.I32(8);
    // The target is read as signed so that -1, a point on the ground, can be told from an object's
    // id.
    cast.target = request.I32(16);
    return cast;
}

std::optional<uint32_t> ReadSkillInterruptRequest(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 8, fault)) return std::nullopt;
    return request.U32(4);
}

std::optional<EchoTestReply> ReadEchoTestReply(const ByteReader& request, std::string* fault) {
    if (!ExactSize(request, 72, fault)) return std::nullopt;
    EchoTestReply reply;
    // A test's bytes count up from its seed, the first kept one at 4.
    reply.seed = static_cast<uint8_t>(request.U8(4) - 4);
    // The seed wraps like the test's own bytes: a 3 at offset 4 gives 3 - 4 = 255, and
    // EchoTest(255) puts 3 there again.
    const std::vector<uint8_t> sent = EchoTest(reply.seed);
    const std::vector<uint8_t>& bytes = request.Bytes();
    if (!std::equal(sent.begin() + 4, sent.begin() + 36, bytes.begin() + 4)) {
        *fault = "bytes 4 to 35 are not those of test " + std::to_string(reply.seed);
        return std::nullopt;
    }
    // The name must end within its 32 bytes, so that the role id at 68 is not read into it.
    const auto* name = reinterpret_cast<const char*>(bytes.data()) + 36;
    if (!ReadField(name, 32, "name", &reply.name, fault)) return std::nullopt;
    reply.roleId = request.U32(68);
    return reply;
}

}  // namespace peer
