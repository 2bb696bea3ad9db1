/*
 * Loads a map's walk grid and tests reported walk steps against it. WalkGrid::Load reads the file
 * and Parse measures it before keeping the cells, from which IsBlocked and NearestWaypoint answer.
 * WalkChecker holds a default grid and grids by map; Start sets where the player stands, and Check
 * then compares each report with the last two positions and gathers the failures. Its mutex is
 * taken at the outer calls, while Grid, Fail and the two distance helpers take no lock and rely on
 * their caller's.
 */
#include "peer/walk_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "peer/peer_server.h"
#include "peer/walk_messages.h"

namespace peer {

namespace {

constexpr size_t kHeaderBytes = 1308;
constexpr size_t kMaterialBytes = 76;
constexpr size_t kUnusedBytes = 16;
constexpr size_t kNodeBytes = 296;
constexpr uint32_t kSubCells = 16;
// With 16 sub-cells to a cell, this caps a grid at 2048 by 2048 sub-cells of one byte, 4194304
// bytes, so the size products in Parse cannot overflow.
constexpr uint32_t kMostCells = 128;
constexpr size_t kStepBytes = 28;
// Where a client's automatic path puts the waypoint of a cell: x = column * cell width - 256 + 2,
// z = 256 - row * cell depth - 2, whatever the map's own size.
constexpr float kWaypointOrigin = 256.0f;
constexpr float kWaypointInset = 2.0f;

// Little-endian reads from a file's bytes; `at` moves past what was read and never past the end.
class FileCursor {
public:
    explicit FileCursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Skip(uint64_t count) {
        // Comparing with what is left, instead of adding to `at_`, keeps a huge count from
        // wrapping round.
        if (count > bytes_.size() - at_) return false;
        at_ += static_cast<size_t>(count);
        return true;
    }
    bool U32(uint32_t* value) {
        if (bytes_.size() - at_ < 4) return false;
        *value = static_cast<uint32_t>(bytes_[at_]) | static_cast<uint32_t>(bytes_[at_ + 1]) << 8 |
                 static_cast<uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<uint32_t>(bytes_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }
    size_t At() const { return at_; }

private:
    // Only a reference is held, so the bytes must outlive the cursor.
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

// The copy works at unaligned offsets. The caller must have made sure that 4 bytes are there.
float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A cell too small to split into sub-cells, or a map too wide for a float, would put a point on
// the map at an infinite column or row.
bool UsableCellSize(float size, uint32_t cells) {
    // The first comparison is false for NaN as well, so such a size is turned down too.
    return size > 0 && std::isnormal(size / kSubCells) && std::isfinite(static_cast<float>(cells) * size);
}

std::string Point(float x, float z) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", x, z);
    return text;
}

}  // namespace

bool WalkGrid::Load(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = "cannot read " + file;
        return false;
    }
    in.seekg(0, std::ios::end);
    // A failed tellg gives -1, which becomes an empty buffer that Parse then rejects as shorter
    // than its header.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Cut to what was really read, so that a short read does not leave zeros to be parsed as open
    // ground.
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (!Parse(bytes, error)) {
        *error = file + ": " + *error;
        return false;
    }
    return true;
}

bool WalkGrid::Parse(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() < kHeaderBytes) {
        *error = "shorter than its header";
        return false;
    }
    const uint32_t width = bytes[0] | bytes[1] << 8, height = bytes[2] | bytes[3] << 8;
    const float cellX = FloatAt(bytes, 4), cellZ = FloatAt(bytes, 8);
    if (width == 0 || height == 0 || width > kMostCells || height > kMostCells ||
        !UsableCellSize(cellX, width) || !UsableCellSize(cellZ, height)) {
        *error = "no usable cells";
        return false;
    }
    // Both counts come from the file, so their products are formed in 64 bits, where a 32-bit
    // count times the record size cannot wrap; Skip then refuses one that runs past the end.
    FileCursor cursor(bytes);
    uint32_t materials = 0, nodes = 0;
    // Header, terrain angle, the materials, 16 unused bytes, the scene nodes.
    if (!cursor.Skip(kHeaderBytes + 4) || !cursor.U32(&materials) ||
        !cursor.Skip(uint64_t{materials} * kMaterialBytes + kUnusedBytes) || !cursor.U32(&nodes) ||
        !cursor.Skip(uint64_t{nodes} * kNodeBytes)) {
        *error = "ends before its walk grid";
        return false;
    }
    // One byte a sub-cell: a map of 2 by 3 cells needs 2 * 3 * 256 = 1536 bytes. Bytes after the
    // grid are ignored.
    const size_t gridBytes = size_t{width} * height * kSubCells * kSubCells;
    if (bytes.size() - cursor.At() < gridBytes) {
        *error = "ends inside its walk grid";
        return false;
    }
    // The members change only after the last check, so a failed parse leaves an earlier grid as it
    // was.
    width_ = width;
    height_ = height;
    cellX_ = cellX;
    cellZ_ = cellZ;
    bytes_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(cursor.At()),
                  bytes.begin() + static_cast<std::ptrdiff_t>(cursor.At() + gridBytes));
    return true;
}

