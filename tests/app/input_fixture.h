#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/main_module.h"
#include "protocol/fake_net_client.h"
#include "v3d/core/vector3.h"
#include "world/creature_fixture.h"

class CGameObject;
class CPlayer;
class CTerrain;

namespace inputtest {

// The main module's input on the creature fixture's scene: the fixture's camera is the game's
// camera, the mouse scale is 1 and requests are caught by an in-memory network client.
class InputTest : public creaturetest::CreatureTest {
protected:
    InputTest();
    ~InputTest() override;
    void SetUp() override;
    void TearDown() override;

    // Puts the mouse on the pixel of the design screen that shows the world point.
    void AimAt(const v3d::Vector3& point);
    // The mouse on the middle of the object's box, and the hover pick run.
    void Hover(CGameObject* object);
    // Another player, "rival", dressed and placed, of that faction and level.
    CPlayer* Player(int32_t id, float x, float z, uint8_t faction, uint8_t level);
    // Loads a map of 128 x 128 cells of 4 units, walkable but for the given cells (column, row),
    // as the terrain, and copies its walk grid into the path grid.
    void LoadMap(const std::vector<std::pair<int, int>>& blockedCells = {});

    // The main module itself, whose input these tests drive.
    CMainModule& module();

    FakeNetClient net;

private:
    std::unique_ptr<CTerrain> terrain_;
};

}  // namespace inputtest
