#pragma once
#include <cstddef>
#include <cstdint>

// One of the main player's five party records, as MSG_TEAM_REFLASH lists them. An empty record
// has id -1 and map id -1.
struct TeamMember {
    static constexpr size_t kNameSize = 64;

    int32_t id = -1;
    // Shown by the party window beside the member.
    int32_t values[3] = {};
    char name[kNameSize] = {};
    uint8_t profession = 0;  // 0 to 3, the member's icon
    int16_t mapId = -1;
    // The second and third are where the member stands (x, z), for the map markers.
    float position[3] = {};

    bool IsEmpty() const { return id == -1; }
    float X() const { return position[1]; }
    float Z() const { return position[2]; }
};

// The party's size: the player and four others.
constexpr int kTeamMembers = 5;
// The party window's frames for the others.
constexpr int kTeamSlots = kTeamMembers - 1;