bool WalkGrid::IsBlocked(float x, float z) const {
    // A grid that was never loaded blocks everywhere.
    if (bytes_.empty() || !std::isfinite(x) || !std::isfinite(z)) return true;
    const float halfX = static_cast<float>(width_) * cellX_ / 2,
                halfZ = static_cast<float>(height_) * cellZ_ / 2;
    // The map is centred on the origin and its rows run from north to south, so the west and north
    // edges belong to it and the east and south edges do not. This also keeps the values cast
    // below from being negative. With 2 columns of width 32, x runs from -32 up to but not
    // including 32, and x = 0 falls in sub-cell column 32 / 2 = 16.
    if (x < -halfX || x >= halfX || z > halfZ || z <= -halfZ) return true;
    const uint32_t columns = width_ * kSubCells, rows = height_ * kSubCells;
    // A point a hair inside the east or south edge may round onto the sub-cell past it.
    const uint32_t column = std::min(static_cast<uint32_t>((x + halfX) / (cellX_ / kSubCells)), columns - 1);
    const uint32_t row = std::min(static_cast<uint32_t>((halfZ - z) / (cellZ_ / kSubCells)), rows - 1);
    return bytes_[size_t{row} * columns + column] != 0;
}

bool WalkGrid::NearestWaypoint(float x, float z, float* waypointX, float* waypointZ) const {
    if (bytes_.empty() || !std::isfinite(x) || !std::isfinite(z)) return false;
    // The clamp gives a point off the map the waypoint of the nearest border cell.
    const auto nearest = [](float offset, float cell, uint32_t cells) {
        const float index = std::round(offset / cell);
        return std::clamp(index, 0.0f, static_cast<float>(cells - 1));
    };
    // With cells 4 wide, x = -249 gives the offset 5, then 1.25, rounded to column 1, whose
    // waypoint lies at 4 - 256 + 2 = -250.
    const float column = nearest(x + kWaypointOrigin - kWaypointInset, cellX_, width_);
    const float row = nearest(kWaypointOrigin - kWaypointInset - z, cellZ_, height_);
    *waypointX = column * cellX_ - kWaypointOrigin + kWaypointInset;
    *waypointZ = kWaypointOrigin - row * cellZ_ - kWaypointInset;
    return true;
}

WalkChecker::WalkChecker(WalkGrid grid) : grid_(std::move(grid)) {}

void WalkChecker::SetGrid(uint16_t mapIndex, WalkGrid grid) {
    std::lock_guard<std::mutex> lock(mutex_);
    mapGrids_[mapIndex] = std::move(grid);
}

// A map without a grid of its own falls back to the one given at construction. The reference
// points into the checker, so it is good only while the caller holds the lock.
const WalkGrid& WalkChecker::Grid() const {
    const auto own = mapGrids_.find(mapIndex_);
    return own == mapGrids_.end() ? grid_ : own->second;
}

// Both remembered positions become the starting point, so the first step is measured from there
// alone. Failures gathered earlier are kept, while the step count begins again.
void WalkChecker::Start(uint32_t playerId, uint16_t mapIndex, float x, float z, float speed) {
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = true;
    playerId_ = playerId;
    mapIndex_ = mapIndex;
    x_ = fromX_ = x;
    z_ = fromZ_ = z;
    speed_ = speed;
    lastState_ = 0;
    steps_ = 0;
}

void WalkChecker::Install(PeerServer& server) {
    server_ = &server;
    server.SetHandler(Port::kGame, kWalkStep, [this](Link&, const ByteReader& request) { Check(request); });
}

