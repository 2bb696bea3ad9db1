#include "state/main_module_state.h"

#include <cmath>
#include <cstring>

#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "protocol/log_print.h"
#include "scene/path_finder.h"
#include "scene/path_grid.h"
#include "scene/terrain.h"
#include "state/map_names.h"
#include "world/animation_state.h"
#include "world/player.h"
#include "world/world_events.h"

float g_fCameraDistance = 15.0f;
float g_fCameraYaw = 0.0f;
bool g_bFreeCamera = false;
bool g_bClickMove = false;
std::wstring g_strMapNameText;

namespace {

// Named by the application before the client starts.
MainModuleState* g_mainModuleState = nullptr;

// The state where no main module is linked in; it frees its waiting requests as the module does.
class LoneState final : public MainModuleState {
public:
    ~LoneState() {
        if (!pendingRequests) return;
        ClearPendingRequests(*pendingRequests);
        delete pendingRequests;
    }
};

// A ground move is not renewed toward a point this near the player (once one was issued) or
// this near the destination of the move under way.
constexpr float kMoveRenewDistance = 0.3f;
constexpr float kSameDestination = 0.2f;
// The automatic path's node a player stands on: nearer than this, it goes on to the next.
constexpr float kNodeReached = 0.4f;

// The world point of the automatic path's node `index`: the middle of its cell, counted from
// the map's north-west corner.
v3d::Vector3 PathNodePoint(int32_t index) {
    const MapHeader& header = g_pTerrain->GetHeader();
    return v3d::Vector3(static_cast<float>(PathCols[index]) * header.cellSizeX - 256.0f + 2.0f, 0.0f,
                        256.0f - static_cast<float>(PathRows[index]) * header.cellSizeZ - 2.0f);
}

}  // namespace

MainModuleState& GetMainModuleState() {
    if (g_mainModuleState) return *g_mainModuleState;
    static LoneState lone;
    return lone;
}

void SetMainModuleState(MainModuleState* state) { g_mainModuleState = state; }

void MainModuleState::ClearScene() {
    registry.ClearScene();
    // What was cast here ends here. The main player stays in the registry, and his spells, the
    // click marker and a ground skill's aim would otherwise stand at this place's points on the
    // next map's ground; his status effect is his own and goes with him.
    if (SpellManager* spells = SpellManager::Existing())
        spells->StopAllBut(MainPlayer ? MainPlayer->statusSpell : nullptr);
    clickMarkerScale = 0.0f;
    if (MainPlayer) {
        MainPlayer->pendingGroundSkill = 0;
        MainPlayer->pendingGroundSkillId = -1;
    }
    SetAutoFighting(false);
    m_bAutoAttack = false;
    if (MainPlayer) SetState(MainPlayer, STATE_STAND);
}

void MainModuleState::SetCombatMode(bool on) {
    if (on == m_bAutoAttack) return;
    m_bAutoAttack = on;
    if (on) ringPulse = 2.0f;
}

void MainModuleState::ToggleAutoFight() {
    autoSeekActive = false;
    buttonHeld = false;
    if (MainPlayer) {
        anchor.x = MainPlayer->position.x;
        anchor.z = MainPlayer->position.z;
    }
    autoFightCounter = 0;
    SetAutoFighting(!m_bIsRobot);
    if (MainPlayer) MainPlayer->ClearTarget();
}

void MainModuleState::StopAutoFight() {
    if (!m_bIsRobot) return;
    SetAutoFighting(false);
    // What automatic fighting started goes with it: the swings at its target and a skill waiting
    // for the player to come within reach.
    SetCombatMode(false);
    if (MainPlayer) MainPlayer->pendingSkillBarRequest = 0;
}

void MainModuleState::SetAutoFighting(bool on) {
    if (on == m_bIsRobot) return;
    m_bIsRobot = on;
    WorldEvents().Raise(AutoFightSwitched{on});
}

const wchar_t* GetMapNameText(int32_t mapIndex) {
    TextTable* texts = TextTable::Instance();
    bool listed = mapIndex >= 0 && static_cast<size_t>(mapIndex) < g_vecMapNames.size();
    g_strMapNameText = listed ? texts->GetMessage(g_vecMapNames[static_cast<size_t>(mapIndex)].c_str())
                              : texts->GetMessage("Offline");
    return g_strMapNameText.c_str();
}

