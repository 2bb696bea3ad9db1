#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "peer/byte_reader.h"

namespace peer {

class PeerServer;

// A map's walk grid, read from the map file by the peer itself: the header's size and cell
// sizes, then past the materials and scene nodes to the 16 x 16 bytes of every cell.
class WalkGrid {
public:
    // False, with `error` set, for a file that cannot be read, is cut short or has no cells.
    bool Load(const std::string& file, std::string* error);
    // The same for the bytes of a map file.
    bool Parse(const std::vector<uint8_t>& bytes, std::string* error);
    // Off the map or on a sub-cell that is not 0.
    bool IsBlocked(float x, float z) const;
    // The waypoint nearest to (x, z) among those a client's automatic path leads through: one a
    // cell, 2 east and 2 south of the cell's corner, the cells counted from x = -256 and z = 256
    // as the client counts them. False when no map was read.
    bool NearestWaypoint(float x, float z, float* waypointX, float* waypointZ) const;

private:
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    float cellX_ = 0;
    float cellZ_ = 0;
    std::vector<uint8_t> bytes_;  // 16 * height rows of 16 * width bytes, north first
};

// Watches the steps one player reports while it walks: each MSG_WALK_STEP must be its exact
// 28 bytes for the player's id and map with zero padding, lie within one step's length of the
// step before it, and never on a blocked sub-cell. Every broken rule is kept as a line for the
// tests, and logged. Safe to read from any thread.
//
// "The step before" is the stretch from the report before the last one to the last: a player
// sent elsewhere in the middle of a step turns from where it was drawn on that stretch, not from
// the reported end, and reports one step on from there. A walk may end still reporting walking:
// an attack reports the position in the walking state, a step into a wall holds the player
// walking, and a player may leave the game in mid-walk.
//
// One report may lie up to two steps from the one before: on an automatic path the step that
// reaches a waypoint places the player there and reports nothing, and the next step reports one
// step on toward the next waypoint. Such a pair is accepted only while walking on both sides,
// each leg within one step of an open waypoint.
class WalkChecker {
public:
    // `grid` serves every map without a grid of its own (SetGrid).
    explicit WalkChecker(WalkGrid grid);
    // The grid of one map, checked while the player is on it.
    void SetGrid(uint16_t mapIndex, WalkGrid grid);

    // The player to watch from now on, standing at (x, z); earlier failures are kept.
    void Start(uint32_t playerId, uint16_t mapIndex, float x, float z, float speed);
    // Answers MSG_WALK_STEP on the server's game port with Check.
    void Install(PeerServer& server);
    void Check(const ByteReader& request);
    // The walk is over: a walk without a single report is a fault.
    void Finish();
    // The server put the player somewhere: the next step is measured from there.
    void Place(float x, float z);

    std::vector<std::string> Failures() const;
    int Steps() const;

    // How far a reported step may stray beyond the speed: float rounding of the walk's sums.
    static constexpr float kTolerance = 1e-3f;
    static constexpr int32_t kWalkingState = 2;

private:
    void Fail(const std::string& line);
    // Whether a walking report at (x, z) reached it through a waypoint from the last one.
    bool TurnsAtWaypoint(float x, float z) const;
    // How far (x, z) lies from the stretch of the last step.
    float DistanceFromLastStep(float x, float z) const;

    // The grid of the player's map.
    const WalkGrid& Grid() const;

    const WalkGrid grid_;
    std::map<uint16_t, WalkGrid> mapGrids_;
    PeerServer* server_ = nullptr;

    mutable std::mutex mutex_;
    bool started_ = false;
    uint32_t playerId_ = 0;
    uint16_t mapIndex_ = 0;
    float speed_ = 0;
    float x_ = 0;
    float z_ = 0;
    // Where the last step set out: the report before it, or where the player was put.
    float fromX_ = 0;
    float fromZ_ = 0;
    int32_t lastState_ = 0;
    int steps_ = 0;
    std::vector<std::string> failures_;
};

}  // namespace peer