void WalkChecker::Fail(const std::string& line) {
    failures_.push_back(line);
    if (server_) server_->Log("walk check: " + line);
}

void WalkChecker::Check(const ByteReader& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted before the checks, so a malformed report is still a step and Finish does not
    // complain of none.
    const int step = ++steps_;
    const std::string name = "step " + std::to_string(step) + ": ";
    if (!started_) {
        Fail(name + "reported before the player entered the scene");
        return;
    }
    // Leaving here keeps the reads below, which reach byte 28, inside the request. The later
    // checks do not return, so one step can add several failures.
    if (request.Size() != kStepBytes || request.SizeField() != kStepBytes) {
        Fail(name + "size " + std::to_string(request.Size()) + " (field " +
             std::to_string(request.SizeField()) + "), not 28");
        return;
    }
    if (request.U32(4) != playerId_)
        Fail(name + "id " + std::to_string(request.U32(4)) + " is not the player's");
    if (request.U16(8) != mapIndex_)
        Fail(name + "map " + std::to_string(request.U16(8)) + " is not the player's");
    if (request.U16(10) != 0) Fail(name + "bytes 10 and 11 are not zero");
    float x, z;
    const uint32_t xBits = request.U32(12), zBits = request.U32(16);
    std::memcpy(&x, &xBits, 4);
    std::memcpy(&z, &zBits, 4);
    const int32_t state = request.I32(24);
    const float distance = std::hypot(x - x_, z - z_);
    const bool throughWaypoint =
        lastState_ == kWalkingState && state == kWalkingState && TurnsAtWaypoint(x, z);
    // Written as a negated <= so that a NaN distance fails as well.
    if (!(DistanceFromLastStep(x, z) <= speed_ + kTolerance) && !throughWaypoint)
        Fail(name + Point(x, z) + " lies " + std::to_string(distance) + " from " + Point(x_, z_) +
             ", farther than one step");
    if (Grid().IsBlocked(x, z)) Fail(name + Point(x, z) + " is blocked");
    // The reported point is taken over even after a failure, so one jump is not held against the
    // steps that go on from it.
    fromX_ = x_;
    fromZ_ = z_;
    x_ = x;
    z_ = z;
    lastState_ = state;
}

// Measures to the nearest point of the stretch between the last two positions, not just to its
// end. After a move from (0, 0) to (10, 0), the point (6, 3) gives `along` 0.6 and distance 3,
// though it lies 5 from (10, 0). Where both positions coincide the length is 0, and `along` 1
// gives the plain distance without a division by zero.
float WalkChecker::DistanceFromLastStep(float x, float z) const {
    const float dx = x_ - fromX_, dz = z_ - fromZ_;
    const float length = dx * dx + dz * dz;
    const float along =
        length > 0 ? std::clamp(((x - fromX_) * dx + (z - fromZ_) * dz) / length, 0.0f, 1.0f) : 1.0f;
    return std::hypot(x - (fromX_ + along * dx), z - (fromZ_ + along * dz));
}

// Allows a step that bends at the waypoint nearest the last position, each leg within one step's
// reach. At speed 5, 4 to the waypoint and 4 beyond it pass, though the ends may be 8 apart. A
// blocked waypoint excuses nothing.
bool WalkChecker::TurnsAtWaypoint(float x, float z) const {
    float waypointX = 0, waypointZ = 0;
    const WalkGrid& grid = Grid();
    if (!grid.NearestWaypoint(x_, z_, &waypointX, &waypointZ) || grid.IsBlocked(waypointX, waypointZ))
        return false;
    return std::hypot(waypointX - x_, waypointZ - z_) <= speed_ + kTolerance &&
           std::hypot(x - waypointX, z - waypointZ) <= speed_ + kTolerance;
}

void WalkChecker::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (steps_ == 0) Fail("no step was reported");
}

// Moves the player without a step. Both positions are set, so the next report is not measured
// along the path walked before; the map, the last state and the count stay.
void WalkChecker::Place(float x, float z) {
    std::lock_guard<std::mutex> lock(mutex_);
    x_ = fromX_ = x;
    z_ = fromZ_ = z;
}

std::vector<std::string> WalkChecker::Failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

int WalkChecker::Steps() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return steps_;
}

}  // namespace peer