float GroundDistance(const v3d::Vector3& a, const v3d::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void MoveMainPlayerToGroundPoint(MainModuleState* module) {
    CPlayer* player = MainPlayer;
    if (player == nullptr) return;
    const int32_t state = player->state;
    if (state == STATE_ATTACK || state == STATE_PERFORM || state == STATE_HIT || state == STATE_DEAD ||
        player->stall.open != 0 || player->movementLockTime > 0.0f)
        return;
    const v3d::Vector3& ground = module->groundPoint;
    if (module->moveIssued && player->GroundDistanceTo(ground) < kMoveRenewDistance) return;
    module->moveIssued = true;
    const bool running = state == STATE_MOVE;
    if (running && GroundDistance(ground, player->destination) < kSameDestination) return;
    const bool stepPending = player->stepPending != 0;
    const int result = player->MoveTo(ground.x, ground.z, module->buttonHeld);
    if (result == CGameObject::kMoveBlocked) return;
    // A cast in progress is broken off by the move order instead: the server is asked to end it.
    if (player->state == STATE_CAST || player->state == kStateCastAiming) {
        player->InterruptCast(false);
        return;
    }
    if (!running) SetState(player, STATE_MOVE);
    if (!(running && !stepPending) && result == CGameObject::kMoveStarted) {
        g_bClickMove = true;
        player->DropPendingStep();
    }
}

void StartAutoSeekWay(float goalX, float goalZ) {
    MainModuleState& module = GetMainModuleState();
    module.StopAutoFight();
    module.talkOnArrival = 0;
    module.buttonHeld = false;
    module.m_bAutoAttack = false;
    CPlayer* player = MainPlayer;
    if (player == nullptr || g_pTerrain == nullptr) return;

    int32_t startCol = 0, startRow = 0, goalCol = 0, goalRow = 0;
    g_pTerrain->WorldToCell(goalX, goalZ, goalCol, goalRow);
    g_pTerrain->WorldToCell(player->GetPosition().x, player->GetPosition().z, startCol, startRow);
    std::memset(PathCols, 0, sizeof PathCols);
    std::memset(PathRows, 0, sizeof PathRows);
    const int count = FindPath(startCol, startRow, goalCol, goalRow);
    // The search walks toward the reachable cell nearest an unreachable goal, or nowhere at all:
    // either way the player is told, not left wondering why the walk stops short.
    if (count <= 0 || PathCols[count - 1] != goalCol || PathRows[count - 1] != goalRow)
        WorldEvents().Raise(PlayerNotice{.board = PlayerNotice::Board::Personal,
                                         .channel = PERSONAL_MSG_OTHER,
                                         .key = "SeekWayUnreachable"});
    module.autoSeekActive = true;
    module.autoSeekIndex = 0;
    module.autoSeekCount = count;
    LogPrint("start ASart: %d, %d - %d, %d", startCol, startRow, goalCol, goalRow);

    if (count > 0) {
        module.autoSeekIndex = 1;
        if (module.autoSeekIndex < count) {
            module.groundPoint = PathNodePoint(module.autoSeekIndex);
            if (player->GroundDistanceTo(module.groundPoint) >= kNodeReached) {
                MoveMainPlayerToGroundPoint(&module);
                return;
            }
            // Standing on the node already: on to the next one, when the path has one.
            ++module.autoSeekIndex;
            if (module.autoSeekIndex < count) {
                module.groundPoint = PathNodePoint(module.autoSeekIndex);
                MoveMainPlayerToGroundPoint(&module);
                ++module.autoSeekIndex;
                if (module.autoSeekIndex < count) return;
            }
        }
    }
    module.autoSeekActive = false;
}

bool ContinueAutoSeekWay() {
    MainModuleState& module = GetMainModuleState();
    CPlayer* player = MainPlayer;
    if (!module.autoSeekActive || player == nullptr || g_pTerrain == nullptr) return false;
    while (module.autoSeekIndex < module.autoSeekCount) {
        module.groundPoint = PathNodePoint(module.autoSeekIndex++);
        if (player->GroundDistanceTo(module.groundPoint) >= kNodeReached) {
            MoveMainPlayerToGroundPoint(&module);
            return true;
        }
    }
    module.autoSeekActive = false;
    return false;
}
