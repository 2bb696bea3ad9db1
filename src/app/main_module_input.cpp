#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/interface_hit.h"
#include "app/main_module.h"
#include "app/main_window_procedure.h"
#include "app/window_table.h"
#include "data/text_table.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "protocol/stall_item_request.h"
#include "protocol/talk_npc_request.h"
#include "scene/terrain.h"
#include "state/client_config.h"
#include "state/engine_handles.h"
#include "ui/gui_event.h"
#include "ui/gui_manager.h"
#include "ui/gui_text_entry.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/camera.h"
#include "v3d/core/plane.h"
#include "v3d/core/ray.h"
#include "v3d/core/vector2.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "windows/items/pickup_drops_ui.h"
#include "windows/items/stall_buy_ui.h"
#include "windows/items/trade_ui.h"
#include "windows/services/hand_ui.h"
#include "windows/skills/new_god_skill_ui.h"
#include "windows/social/chat_ui.h"
#include "windows/social/special_msg_ui.h"
#include "windows/social/team_ui.h"
#include "windows/status/target_info.h"
#include "world/animation_state.h"
#include "world/combat.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

// The GUI's design screen, which the camera's rays are taken in.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
// The corners of each face of a box, numbered as AxisBox numbers them (bit 0 the maximum x,
// bit 1 the maximum y, bit 2 the maximum z): a corner and its two neighbours along the face.
constexpr int kBoxFaces[6][3] = {{0, 2, 4}, {1, 3, 5}, {0, 1, 4}, {2, 3, 6}, {0, 1, 2}, {4, 5, 6}};

// The world ray of the camera through the mouse, taken in the design screen; false without a
// camera.
bool MouseRay(v3d::Ray& out) {
    if (g_pCamera == nullptr) return false;
    const v3d::Vector2 point(static_cast<float>(g_ptCursor.x) * g_fMouseScaleX,
                             static_cast<float>(g_ptCursor.y) * g_fMouseScaleY);
    g_pCamera->get_ray(kDesignWidth, kDesignHeight, point, out);
    return true;
}

// The wheel holds the camera this near and this far unless the camera is free.
constexpr float kCameraNearest = 12.0f;
constexpr float kCameraFarthest = 25.0f;
// How far the arrow keys turn the free camera per press.
constexpr float kCameraYawStep = 0.05f;
// NPCs talk to a player nearer than this.
constexpr float kTalkDistance = 5.0f;
// Tab picks hostile monsters nearer than this.
constexpr float kTabRange = 12.0f;
// An approach stops this far short of the target, once the target is this much beyond range.
constexpr float kApproachShort = 1.8f;
constexpr float kApproachSlack = 0.2f;
constexpr uint8_t kNeutralFaction = 2;

// The virtual keys the world answers.
constexpr int32_t kKeyTab = 9;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyRight = 39;

bool CursorHoldsSomething() {
    const HandUI* hand = HandUI::Find();
    return hand && hand->IsHolding();
}

void SendTalkNpc(int32_t npcId) {
    auto request = MakeRequest<MsgTalkNpc>(MSG_TALK_NPC);
    request.npcId = npcId;
    SendRequest(request);
}

void SendStallItem(const CGameObject& owner) {
    auto request = MakeRequest<MsgStallItem>(MSG_STALLITEM);
    request.ownerId = owner.GetID();
    // The name is kept terminated in the request, whatever the object's own field holds.
    std::memcpy(request.ownerName, owner.name,
                std::min(strnlen(owner.name, sizeof owner.name), sizeof request.ownerName - 1));
    SendRequest(request);
}

