/*
 * Turns a server page for a scripted NPC into the dialog's option list, checking the length before
 * anything is read or replaced.
 */
#include "windows/npc_fun.h"

#include <cstring>

#include "sbase/log.h"

namespace {

int32_t PageValue(const uint8_t* message, size_t offset) {
    int32_t value;
    std::memcpy(&value, message + offset, sizeof value);
    return value;
}

}  // namespace

bool CNpcFun::SetOptions(const uint8_t* message, size_t size) {
    if (message == nullptr || size < kPageSize) {
        sbase::LogMsg("NPC function page of %zu bytes, fewer than %zu; dropped", size, kPageSize);
        return false;
    }
    const int32_t npcId = PageValue(message, 4);
    functionId_ = PageValue(message, 8);
    const uint8_t flag = message[92];
    options_.clear();
    for (int i = 0; i < kPageOptions; ++i) {
        // The last value, i = 19, starts at 12 + 76 = 88 and ends right before the flag at 92.
        const int32_t value = PageValue(message, 12 + 4 * static_cast<size_t>(i));
        if (value != 0) options_.push_back(NpcFunOption{functionId_, npcId, value, flag});
    }
    return true;
}
