/*
 * Holds a guild's members twice, in a map by name and in a list in arrival order, and keeps a
 * count of the members online beside them. Records come in through Store, which updates map and
 * count together; the list is then extended and the change raised as an event, so a listener finds
 * the new state in place. Sorting reorders the list alone. Events go out only after FeedWindow has
 * been called on this guild.
 */
#include "world/consortia.h"

#include <algorithm>
#include <cstring>

#include "platform/win/code_page.h"
#include "world/player.h"

// The length is bounded by the field, so a name that fills all 32 bytes without a terminator is
// still read correctly.
std::string ConsortiaMember::Name() const { return std::string(name, strnlen(name, kNameSize)); }

// Zeroing first keeps the tail of a longer earlier name from staying behind a shorter one;
// SendConsortiaCreate sends the whole record byte for byte.
void ConsortiaMember::SetName(std::string_view text) {
    std::memset(name, 0, kNameSize);
    platform::CopyAnsiField(name, kNameSize, text);
}

void Consortia::Announce(const GuildChanged& change) const {
    if (feedsWindow_) WorldEvents().Raise(change);
}

namespace {

bool IsOnline(const ConsortiaMember& member) { return member.online != -1; }

}  // namespace

// A replaced record is taken out of the count before the new one is added: offline (-1) replaced
// by online 3 changes the count by -0 and +1. While recount_ is set the figure may be stale, which
// does no harm because CountOnline then replaces it.
void Consortia::Store(const ConsortiaMember& member) {
    auto [at, inserted] = members_.try_emplace(member.Name(), member);
    if (!inserted) {
        online_ -= IsOnline(at->second) ? 1 : 0;
        at->second = member;
    }
    online_ += IsOnline(member) ? 1 : 0;
}

void Consortia::SetMember(const ConsortiaMember& member) {
    Store(member);
    list_.push_back(member);
    Announce(GuildMemberAdded{.guild = *this, .member = member});
}

void Consortia::SetMembers(const std::vector<ConsortiaMember>& members) {
    // An empty batch raises no event.
    if (members.empty()) return;
    for (const ConsortiaMember& member : members) Store(member);
    list_.insert(list_.end(), members.begin(), members.end());
    Announce(GuildMembersAdded{.guild = *this, .members = members});
}

// The name must not be a reference to the map's own key: it is read again after the erase has
// destroyed that key. The event goes out even when nobody was removed.
void Consortia::RemoveMember(const std::string& memberName) {
    // The list holds only names the map holds: a name the map lacks is in neither.
    if (const auto at = members_.find(memberName); at != members_.end()) {
        online_ -= IsOnline(at->second) ? 1 : 0;
        members_.erase(at);
        std::erase_if(list_, [&](const ConsortiaMember& member) {
            return std::string_view(member.name, strnlen(member.name, ConsortiaMember::kNameSize)) ==
                   memberName;
        });
    }
    Announce(GuildMemberRemoved{.guild = *this, .name = memberName});
}

void Consortia::ClearMembers() {
    members_.clear();
    list_.clear();
    online_ = 0;
    recount_ = false;
    Announce(GuildMembersCleared{.guild = *this});
}

void Consortia::Reset() {
    // Clearing a vector keeps its capacity, so moving the list out and back carries the storage
    // past the assignment. That assignment also turns feedsWindow_ off, so FeedWindow must be
    // called again for a guild the window is to follow.
    std::vector<ConsortiaMember> kept = std::move(list_);
    kept.clear();
    *this = Consortia();
    list_ = std::move(kept);
}

// Only the members go; the guild's name, funds and other values stay as they were. The player's
// title is cleared before the event, so a listener sees him without it.
void Consortia::Leave(CPlayer& player) {
    members_.clear();
    list_.clear();
    online_ = 0;
    recount_ = false;
    player.guildTitleFlag = 0;
    player.SetConsortiaTitle("");
    Announce(GuildLeft{});
}

// A record created here enters the map but not the list. Finish changing the record before the
// next CountOnline: that call clears the recount mark, and later changes through a kept reference
// go uncounted.
ConsortiaMember& Consortia::MemberAt(const std::string& memberName) {
    auto [at, inserted] = members_.try_emplace(memberName);
    if (inserted) at->second.SetName(memberName);
    recount_ = true;
    return at->second;
}

const ConsortiaMember& Consortia::FindMember(const std::string& memberName) const {
    // Looking a stranger up must not make him a member: the count would grow by every look-up.
    static const ConsortiaMember stranger;
    const auto at = members_.find(memberName);
    return at != members_.end() ? at->second : stranger;
}

void Consortia::SetMemberDuty(const std::string& memberName, int32_t duty) {
    if (auto at = members_.find(memberName); at != members_.end()) at->second.duty = duty;
    Announce(GuildDutyChanged{});
}

int32_t Consortia::CountOnline() const {
    if (recount_) {
        online_ = static_cast<int32_t>(std::count_if(
            members_.begin(), members_.end(), [](const auto& entry) { return IsOnline(entry.second); }));
        recount_ = false;
    }
    return online_;
}

namespace {

template <typename Key>
void StableSortBy(std::vector<ConsortiaMember>& list, bool ascending, Key key) {
    // Descending order swaps the arguments instead of negating the result, so equal keys still
    // compare as equal and keep their order.
    if (ascending) {
        std::stable_sort(list.begin(), list.end(),
                         [&](const ConsortiaMember& a, const ConsortiaMember& b) { return key(a) < key(b); });
    } else {
        std::stable_sort(list.begin(), list.end(),
                         [&](const ConsortiaMember& a, const ConsortiaMember& b) { return key(b) < key(a); });
    }
}

}  // namespace

void Consortia::SortMembers(int32_t key, int32_t ascending) {
    const bool up = ascending != 0;
    switch (key) {
        case CONSORTIA_SORT_LEVEL:
            // Only the low byte counts: level 300 sorts as 44, below level 50.
            StableSortBy(list_, up,
                         [](const ConsortiaMember& m) { return static_cast<uint8_t>(m.level & 0xFF); });
            break;
        case CONSORTIA_SORT_DUTY:
            StableSortBy(list_, up, [](const ConsortiaMember& m) { return m.duty; });
            break;
        case CONSORTIA_SORT_BIJOU:
            StableSortBy(list_, up, [](const ConsortiaMember& m) { return m.bijou; });
            break;
        case CONSORTIA_SORT_MONEY:
            StableSortBy(list_, up, [](const ConsortiaMember& m) { return m.money; });
            break;
        // Profession, and also any key that is not a known column.
        default:
            StableSortBy(list_, up, [](const ConsortiaMember& m) { return m.profession; });
            break;
    }
}