// A left press on an object. True when the press ends here; otherwise `attack` tells whether
// the press starts an attack, and the press goes on to the move.
bool ClickObject(CMainModule& module, CGameObject* object, bool& attack) {
    CPlayer* player = MainPlayer;
    if (object->kind == OBJECT_PLAYER && object != player && static_cast<CPlayer*>(object)->stall.open != 0) {
        auto* owner = static_cast<CPlayer*>(object);
        StallBuyUI* window = StallBuyUI::Find();
        const bool sameOwner = window && window->IsShown() && window->IsSeller(owner);
        if (window) window->SetSeller(owner);
        if (sameOwner) return true;
        owner->stall.Clear();
        if (window) window->Show(true);
        SendStallItem(*owner);
        player->SetTarget(owner);
        module.SetCombatMode(false);
        return true;
    }
    const TradeUI* trade = TradeUI::Find();
    if (object->kind == OBJECT_NPC && !(trade && trade->IsShown())) {
        if (object->faction != player->faction && object->faction != kNeutralFaction) {
            module.SetCombatMode(false);
            return true;
        }
        const v3d::Vector3& from = player->GetPosition();
        const v3d::Vector3& to = object->GetPosition();
        const float distance = GroundDistance(from, to);
        if (distance < kTalkDistance) {
            SendTalkNpc(object->GetID());
            player->SetTarget(object);
            module.SetCombatMode(false);
            return true;
        }
        // Out of reach the player walks up to the NPC, never fights it, and talks on arrival.
        player->SetTarget(object);
        const float along = (distance - kApproachShort) / distance;
        module.groundPoint =
            v3d::Vector3(from.x + (to.x - from.x) * along, 0.0f, from.z + (to.z - from.z) * along);
        module.moveIssued = false;
        module.talkOnArrival = object->GetID();
        return false;
    }
    if (object->kind == OBJECT_MONSTER && object->state == STATE_DEAD) {
        if (PickupDropsUI* loot = PickupDropsUI::Find()) loot->Fill(static_cast<CMonster*>(object));
        player->SetTarget(object);
        module.SetCombatMode(false);
        return true;
    }
    if (player->GetTarget() != object || player->state == STATE_ATTACK) {
        player->SetTarget(object);
        module.SetCombatMode(false);
        return true;
    }
    if (object->kind == OBJECT_PLAYER) {
        if (object->faction == player->faction) return false;
        if (object->level <= kProtectedLevel || player->level <= kProtectedLevel) {
            if (CSpecialMsgUI* notices = CSpecialMsgUI::Find())
                notices->AddMessage(PERSONAL_MSG_OTHER, TextTable::Instance()->GetMessage("AttackError01"));
            return false;
        }
    }
    attack = true;
    const v3d::Vector3& from = player->GetPosition();
    const v3d::Vector3& to = object->GetPosition();
    const float distance = GroundDistance(from, to);
    // A target on the player's own spot has no way toward it: the player stays.
    if (distance > 0.0f && distance > AttackRangeOf(*object) - kApproachSlack) {
        const float along = (distance - kApproachShort) / distance;
        module.groundPoint =
            v3d::Vector3(from.x + (to.x - from.x) * along, 0.0f, from.z + (to.z - from.z) * along);
        module.moveIssued = false;
    }
    return false;
}

// Tab: the nearest living monster of another faction within reach becomes the target.
void TargetNearestHostileMonster(const SceneRegistry& registry) {
    CPlayer* player = MainPlayer;
    if (player == nullptr) return;
    CGameObject* nearest = nullptr;
    float nearestDistance = kTabRange;
    for (CGameObject* object : registry.Objects()) {
        if (object->kind != OBJECT_MONSTER || object->state == STATE_DEAD ||
            object->faction == player->faction)
            continue;
        const float distance = player->GroundDistanceTo(object->GetPosition());
        if (distance < nearestDistance) {
            nearest = object;
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr) player->SetTarget(nearest);
}

// A focused text box holds the keys: Tab there moves between fields, not the target.
bool TextBoxHoldsKeys() {
    const UI::GUIManager* gui = g_pGUIManager != nullptr ? UI::GUIManager::Instance() : nullptr;
    const auto* box =
        gui != nullptr ? dynamic_cast<const UI::GUITextEntry*>(gui->GetModalElement()) : nullptr;
    return box != nullptr && box->IsFocused();
}

}  // namespace

