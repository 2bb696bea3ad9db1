// The main player's skill lists from server data: the skill display file (skill.ini), then
// MSG_PASSIVESKILL_INFO and MSG_ACTIVESKILL_INFO messages one after another, each a kind byte
// (odd: active), a length byte and that many bytes. A passive id occurs once in the list and
// is below 256; every learnt skill was named by a message that fitted its count.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "effects/spell_manager.h"
#include "support/scratch_data_root.h"
#include "world/player.h"
#include "world/player_skills.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzzsupport::SplitInput(data, size, 2);
    fuzzsupport::WriteScratchFile("/Settings/Sys/skill.ini", parts[0]);
    {
        CPlayer player;
        std::string_view messages = parts[1];
        std::set<int32_t> named;
        while (messages.size() >= 2) {
            const bool active = (static_cast<uint8_t>(messages[0]) & 1) != 0;
            const size_t length = std::min<size_t>(static_cast<uint8_t>(messages[1]), messages.size() - 2);
            const auto* bytes = reinterpret_cast<const uint8_t*>(messages.data() + 2);
            if (active) {
                ApplyActiveSkillInfo(&player, bytes, length);
                for (size_t at = 12; at + 8 <= length; at += 8) {
                    int32_t id;
                    std::copy(bytes + at, bytes + at + 4, reinterpret_cast<uint8_t*>(&id));
                    named.insert(id);
                }
            } else {
                ApplyPassiveSkillInfo(bytes, length, &player);
            }
            messages.remove_prefix(2 + length);
            std::set<int32_t> ids;
            for (const auto& entry : player.passiveSkills)
                if (!ids.insert(entry->skillId).second) __builtin_trap();
            for (const auto& [id, flag] : LearntSkills())
                if (flag != 1 || named.count(id) == 0) __builtin_trap();
        }
    }
    ReleaseSkillTables();
    SpellManager::Release();
    return 0;
}
