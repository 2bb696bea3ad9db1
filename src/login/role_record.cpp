/*
 * Turns the raw role list message into records of one common layout, hiding that role 0 is packed
 * differently from the rest. The two helpers below it read a name without needing a terminator and
 * check that an appearance is in range.
 */
#include "login/role_record.h"

#include <cstring>

namespace {

constexpr size_t kRoleCountOffset = 4;
constexpr size_t kFirstNameOffset = 5;
constexpr size_t kFirstLooksOffset = 37;
constexpr size_t kFirstEquipmentOffset = 44;
constexpr size_t kRoleStride = 100;

// The end of role k inside the message.
size_t RoleEnd(int k) { return kRoleCountOffset + kRoleStride * static_cast<size_t>(k + 1); }

}  // namespace

RoleList DecodeRoleList(const unsigned char* message, size_t size) {
    RoleList list;
    if (!message || size <= kRoleCountOffset) return list;
    list.claimed = message[kRoleCountOffset];
    // The claimed count is only an upper bound; the size decides. With 3 claimed in 250 bytes, the
    // ends are 104, 204 and 304, so two roles are read.
    int wanted = list.claimed < kMaxRoles ? list.claimed : kMaxRoles;
    while (list.count < wanted && RoleEnd(list.count) <= size) ++list.count;
    if (list.count > 0) {
        RoleRecord& first = list.roles[0];
        std::memcpy(first.name, message + kFirstNameOffset, sizeof first.name);
        const unsigned char* looks = message + kFirstLooksOffset;
        first.camp = looks[0];
        first.profession = looks[1];
        first.level = looks[2];
        first.sex = looks[3];
        first.hair = looks[4];
        first.face = looks[5];
        std::memcpy(first.equipment, message + kFirstEquipmentOffset, sizeof first.equipment);
    }
    for (int k = 1; k < list.count; ++k)
        std::memcpy(&list.roles[static_cast<size_t>(k)],
                    message + kRoleCountOffset + kRoleStride * static_cast<size_t>(k), sizeof(RoleRecord));
    // Roles 1 to 3 were copied whole, filler included, so it is zeroed here to match role 0.
    for (RoleRecord& role : list.roles) std::memset(role.unused, 0, sizeof role.unused);
    return list;
}

std::string_view RoleName(const RoleRecord& role) {
    return std::string_view(role.name, strnlen(role.name, sizeof role.name));
}

bool IsShowableAppearance(uint8_t sex, uint8_t hair, uint8_t face) {
    return sex <= 1 && hair <= 74 && face <= 4;
}