bool PickObject(v3d::Entity* entity, v3d::OctreeSceneNode* node) {
    v3d::Ray ray;
    if (entity == nullptr || node == nullptr || !MouseRay(ray)) return false;
    // The box is placed at the node's position; the node's turn and scale do not enter.
    v3d::AxisBox box;
    entity->get_bounding_box(box, false);
    v3d::Vector3 position;
    node->get_world_position(position);
    v3d::Vector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = v3d::Vector3((i & 1) ? box.maximum().x : box.minimum().x,
                                  (i & 2) ? box.maximum().y : box.minimum().y,
                                  (i & 4) ? box.maximum().z : box.minimum().z)
                         .add(position);
    for (const auto& face : kBoxFaces) {
        const v3d::Vector3& corner = corners[face[0]];
        v3d::Vector3 normal = corners[face[1]].subtract(corner).cross(corners[face[2]].subtract(corner));
        // A face of a flat box keeps a zero normal, which no ray meets; the other faces answer.
        normal.normalise();
        v3d::Vector3 hit;
        if (ray.intersects(v3d::Plane(corner, normal), &hit) && box.contains(hit.subtract(position)))
            return true;
    }
    return false;
}

bool CMainModule::OnEvent(UI::GUIEvent* event) {
    const bool mouse = event->type == UI::GUIEventMouse;
    const bool leftUp = mouse && event->mouseKind == UI::MouseLeftUp;
    const bool leftDown = mouse && event->mouseKind == UI::MouseLeftDown;
    const bool windowClicked = event->type == UI::GUIEventGUI && event->guiKind == UI::WindowClicked;
    if (CTeamUI* team = CTeamUI::Find(); team && leftUp) team->HideMemberMenu();
    if (TargetInfo* target = TargetInfo::Find(); target && (leftUp || windowClicked)) target->HidePopupMenu();
    if (CChatUI* chat = CChatUI::Find(); chat && (leftDown || windowClicked)) chat->HidePopupMenus();

    if (OfferToWindows(event)) return true;
    // A press or the wheel on a window (a greyed button, its bare background) stays there: the
    // world behind it neither walks, talks nor turns the camera. A release still ends what a
    // press on the world began.
    if (mouse && event->mouseKind != UI::MouseLeftUp && event->mouseKind != UI::MouseRightUp &&
        event->mouseKind != UI::MouseMove &&
        OnInterface(static_cast<float>(event->mouseX), static_cast<float>(event->mouseY)))
        return true;

    if (mouse) {
        switch (event->mouseKind) {
            case UI::MouseLeftDown:
                OnLButtonDown();
                break;
            case UI::MouseRightDown:
                OnRButtonDown();
                break;
            case UI::MouseLeftUp:
                OnLButtonUp();
                break;
            case UI::MouseRightUp:
                OnRButtonUp();
                break;
            case UI::MouseWheel:
                g_fCameraDistance -= static_cast<float>(event->wheel);
                if (!g_bFreeCamera) {
                    if (g_fCameraDistance <= kCameraNearest) g_fCameraDistance = kCameraNearest;
                    if (g_fCameraDistance >= kCameraFarthest) g_fCameraDistance = kCameraFarthest;
                }
                break;
            default:
                break;
        }
    }
    HandUI* hand = HandUI::Find();
    return hand && hand->OnEvent(event);
}

