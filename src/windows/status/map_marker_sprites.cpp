/*
 * Makes, moves and removes the small picture widgets that stand for map markers; where a marker
 * lies and whether it shows is settled by the other MapMarkers methods and only drawn here. A
 * marker can exist before there is a frame to draw on: its sprite then stays empty until
 * AttachMarkers makes it. Sprites are given up through DropSprite.
 */
#include <string>

#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/status/map_markers.h"

namespace {

// How a marker looks: the widget template lending its font, its side and its cell in the atlas.
struct MarkerLook {
    const char* widget;
    int32_t side;
    float u;
    float v;
};

// MakeSprite indexes this table by Kind, so the rows must stay in that enum's order.
constexpr MarkerLook kMarkerKindLooks[MapMarkers::kKinds] = {
    {"T_NormalText", 8, 164.0f, 222.0f},  // neutral monster
    {"T_NormalText", 8, 260.0f, 226.0f},  // same-camp monster
    {"T_NormalText", 8, 260.0f, 234.0f},  // other-camp monster
    {"T_Window", 8, 268.0f, 226.0f},      // same-camp player
    {"T_Window", 8, 268.0f, 234.0f},      // other-camp player
    {"T_Window", 12, 162.0f, 198.0f},     // NPC
};
constexpr MarkerLook kMarkerTeamLook = {"T_Window", 12, 162.0f, 210.0f};
constexpr MarkerLook kMarkerPlayerLook = {"T_Window", 12, 162.0f, 186.0f};
// The main player's marker stands at the mini map's centre.
constexpr UI::GUIRect kMarkerOwnRect{100.0f, 112.0f, 77.0f, 89.0f};

// GUIRect takes top, bottom, left, right, so y comes first. A centre of (100, 50) with half 6
// gives 44, 56, 94, 106, a 12-pixel square.
UI::GUIRect MarkerSpriteRect(MapPoint centre, int32_t half) {
    return UI::GUIRect{static_cast<float>(centre.y - half), static_cast<float>(centre.y + half),
                       static_cast<float>(centre.x - half), static_cast<float>(centre.x + half)};
}

UI::GUIText* MakeMarkerSprite(UI::IGUIElement* frame, const MarkerLook& look, const UI::GUIRect& rect,
                              bool shown) {
    if (!frame || !g_pGUIManager) return nullptr;
    const WidgetTemplate* widget = InterfaceMgr::GetInstance()->GetTemplate(look.widget);
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    UI::GUIText* sprite = g_pGUIManager->AddText(rect, frame, -1);
    sprite->Create(atlas.c_str(), widget ? widget->GetFont() : nullptr, Color(1.0f, 1.0f, 1.0f, 1.0f));
    sprite->SetTexturePos(look.u, look.v);
    sprite->SetVisible(shown);
    return sprite;
}

}  // namespace

MapMarkers::~MapMarkers() {
    for (auto& kind : markers_)
        for (auto& [id, marker] : kind) DropSprite(marker.sprite);
    for (auto& [id, team] : teamMarkers_) DropSprite(team.marker.sprite);
    DropSprite(playerMarker_);
}

void MapMarkers::AttachMarkers(UI::IGUIElement* frame, UI::IEventReceiver* receiver) {
    // Both are set before the loops because MakeSprite reads them.
    frame_ = UI::ElementRef<UI::IGUIElement>(frame);
    receiver_ = receiver;
    for (int32_t kind = 0; kind < kKinds; ++kind)
        for (auto& [id, marker] : markers_[kind])
            if (!marker.sprite) MakeSprite(marker, static_cast<Kind>(kind), false);
    // The kind passed here has no effect: with team true, MakeSprite picks the team look and never
    // consults it.
    for (auto& [id, team] : teamMarkers_)
        if (!team.marker.sprite) MakeSprite(team.marker, kNpc, true);
}

void MapMarkers::CreatePlayerMarker() {
    // A repeated call keeps the existing marker; a call that failed for want of a frame leaves the
    // reference empty, so a later one can succeed.
    if (view_ != View::kMiniMap || playerMarker_) return;
    playerMarker_ =
        UI::ElementRef<UI::GUIText>(MakeMarkerSprite(frame_.Get(), kMarkerPlayerLook, kMarkerOwnRect, true));
}

void MapMarkers::MakeSprite(Marker& marker, Kind kind, bool team) {
    const MarkerLook& look = team ? kMarkerTeamLook : kMarkerKindLooks[kind];
    UI::GUIText* sprite =
        MakeMarkerSprite(frame_.Get(), look, MarkerSpriteRect(marker.centre, marker.half), marker.shown);
    // The empty reference is what lets AttachMarkers find this marker and try again.
    if (!sprite) return;
    // The world map names NPCs and members under the mouse; the mini map only members.
    if (team || (kind == kNpc && view_ == View::kWorldMap)) sprite->SetEventReceiver(receiver_);
    marker.sprite = UI::ElementRef<UI::GUIText>(sprite);
}

void MapMarkers::PlaceSprite(Marker& marker) const {
    UI::GUIText* sprite = marker.sprite.Get();
    if (!sprite) return;
    const UI::GUIRect rect = MarkerSpriteRect(marker.centre, marker.half);
    // Comparing one corner is enough, since a marker's half is set when it is added and its size
    // never changes afterwards.
    if (sprite->GetRelativeRect().top != rect.top || sprite->GetRelativeRect().left != rect.left)
        sprite->SetRect(rect);
    // Outside the position check, because hiding a marker changes its visibility without moving
    // it.
    sprite->SetVisible(marker.shown);
}

void MapMarkers::DropSprite(UI::ElementRef<UI::GUIText>& ref) {
    // The pointer is taken first, as Reset empties the reference; an already empty one ends at the
    // null check.
    UI::GUIText* sprite = ref.Get();
    ref.Reset();
    if (!sprite) return;
    // Detached before the release, so that the parent's child list does not keep a sprite given up
    // here.
    if (sprite->parent) sprite->parent->RemoveChild(sprite);
    sprite->Release();
}
