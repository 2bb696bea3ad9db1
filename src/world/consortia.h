#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "world/world_events.h"

class CPlayer;

// One guild member as the member messages carry it.
#pragma pack(push, 1)
struct ConsortiaMember {
    static constexpr size_t kNameSize = 32;
    // The duties that lead the guild.
    static constexpr int32_t kChairman = 6;
    static constexpr int32_t kAssistant = 5;

    int32_t memberId = -1;
    int32_t duty = 0;
    char name[kNameSize] = {};  // system code page, zero-terminated
    uint8_t profession = 0;
    uint8_t unused[3] = {};
    uint32_t minutesSinceLogin = 0;
    uint32_t level = 0;   // sorted by its low byte
    int32_t online = -1;  // -1 offline, any other value online
    uint32_t bijou = 0;
    uint32_t money = 0;

    // The name as text, never past its field.
    std::string Name() const;
    // Cut on a whole character to leave the field terminated.
    void SetName(std::string_view text);
};
#pragma pack(pop)
static_assert(sizeof(ConsortiaMember) == 64);

// One altar's value: the guild's altar list and the player's altar table hold these.
struct AltarValue {
    int32_t altarId = 0;
    int32_t value = 0;
};

// The columns the member list sorts by.
enum ConsortiaSortKey : int32_t {
    CONSORTIA_SORT_PROFESSION = 0,
    CONSORTIA_SORT_LEVEL = 1,
    CONSORTIA_SORT_DUTY = 2,
    CONSORTIA_SORT_BIJOU = 3,
    CONSORTIA_SORT_MONEY = 4,
};

// A player's guild: its name, proclamation and values, and its members both by name (the count
// the guild window shows) and in arrival order (the list the columns sort). Every change of the
// members is mirrored in the guild window at once.
class Consortia {
public:
    static constexpr size_t kNameSize = 64;
    static constexpr size_t kProclamationSize = 260;
    // The proclamation messages carry at most this many characters.
    static constexpr size_t kProclamationChars = 127;

    char name[kNameSize] = {};
    char proclamation[kProclamationSize] = {};
    int32_t funds = 0;
    int32_t bijou = 0;
    int32_t level = 0;
    int32_t values[2] = {};
    int32_t memberLimit = 0;
    int32_t fundsLimit = 0;
    int32_t bijouLimit = 0;
    int32_t altarLimit = 0;
    int32_t altarValue = 0;
    // Added to every member's share of a building's worship effects.
    float worshipBonus = 0.0f;
    // The guild's altars with the guild's value of each.
    std::vector<AltarValue> altars;

    // Stored under its name (replacing a record of that name) and appended to the list, also
    // when the name was listed already; the window gets the row.
    void SetMember(const ConsortiaMember& member);
    // Members arriving together, as SetMember each in turn; the window gets their rows and
    // refreshes its counts once, so a long list costs the same a member as a short one.
    void SetMembers(const std::vector<ConsortiaMember>& members);
    // The name leaves the map and every list entry of that name leaves the list.
    void RemoveMember(const std::string& memberName);
    void ClearMembers();
    // Back to a new guild's state, telling nobody; the member list keeps its storage for the
    // guild that takes this one's place.
    void Reset();
    // The player leaves: no members, no guild title, the window in its no-guild state.
    void Leave(CPlayer& player);
    // The record of a name; a name not in the map gets a default record there.
    ConsortiaMember& MemberAt(const std::string& memberName);
    // The record of a name; a stranger gets a default record that is not stored.
    const ConsortiaMember& FindMember(const std::string& memberName) const;
    // Only a name in the map gets the duty; the window's tooltip is refreshed either way.
    void SetMemberDuty(const std::string& memberName, int32_t duty);
    int32_t CountOnline() const;
    // A stable sort of the list by one column; ascending 0 puts larger keys first.
    void SortMembers(int32_t key, int32_t ascending);
    // The member count the guild window shows.
    // Only the main player's guild feeds the guild window; another player's stays out of it.
    void FeedWindow() { feedsWindow_ = true; }
    // Tells the guild window of a change to the main player's guild; nothing for another's.
    void Announce(const GuildChanged& change) const;

    int32_t MemberCount() const { return static_cast<int32_t>(members_.size()); }
    const std::map<std::string, ConsortiaMember>& GetMemberMap() const { return members_; }
    const std::vector<ConsortiaMember>& GetMemberList() const { return list_; }

private:
    // Stores the record under its name and keeps the online count with it.
    void Store(const ConsortiaMember& member);

    bool feedsWindow_ = false;
    std::map<std::string, ConsortiaMember> members_;
    std::vector<ConsortiaMember> list_;
    // The online members among members_, kept as records come and go: the window shows the count
    // with every member added, and counting the map each time made a long list's fill quadratic.
    // A record handed out by MemberAt may change, so the next CountOnline counts again.
    mutable int32_t online_ = 0;
    mutable bool recount_ = false;
};