void CMainModule::OnLButtonDown() {
    autoSeekActive = false;
    // Whatever the press goes on to do, or though it goes no further, automatic fighting ends
    // with what it started: a swing at its target after the press would be a fight the player
    // no longer sees running.
    StopAutoFight();
    talkOnArrival = 0;
    CPlayer* player = MainPlayer;
    if (player == nullptr || player->state == STATE_DEAD) return;
    player->clickFlag = 1;
    objectClicked = false;
    if (player->state == STATE_HIT || player->state == STATE_PERFORM || CursorHoldsSomething()) return;

    CGameObject* hovered = registry.hovered;
    const bool hit = hovered != nullptr && PickObject(hovered->GetModel().entity, hovered->GetModel().node);
    // A ground skill waiting for its point takes the press as that point.
    if (player->pendingGroundSkill != 0) {
        CastGroundSkill(player, this);
        return;
    }
    bool attack = false;
    if (!registry.Objects().empty() && hit) {
        objectClicked = true;
        if (ClickObject(*this, hovered, attack)) return;
    }

    if (CursorHoldsSomething()) return;
    buttonHeld = true;
    if (!objectClicked) {
        clickMarkerX = groundPoint.x;
        clickMarkerZ = groundPoint.z;
        clickMarkerScale = 1.0f;
        player->clickDestination = v3d::Vector3(groundPoint.x, 0.0f, groundPoint.z);
    }
    if (TargetInfo* target = TargetInfo::Find()) target->SetFollowing(false);
    SetCombatMode(attack);
    // The press orders a move (a press mid-swing never attacks), and breaks off the swing under
    // way as a move order breaks off a cast: its blow went to the server with the attack, the
    // rest of the swing is only its picture, and a player who clicks away walks away.
    if (player->state == STATE_ATTACK) SetState(player, STATE_SETOUT);
    MoveMainPlayerToGroundPoint(this);
}

void CMainModule::TalkOnArrival() {
    if (talkOnArrival == 0) return;
    CPlayer* player = MainPlayer;
    if (player != nullptr && player->state == STATE_MOVE) return;
    CGameObject* npc = FindObjectByServerId(talkOnArrival);
    talkOnArrival = 0;
    if (player == nullptr || npc == nullptr || npc->kind != OBJECT_NPC || player->GetTarget() != npc ||
        player->GroundDistanceTo(npc->GetPosition()) >= kTalkDistance)
        return;
    SendTalkNpc(npc->GetID());
}

void CMainModule::OnLButtonUp() {
    buttonHeld = false;
    objectClicked = false;
    CPlayer* player = MainPlayer;
    if (player == nullptr || g_pTerrain == nullptr) return;
    const v3d::Vector3& at = player->GetPosition();
    if (g_pTerrain->IsBlocked(at.x + player->stepX, at.z + player->stepZ) &&
        player->state != kStateCastAiming)
        SetState(player, STATE_STAND);
}

void CMainModule::OnRButtonDown() {
    CPlayer* player = MainPlayer;
    if (player == nullptr) return;
    player->pendingSkillBarRequest = 0;
    // The right button takes back a ground skill waiting for its point, and does nothing else.
    if (player->pendingGroundSkill != 0) {
        player->pendingGroundSkill = 0;
        player->pendingGroundSkillId = -1;
        return;
    }
    CGameObject* hovered = registry.hovered;
    if (hovered == nullptr || !PickObject(hovered->GetModel().entity, hovered->GetModel().node)) return;
    // Straight onto the target: the dialogue windows of the old one stay as they are.
    player->target = hovered;
    if (NewGodSkillUI* godSkills = NewGodSkillUI::Find()) godSkills->UseSlot();
}

void CMainModule::OnKeyDown(int32_t virtualKey) {
    switch (virtualKey) {
        case kKeyTab:
            if (!TextBoxHoldsKeys()) TargetNearestHostileMonster(registry);
            break;
        case kKeyEnter:
            if (CChatUI* chat = CChatUI::Find()) chat->HandleEditKey();
            break;
        case kKeyLeft:
            if (g_bFreeCamera) g_fCameraYaw -= kCameraYawStep;
            break;
        case kKeyRight:
            if (g_bFreeCamera) g_fCameraYaw += kCameraYawStep;
            break;
        default:
            break;
    }
}
