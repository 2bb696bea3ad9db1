/*
 * Points the client's globals at a creature scene, turns world points into cursor positions, and
 * builds small map files in memory. The base fixture has to be set up first, because the camera
 * comes from its scene. Hovering goes through aiming, which leaves its result in the shared cursor
 * before the module's hover update runs.
 */
#include <cmath>
#include <string>

#include "app/input_fixture.h"
#include "app/main_module.h"
#include "protocol/message_pump.h"
#include "scene/map_file.h"
#include "scene/terrain.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "v3d/core/camera.h"
#include "v3d/core/matrix4.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/player.h"

namespace inputtest {

namespace {

template <class T>
void Append(std::string& out, const T& value) {
    // Copies the object's raw bytes, so the argument's type fixes the field's width in the file:
    // 0.0f and uint32_t{0} each add four bytes. Only trivially copyable types fit here.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

InputTest::InputTest() = default;
InputTest::~InputTest() = default;

void InputTest::SetUp() {
    CreatureTest::SetUp();
    g_pCamera = scene->get_camera("mcamera");
    g_fMouseScaleX = g_fMouseScaleY = 1.0f;
    g_ptCursor = {};
    g_pNetClient = &net;
}

void InputTest::TearDown() {
    // The global goes first so that it never points at a destroyed terrain.
    g_pTerrain = nullptr;
    terrain_.reset();
    g_pNetClient = nullptr;
    g_pCamera = nullptr;
    g_ptCursor = {};
    // A test that played a larger window leaves the next one, of any fixture, the design screen.
    g_fMouseScaleX = g_fMouseScaleY = 1.0f;
    CreatureTest::TearDown();
}

CMainModule& InputTest::module() { return GetMainModule(); }

void InputTest::AimAt(const v3d::Vector3& point) {
    v3d::Matrix4 viewProjection;
    g_pCamera->get_view_projection_matrix(viewProjection);
    v3d::Vector3 projected;
    v3d::Matrix4::transform_coord(projected, point, viewProjection);
    // Projected x and y run from -1 to 1 over a 1024 x 768 screen, and y is flipped because pixel
    // rows grow downwards. A point projected to (0, 0) lands on (512, 384), and one at (-1, 1) on
    // (0, 0).
    g_ptCursor.x = static_cast<int32_t>(std::lround((projected.x + 1.0f) * 512.0f));
    g_ptCursor.y = static_cast<int32_t>(std::lround((1.0f - projected.y) * 384.0f));
}

void InputTest::Hover(CGameObject* object) {
    v3d::AxisBox box;
    object->GetModel().entity->get_bounding_box(box, false);
    v3d::Vector3 centre;
    box.get_centre(centre);
    // The box centre is relative to the object, hence the added position.
    AimAt(object->GetPosition().add(centre));
    module().UpdateHover();
}

CPlayer* InputTest::Player(int32_t id, float x, float z, uint8_t faction, uint8_t level) {
    CPlayer* player = module().registry.AddPlayer(id, "rival", x, z, 1);
    player->CreateAvatar();
    player->SetPosition(x, z);
    player->faction = faction;
    player->level = level;
    return player;
}

void InputTest::LoadMap(const std::vector<std::pair<int, int>>& blockedCells) {
    constexpr int kCells = 128;
    constexpr int kSub = static_cast<int>(kSubCellsPerCell);
    MapHeader header{};
    header.width = header.height = kCells;
    header.cellSizeX = header.cellSizeZ = 4.0f;
    std::string file;
    Append(file, header);
    Append(file, 0.0f);         // angle
    Append(file, uint32_t{0});  // materials
    file.append(16, '\0');
    Append(file, uint32_t{0});  // scene nodes
    std::string grid(static_cast<size_t>(kCells * kSub) * kCells * kSub, '\0');
    // The grid holds one byte per sub-cell, row after row. Cell (2, 1) therefore marks a kSub by
    // kSub square starting at column 2 * kSub of row kSub.
    for (const auto& [column, row] : blockedCells)
        for (int y = 0; y < kSub; ++y)
            for (int x = 0; x < kSub; ++x)
                grid[static_cast<size_t>(row * kSub + y) * kCells * kSub + column * kSub + x] = 1;
    file += grid;
    dir_.Write("Map/input.hmp", file);
    terrain_ = std::make_unique<CTerrain>();
    g_pTerrain = terrain_.get();
    terrain_->LoadMap("input.hmp");
    GetMainModule().CopyWalkGrid();
}

}  // namespace inputtest
