/*
 * Turns the mouse position and the player's target into marks on the ground, a cursor kind, a glow
 * on the monster under the mouse and a name label. The ground marks are named nodes under the
 * world's scene root, looked up at each use and then moved, scaled, shown or hidden, not made
 * anew. UpdateHover writes registry.hovered and hoverHostile; UpdateCursorKind reads the flag and
 * DrawHoverLabel the object, so the pick has to run before them to give the current result. The
 * target rings depend on the player's target alone, not on the hover.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/interface_hit.h"
#include "app/main_module.h"
#include "app/main_window_procedure.h"
#include "effects/skill_controler_info.h"
#include "effects/skill_record.h"
#include "state/client_config.h"
#include "state/debug_text.h"
#include "state/engine_handles.h"
#include "v3d/core/camera.h"
#include "v3d/core/matrix4.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/core/viewport.h"
#include "v3d/d3d9/render_system.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "world/combat.h"
#include "world/monster.h"
#include "world/name_text.h"
#include "world/object_drawing.h"
#include "world/player.h"

extern v3d::Camera* g_pCamera;

namespace {

// The ground decals the rings and the click marker are.
constexpr const char* kFriendlyRing = "ui_target";
constexpr const char* kHostileRing = "ui_target_enemy";
constexpr const char* kClickMarker = "ui_mouseclick";
constexpr const char* kAreaMarker = "skill_rangeselect";
// A ring is this much wider than its target's selection radius and floats this high.
constexpr float kRingScale = 1.2f;
constexpr float kRingHeight = 0.2f;
// Where the rings wait, under the ground, while there is no target.
constexpr float kRingParkedHeight = -10.2f;
// The pulse of the hostile ring shrinks by this per interface step down to its rest.
constexpr float kPulseStep = 0.2f;
constexpr float kPulseRest = 1.0f;
constexpr float kClickMarkerHeight = 0.1f;
constexpr float kClickMarkerShrink = 0.15f;
constexpr float kAreaMarkerHeight = 0.1f;
// The cursor kinds the window procedure shows: the attack cursor, and the aiming cursor of a
// ground skill waiting for its point.
constexpr int32_t kCursorAttack = 1;
constexpr int32_t kCursorAim = 2;
constexpr int32_t kCursorHand = 3;
// The engine's blend factor codes: a hovered monster adds its colour over what lies behind.
constexpr int32_t kBlendZero = 0;
constexpr int32_t kBlendOne = 1;
constexpr int32_t kBlendSourceColour = 2;
// The label's lines stack upward this far apart; a monster's label sits further left.
constexpr int kLabelLineHeight = 15;
constexpr int kMonsterLabelShift = 25;

struct Rgba {
    float r, g, b, a;
};
constexpr Rgba kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba kYellow{1.0f, 1.0f, 0.0f, 1.0f};

// Null when the world has no root or no such child. PlaceDecal and ParkDecal accept that, so a
// missing mark is simply not drawn.
v3d::OctreeSceneNode* Decal(const char* name) {
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    return root != nullptr ? root->get_child(name) : nullptr;
}

void PlaceDecal(v3d::OctreeSceneNode* node, float x, float y, float z, float scale) {
    if (node == nullptr) return;
    node->set_position(v3d::Vector3(x, y, z));
    node->set_scale(v3d::Vector3(scale, scale, scale));
}

// Only the position changes; the node keeps its scale and visibility, which UpdateTargetRings sets
// again when it next places a ring.
void ParkDecal(v3d::OctreeSceneNode* node) {
    if (node != nullptr) node->set_position(v3d::Vector3(0.0f, kRingParkedHeight, 0.0f));
}

// NPCs and hidden objects are not hostile whatever their faction.
bool IsHostile(const CGameObject& object, const CPlayer& player) {
    return (object.kind == OBJECT_PLAYER || object.kind == OBJECT_MONSTER) &&
           object.faction != player.faction;
}

// The test is against the object's box, so a hit can lie a little beside the drawn shape.
bool UnderMouse(CGameObject& object) {
    AvatarModel& model = object.GetModel();
    return PickObject(model.entity, model.node);
}

// The label point of the object on the screen: its position raised by its name height, through
// the camera and the viewport. False without a camera or viewport.
bool LabelPoint(const CGameObject& object, int& x, int& y) {
    v3d::RenderSystem* system = v3d::get_root() != nullptr ? v3d::get_root()->get_render_system() : nullptr;
    v3d::Viewport* viewport = system != nullptr ? system->get_viewport() : nullptr;
    if (g_pCamera == nullptr || viewport == nullptr) return false;
    v3d::Matrix4 viewProjection;
    g_pCamera->get_view_projection_matrix(viewProjection);
    const v3d::Vector3& at = object.GetPosition();
    v3d::Vector3 projected;
    v3d::Matrix4::transform_coord(projected, v3d::Vector3(at.x, at.y + object.labelHeight, at.z),
                                  viewProjection);
    const auto width = static_cast<float>(viewport->get_width());
    const auto height = static_cast<float>(viewport->get_height());
    // Projected coordinates run from -1 to 1 with y upward, while pixels grow downward, hence the
    // minus for y. In an 800 by 600 viewport at (0, 0), a projected (0.5, 0.5) gives 400 + 200 =
    // 600 and 300 - 150 = 150.
    x = LabelPixel(static_cast<float>(viewport->get_left()) + width / 2 + projected.x * width / 2);
    y = LabelPixel(static_cast<float>(viewport->get_top()) + height / 2 - projected.y * height / 2);
    return true;
}

// Lines centred on x (4 pixels a byte), the first at y and each further one a line higher.
void DrawLabelLines(const std::vector<std::string>& lines, int x, int y, Rgba colour) {
    for (const std::string& line : lines) {
        // Half a line's width is 4 pixels times its bytes, so a 10-byte line starts 40 pixels left
        // of x. The count is in bytes, not characters: a double-byte character counts as two.
        DrawDebugText(x - kLabelPixelsPerByte * static_cast<int>(line.size()), y, colour.r, colour.g,
                      colour.b, colour.a, "%s", line.c_str());
        y -= kLabelLineHeight;
    }
}

}  // namespace

void CMainModule::ParkTargetRings() {
    ParkDecal(Decal(kFriendlyRing));
    ParkDecal(Decal(kHostileRing));
}

void CMainModule::UpdateTargetRings() {
    CPlayer* player = MainPlayer;
    v3d::OctreeSceneNode* friendly = Decal(kFriendlyRing);
    v3d::OctreeSceneNode* hostile = Decal(kHostileRing);
    CGameObject* target = player != nullptr ? player->GetTarget() : nullptr;
    // A player who is its own target gets no ring either. The pulse is left as it is while the
    // rings are parked.
    if (target == nullptr || target == player) {
        ParkDecal(friendly);
        ParkDecal(hostile);
        return;
    }
    const v3d::Vector3& at = target->GetPosition();
    // For a shadowScale of 2 the ring is scaled to 2.4.
    const float size = kRingScale * target->shadowScale;
    // Showing one ring goes with hiding the other, so switching from a friendly to a hostile
    // target leaves no ring behind at the old place.
    if (!IsHostile(*target, *player)) {
        PlaceDecal(friendly, at.x, kRingHeight, at.z, size);
        ShowNode(friendly, true);
        ShowNode(hostile, false);
        return;
    }
    PlaceDecal(hostile, at.x, kRingHeight, at.z, size * ringPulse);
    ShowNode(hostile, true);
    ShowNode(friendly, false);
    // Shrinks after the ring is placed, so a pulse of 1.5 is drawn at 1.5, 1.3 and 1.1 and then
    // stays at 1.0, as 0.9 is raised to the rest. A lower value, such as the 0 Release leaves, is
    // raised to 1.0 after one step.
    ringPulse -= kPulseStep;
    if (ringPulse < kPulseRest) ringPulse = kPulseRest;
}

// Works in three stages: take the glow off the monster hovered last, pick again, put the glow on
// the new one. The first needs registry.hovered as the last call left it, so it must come before
// the reset; otherwise a monster the mouse has left would go on glowing.
void CMainModule::UpdateHover() {
    const std::vector<CGameObject*>& objects = registry.Objects();
    if (objects.empty()) return;
    CPlayer* player = MainPlayer;
    if (CGameObject* previous = registry.hovered; previous != nullptr && previous->kind == OBJECT_MONSTER) {
        AvatarModel& model = previous->GetModel();
        // The entity goes back to the material the registry keeps for its texture, and the model's
        // own pass returns to plain opaque blending: source times one, background times zero.
        if (model.entity != nullptr)
            model.entity->set_render_pass(
                registry.FindMonsterMaterial(static_cast<CMonster*>(previous)->textureName));
        if (model.pass != nullptr) {
            model.pass->source_blend = kBlendOne;
            model.pass->destination_blend = kBlendZero;
        }
    }
    registry.hovered = nullptr;
    hoverHostile = false;
    // Over a window nothing in the world is hovered. The return comes after the glow and the hover
    // were cleared, so moving onto a window also ends the old highlight.
    if (OnInterface(static_cast<float>(g_ptCursor.x) * g_fMouseScaleX,
                    static_cast<float>(g_ptCursor.y) * g_fMouseScaleY))
        return;
    for (CGameObject* object : objects) {
        // A dead monster can be picked only while it still has something to drop; an empty corpse
        // does not block what lies behind it.
        if (object->kind == OBJECT_MONSTER && object->state == STATE_DEAD &&
            static_cast<CMonster*>(object)->dropCount < 1)
            continue;
        if (!UnderMouse(*object)) continue;
        // Objects are tried in registry order, not by distance. With a friendly player, an NPC and
        // a hostile monster under the mouse in that order, the player is replaced by the NPC, the
        // loop ends there and hoverHostile stays false.
        registry.hovered = object;
        // Friendly players and monsters may stand in front of what the player means to click:
        // a later hit replaces them.
        if (object->kind == OBJECT_HIDDEN || object->kind == OBJECT_NPC) break;
        if (player != nullptr && IsHostile(*object, *player)) {
            hoverHostile = true;
            break;
        }
    }
    CGameObject* hovered = registry.hovered;
    if (hovered != nullptr && hovered != player && hovered->kind == OBJECT_MONSTER) {
        AvatarModel& model = hovered->GetModel();
        if (model.entity != nullptr && model.pass != nullptr) {
            // The glow is set on the model's own pass, not on the material found by texture name,
            // which other monsters with the same texture may be using.
            model.entity->set_render_pass(model.pass.get());
            model.pass->source_blend = kBlendOne;
            // The result is source plus background times source: 0.5 over 0.4 gives 0.5 + 0.2 =
            // 0.7, brighter than the 0.5 of opaque drawing.
            model.pass->destination_blend = kBlendSourceColour;
        }
    }
}

// A ground skill waiting for its point outranks a hostile hover. The hand is not set here: it
// survives when neither case applies, while any other kind falls back to 0.
void CMainModule::UpdateCursorKind() {
    if (MainPlayer != nullptr && MainPlayer->pendingGroundSkill != 0)
        g_nCursorKind = kCursorAim;
    else if (hoverHostile)
        g_nCursorKind = kCursorAttack;
    else if (g_nCursorKind != kCursorHand)
        g_nCursorKind = 0;
}

void CMainModule::FollowHeldMouse() {
    // A press that landed on an object is meant for that object, so holding the button then must
    // not drag the player to the ground point.
    if (buttonHeld && !objectClicked) MoveMainPlayerToGroundPoint(this);
}

void CMainModule::UpdateClickMarker() {
    v3d::OctreeSceneNode* marker = Decal(kClickMarker);
    if (clickMarkerScale > 0.0f) {
        // Shrinks before drawing: a marker set to 1.0 is first seen at 0.85, then at 0.70. Once
        // the scale is no longer above 0, the next step hides the node.
        clickMarkerScale -= kClickMarkerShrink;
        PlaceDecal(marker, clickMarkerX, kClickMarkerHeight, clickMarkerZ, clickMarkerScale);
        ShowNode(marker, true);
    } else {
        ShowNode(marker, false);
    }
}

void CMainModule::UpdateAreaMarker() {
    CPlayer* player = MainPlayer;
    v3d::OctreeSceneNode* marker = Decal(kAreaMarker);
    if (player == nullptr || player->pendingGroundSkill == 0) {
        areaMarkerSize = 0.0f;
        // Scaled to nothing, not hidden, so the scale PlaceDecal sets is enough to bring it back
        // without a ShowNode.
        if (marker != nullptr) marker->set_scale(v3d::Vector3(0.0f, 0.0f, 0.0f));
        return;
    }
    // The marker covers the ground the skill will strike: the circle of its area radius.
    const SkillControlerInfo* skill = GetSkillControler(player->pendingGroundSkillId, player);
    const SkillRecord* record = skill != nullptr ? skill->record : nullptr;
    areaMarkerSize = record != nullptr ? 2.0f * static_cast<float>(record->range) : 0.0f;
    PlaceDecal(marker, groundPoint.x, kAreaMarkerHeight, groundPoint.z, areaMarkerSize);
}

void CMainModule::DrawHoverLabel() {
    CGameObject* object = registry.hovered;
    CPlayer* player = MainPlayer;
    int x = 0, y = 0;
    // LabelPoint must come last in this test, as it is given the dereferenced object; only when it
    // succeeds are x and y filled in.
    if (object == nullptr || player == nullptr || !LabelPoint(*object, x, y)) return;
    const Rgba factionColour = object->faction == player->faction ? kGreen : kRed;
    switch (object->kind) {
        case OBJECT_PLAYER: {
            std::vector<std::string> lines;
            const char* title = static_cast<CPlayer*>(object)->GetTitleText();
            // The first line is the lowest: a title takes the label point and the name goes 15
            // pixels above it. Without a title the name takes the point itself.
            if (title[0] != '\0') lines.emplace_back(title);
            lines.push_back(object->GetName());
            DrawLabelLines(lines, x, y, object == player ? kGreen : factionColour);
            break;
        }
        case OBJECT_NPC:
        case OBJECT_HIDDEN:
            DrawLabelLines({object->GetName()}, x, y, kYellow);
            break;
        case OBJECT_MONSTER: {
            const auto* monster = static_cast<const CMonster*>(object);
            // Holds 95 bytes and the terminator; snprintf cuts what is longer, so a very long name
            // loses its level first.
            char label[96];
            // With name Wolf, mark A and level 12 the first form reads Wolf(A 12), the other
            // Wolf(L12).
            if (g_bLocaleZhCn)
                std::snprintf(label, sizeof label, "%s(%s %d)", monster->name, monster->attackMark,
                              monster->level);
            else
                std::snprintf(label, sizeof label, "%s(L%d)", monster->name, monster->level);
            DrawLabelLines({label}, x - kMonsterLabelShift, y, factionColour);
            break;
        }
        default:
            break;
    }
}
