#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#pragma pack(push, 1)
// One owned title as the title message carries it.
struct TitleEntry {
    int32_t titleId;  // the key of the title's name in the title text table
    uint8_t type;     // 0 to 4
    uint8_t flag;
    uint8_t unused[2];
    int32_t value;
};
#pragma pack(pop)
static_assert(sizeof(TitleEntry) == 12 && offsetof(TitleEntry, type) == 4 &&
              offsetof(TitleEntry, flag) == 5 && offsetof(TitleEntry, value) == 8);

// A player's titles (designations) by type, the current one and whether it shows over the head.
class TitleList {
public:
    // The title types a list keeps; entries of any other type are dropped.
    static constexpr int32_t kTypes = 5;
    static constexpr size_t kDisplaySize = 64;

    // The title message's body: every type emptied, then the entries of types 0 to 4 in message
    // order. A current title turns the show flag on; none leaves it as it was.
    void Load(int32_t currentId, size_t count, const TitleEntry* entries);
    // The server's answer to a change of title: the title becomes current and shows over the
    // head; 0 hides the current one.
    void Wear(int32_t titleId);
    // The entries of a type; 0 for one the list never keeps.
    size_t Count(int32_t type) const;
    // The entries of a type, made empty when the type has none.
    std::vector<TitleEntry>& GetByType(int32_t type);
    // "★name★" of the current title in the system code page, empty without one; valid until
    // the next call.
    const char* GetCurrentTitleText();

    int32_t currentId = 0;  // 0: no title
    uint8_t shown = 0;      // 1: the current title is drawn over the player's head

private:
    std::map<int32_t, std::vector<TitleEntry>> titles_;
    char display_[kDisplaySize] = {};
};
