// The role list of MSG_ROLE_INFO from any bytes: never more roles than the count claims, than
// four, or than lie wholly inside the message, and every name within its 32 bytes.
#include <cstddef>
#include <cstdint>

#include "login/role_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RoleList list = DecodeRoleList(data, size);
    if (list.count < 0 || list.count > kMaxRoles || list.count > list.claimed) __builtin_trap();
    if (list.count > 0 && size < 4 + 100 * static_cast<size_t>(list.count)) __builtin_trap();
    for (int k = 0; k < list.count; ++k) {
        const RoleRecord& role = list.roles[static_cast<size_t>(k)];
        if (RoleName(role).size() > sizeof role.name) __builtin_trap();
        (void)IsShowableAppearance(role.sex, role.hair, role.face);
    }
    return 0;
}
