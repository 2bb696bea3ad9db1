/*
 * Runs the corner map: Init builds two frames and their elements, then Update works on timers
 * while OnEvent answers the mouse. Each refresh takes the region name first, then scrolls the
 * picture so that the player stands in the middle of the view, then writes the coordinates. Clicks
 * and hovers go the other way, from a screen point through the picture's texture corner back to a
 * world position. SendPing and OnPingAnswer take turns on one flag, which lets only one ping be
 * out at a time. An inert window ignores updates and events.
 */
#include "windows/status/min_map.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/text_convert.h"
#include "data/text_table.h"
#include "platform/win/clock.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/design_scale.h"
#include "windows/services/suspend_win.h"
#include "windows/status/godward_map.h"
#include "world/player.h"

namespace {

constexpr size_t kMinMapMaxName = 1024;

// All four edges count as inside.
bool MinMapInside(const UI::GUIRect& rect, float x, float y) {
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

// Sets both rectangles together, so that the base one does not keep an older place.
void MinMapReplaceRect(UI::IGUIElement* element, const UI::GUIRect& rect) {
    element->SetBaseRect(rect);
    element->SetRect(rect);
}

}  // namespace

UI::IGUIElement* CMinMap::GetFront() const { return front_.Get(); }
UI::IGUIElement* CMinMap::GetBack() const { return back_.Get(); }
UI::IGUIElement* CMinMap::GetPicture() const { return picture_.Get(); }
UI::GUIText* CMinMap::GetHoverLabel() const { return hoverLabel_.Get(); }

// Past the check for the GUI manager, the scale taken at the start is applied again at the end
// whether or not the elements were found.
bool CMinMap::Init() {
    if (!g_pGUIManager) return false;
    TakeInput();
    // Built at the design size, then scaled with the rest of the GUI.
    const UI::GUIScale scale = EnterDesignScale();
    InterfaceMgr::GetInstance()->LoadUI(sbase::GetLocalizationRoot() + "/UI/XML/MiniMap_Template.xml", false);

    // Both timers start now, so the first refresh comes 250 ms and the first ping 2500 ms after
    // this at the earliest. The marker step is timed by a different clock call, so its value is
    // not to be compared with these.
    const uint64_t now = platform::GetClockNowMs();
    lastRefresh_ = lastPing_ = now;
    lastMarkerStep = platform::WinClock();

    if (LoadLayout("MiniMap.xml", "MapWinFront")) {
        front_ = UI::ElementRef<UI::GUIWindow>(dynamic_cast<UI::GUIWindow*>(GetFrame()));
        // The back frame is looked up from the GUI manager itself, since GetFrame gives the front
        // one.
        Require(back_, dynamic_cast<UI::IGUIElement*>(g_pGUIManager), "MapWinBack");
    }
    UI::GUIWindow* front = front_.Get();
    UI::GUIWindow* back = back_.Get();
    if (front && back) {
        front->SetIgnoreMouse(true);
        front->SetTexture(nullptr);
        for (UI::GUIWindow* frame : {front, back}) {
            if (UI::GUIButton* close = frame->GetCloseButton()) close->SetVisible(false);
            frame->SetVisible(true);
            frame->SetEnable(false);
        }
        if (UI::GUIText* city = Require(cityText_, back, "CityText")) {
            city->SetText(g_strRegionName.c_str());
            city->SetTexture(nullptr);
        }
        if (UI::GUIText* picture = Require(picture_, back, "MapText"))
            picture->SetImageColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        Require(positionText_, front, "PositionText");
        if (UI::GUIText* net = Require(netStatus_, back, "NetStatusText")) net->SetResponseMouse(true);
        if (UI::GUIButton* button = Require(mapButton_, front, "Mapbutton")) button->SetResponseMouse(true);
    }
    // A window that is not inert has both frames and the required elements, so front and back are
    // used below without a null test.
    if (!IsInert()) {
        CreateHoverLabel();
        // The markers stand in the front frame; the team's send their events here.
        AttachMarkers(front, this);
        // Must follow AttachMarkers, because the marker is made in the attached frame.
        CreatePlayerMarker();
        front->UpdateRenderBuffer();
        back->UpdateRenderBuffer();
    }
    g_pGUIManager->Scale(scale.x, scale.y);
    return !IsInert();
}

// The rectangle is given as top, bottom, left, right. The label starts hidden and ignores the
// mouse, so it does not come between the pointer and what it describes; ShowHoverLabel gives it
// its real place.
void CMinMap::CreateHoverLabel() {
    const WidgetTemplate* record = InterfaceMgr::GetInstance()->GetTemplate("T_Mmap");
    UI::GUIText* label = g_pGUIManager->AddText(UI::GUIRect{0.0f, 30.0f, 0.0f, 100.0f}, front_.Get(), -1);
    label->Create(nullptr, record ? record->GetFont() : nullptr, Color(0.8f, 0.0f, 0.0f, 1.0f));
    label->SetVisible(false);
    label->SetIgnoreMouse(true);
    label->SetResponseMouse(false);
    hoverLabel_ = UI::ElementRef<UI::GUIText>(label);
}

void CMinMap::Update() {
    if (IsInert()) return;
    const uint64_t now = platform::GetClockNowMs();
    if (now - lastRefresh_ >= static_cast<uint64_t>(kRefreshPeriod)) {
        // The name goes first: a change of name hides the picture, and UpdatePicture shows it
        // again at the right offset in the same pass, provided there is a player.
        SetRegionName(g_strRegionName);
        UpdatePicture();
        UpdateCoordinates();
        lastRefresh_ = now;
    }
    // While a ping is out the timer stands, so the next one leaves at the first update after
    // the answer.
    if (pingAllowed_ && now - lastPing_ >= static_cast<uint64_t>(kPingPeriod)) SendPing(now);
}

void CMinMap::SendPing(uint64_t now) {
    // One that could not go would never be answered and would stop the pinging for good. The
    // answer is the server's sign of life: without it (nor any other byte) for the connection's
    // silence limit, the connection counts as lost.
    if (!SendAwaitingAnswer(MSG_PING)) return;
    // The period runs from the sending, not from the answer: an answer after 300 ms leaves the
    // next ping at 2500 ms, while one after 4000 ms lets it go at the next update.
    pingAllowed_ = false;
    pingSentAt_ = now;
    lastPing_ = now;
}

// The flag doubles as the mark of a waiting ping, so a second answer to the same ping leaves the
// measured time as it was.
void CMinMap::OnPingAnswer() {
    if (pingAllowed_) return;
    pingTime_ = static_cast<int64_t>(platform::GetClockNowMs() - pingSentAt_);
    pingAllowed_ = true;
}

void CMinMap::SetRegionName(const std::wstring& name) {
    if (name == regionName_) return;
    UI::GUIText* city = cityText_.Get();
    UI::GUIText* picture = picture_.Get();
    // Returning before the name is remembered means that a call made without the widgets is tried
    // again at the next refresh.
    if (!city || !picture || !g_pGUIManager) return;
    city->SetText(name.c_str());
    regionName_ = name;

    InterfaceMgr* loader = InterfaceMgr::GetInstance();
    const WidgetTemplate* source = nullptr;
    // Every map of that display name applies: the last one listed wins.
    for (const std::string& key : g_vecMapNames)
        if (TextTable::Instance()->GetMessage(key.c_str()) == name)
            if (const WidgetTemplate* record = loader->GetTemplate(key)) source = record;
    if (!source) source = loader->GetTemplate("Athens");
    // With no record, or one without a texture, the former picture stays in place.
    if (source && !source->texture.empty())
        picture->SetTexture(g_pGUIManager->LoadTexture(source->texture.c_str(), source->texture.c_str()));
    // The texture offset may still be the one set for the former map, so the picture waits for
    // UpdatePicture to set a new one.
    picture->SetVisible(false);
}

void CMinMap::UpdatePicture() {
    UI::GUIText* picture = picture_.Get();
    if (!picture || !MainPlayer) return;
    // Unlike the markers' offsets, the position is scaled as it stands, uncut.
    const float x = MainPlayer->GetPosition().x;
    const float z = MainPlayer->GetPosition().z;
    ScaledPoint scaled;
    // These are the quadrant factors of WorldToMapScale, and the two must change together or the
    // picture and the markers drift apart.
    scaled.x = static_cast<float>(x > 0.0f && z < 0.0f ? x * 0.58 : x * 0.57);
    scaled.y = static_cast<float>(z < 0.0f ? z * 0.57 : z * 0.54);
    const MapPoint at = WorldToGodwardMap(scaled);
    // The view's corner goes half a view up and left of the player's pixel, which puts him in the
    // middle: at the world's origin, pixel (256, 260), the corner is (176, 180).
    picture->SetTexturePos(static_cast<float>(at.x - kViewHalf), static_cast<float>(at.y - kViewHalf));
    picture->SetVisible(true);
}

void CMinMap::UpdateCoordinates() {
    UI::GUIText* text = positionText_.Get();
    if (!text || !MainPlayer) return;
    text->Clear();
    wchar_t line[32];
    // The casts cut toward zero, so -12.7 shows as -12. Two int32_t values, the comma and the
    // terminator need at most 24 characters, so the buffer holds any pair.
    std::swprintf(line, 32, L"%d,%d", static_cast<int32_t>(MainPlayer->GetPosition().x),
                  static_cast<int32_t>(MainPlayer->GetPosition().z));
    text->SetText(line);
}

ScaledPoint CMinMap::PictureToScaledWorld(int32_t dx, int32_t dy) const {
    UI::GUIText* picture = picture_.Get();
    if (!picture) return ScaledPoint{};
    // The view's corner on the 512-pixel picture is where its texture rectangle starts.
    const UI::GUIRect& texture = picture->textureRect;
    // With the corner at (176, 180), the view's point (80, 80) is pixel (256, 260), the world's
    // origin, and gives (0, 0).
    const MapPoint scaled = MapPictureToScaled(static_cast<int32_t>(static_cast<float>(dx) + texture.left),
                                               static_cast<int32_t>(static_cast<float>(dy) + texture.top));
    return ScaledPoint{static_cast<float>(scaled.x), static_cast<float>(scaled.y)};
}

MapPoint CMinMap::PictureToWorld(int32_t dx, int32_t dy) const {
    const ScaledPoint scaled = PictureToScaledWorld(dx, dy);
    // The casts lose nothing, as PictureToScaledWorld returns whole numbers.
    return MapToWorldScale(MapPoint{static_cast<int32_t>(scaled.x), static_cast<int32_t>(scaled.y)});
}

// The handlers are bound before Init has made any element, so each one looks up what it needs when
// it runs.
CMinMap::CMinMap() : MapMarkers(View::kMiniMap) {
    OnIds(kNetStatus, 1, UI::Hovered, [this](UI::GUIEvent& event) {
        TextTable* texts = TextTable::Instance();
        wchar_t line[256];
        // The time is that of the last answered ping, and 0 until the first answer.
        std::swprintf(line, 256, L"%ls:%lld %ls", texts->GetMessage("NetSpeed"),
                      static_cast<long long>(pingTime_), texts->GetMessage("MSecond"));
        ShowTooltip(event.caller, line, 0.0f, 0.0f);
        return true;
    });
    OnIds(kMapButton, 1, UI::Hovered, [this](UI::GUIEvent& event) {
        ShowTooltip(event.caller, TextTable::Instance()->GetMessage("OpenMap"), 50.0f, 25.0f);
        return true;
    });
    // No id is asked for, since the label must go whichever element the mouse leaves.
    OnAny(UI::Left, [this](UI::GUIEvent&) {
        if (UI::GUIText* label = hoverLabel_.Get()) label->SetVisible(false);
        return false;
    });
    OnIds(kMapButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        if (CGodwardMap* world = CGodwardMap::Find()) world->Show(!world->IsShown());
        return false;
    });
}

// Mouse events go to OnMouse alone and do not reach the event table, whichever way it answers.
bool CMinMap::OnEvent(UI::GUIEvent* event) {
    if (IsInert() || !event) return false;
    if (event->type == UI::GUIEventMouse) return OnMouse(*event);
    return GameWindowBase::OnEvent(event);
}

void CMinMap::ShowTooltip(UI::IGUIElement* caller, const std::wstring& text, float up, float left) {
    CSuspendWin* tooltip = CSuspendWin::Find();
    if (!tooltip) return;
    tooltip->Clear();
    tooltip->AddLine(text.c_str());
    // A copy is shifted, so the caller itself stays where it is; taking the same amount off
    // opposite edges keeps the size.
    UI::GUIRect at = caller->absoluteRect;
    at.top -= up;
    at.bottom -= up;
    at.left -= left;
    at.right -= left;
    tooltip->ShowAt(false, at);
}

// A press inside the front frame counts as handled even beside the picture, and one outside it
// never starts a walk. A move is handled only over the picture.
bool CMinMap::OnMouse(const UI::GUIEvent& event) {
    UI::IGUIElement* front = front_.Get();
    UI::IGUIElement* picture = picture_.Get();
    if (!front || !picture) return false;
    const auto x = static_cast<float>(event.mouseX);
    const auto y = static_cast<float>(event.mouseY);
    const bool onPicture = MinMapInside(picture->absoluteRect, x, y);
    if (event.mouseKind == UI::MouseLeftDown) {
        if (!MinMapInside(front->absoluteRect, x, y)) return false;
        if (onPicture)
            WalkTo(static_cast<int32_t>(x - picture->absoluteRect.left),
                   static_cast<int32_t>(y - picture->absoluteRect.top));
        return true;
    }
    if (event.mouseKind == UI::MouseMove && onPicture) {
        Hover(event.mouseX, event.mouseY);
        return true;
    }
    return false;
}

// The edge itself is allowed: a goal of (256, 0) is walked to, one of (257, 0) is dropped.
void CMinMap::WalkTo(int32_t dx, int32_t dy) {
    const MapPoint goal = PictureToWorld(dx, dy);
    // The picture reaches past the map's edge, where no path can lead.
    if (std::abs(goal.x) > kWorldEdge || std::abs(goal.y) > kWorldEdge) return;
    StartAutoSeekWay(static_cast<float>(goal.x), static_cast<float>(goal.y));
}

void CMinMap::Hover(int32_t mouseX, int32_t mouseY) {
    UI::IGUIElement* front = front_.Get();
    UI::IGUIElement* picture = picture_.Get();
    // Two origins are in use: marker names are looked up from the front frame's corner, while the
    // world point below is taken from the picture's corner. OnMouse has already checked both
    // elements for null.
    const int32_t mx = static_cast<int32_t>(static_cast<float>(mouseX) - front->absoluteRect.left);
    const int32_t my = static_cast<int32_t>(static_cast<float>(mouseY) - front->absoluteRect.top);
    std::wstring text = AnsiToWide(NameAt(mx, my).c_str());
    if (text.size() > kMinMapMaxName) text.resize(kMinMapMaxName);
    // A marker's name wins; a point without one shows its world coordinates.
    if (text.empty()) {
        const MapPoint world =
            PictureToWorld(static_cast<int32_t>(static_cast<float>(mouseX) - picture->absoluteRect.left),
                           static_cast<int32_t>(static_cast<float>(mouseY) - picture->absoluteRect.top));
        text = std::to_wstring(world.x) + L"," + std::to_wstring(world.y);
    }
    ShowHoverLabel(mx, my, text);
}

void CMinMap::ShowHoverLabel(int32_t mx, int32_t my, const std::wstring& text) {
    UI::IGUIElement* front = front_.Get();
    UI::GUIText* label = hoverLabel_.Get();
    UI::IGUIElement* picture = picture_.Get();
    if (!front || !label || !picture) return;
    // Taken out and put back, so that it is drawn above the markers.
    front->RemoveChild(label);
    front->AddChild(label);
    const int32_t hw = static_cast<int32_t>(picture->absoluteRect.Width()) / 2;
    const int32_t hh = static_cast<int32_t>(picture->absoluteRect.Height()) / 2;
    const auto fx = static_cast<float>(mx);
    const auto fy = static_cast<float>(my);
    // The label starts below and to the right of the point, and the branches flip it toward the
    // middle. With a picture 160 pixels square, (120, 40) gives a label from 20 to 110 across and
    // 40 to 60 down. A point exactly on a half line matches no branch and keeps this first form.
    UI::GUIRect rect{fy, fy + 20.0f, fx + 10.0f, fx + 100.0f};
    uint32_t format = 5;
    if (mx > hw && my < hh) {
        rect = UI::GUIRect{fy, fy + 20.0f, fx - 100.0f, fx - 10.0f};
        format = 2;
    } else if (mx < hw && my > hh) {
        rect = UI::GUIRect{fy - 20.0f, fy, fx + 10.0f, fx + 100.0f};
        format = 0;
    } else if (mx > hw && my > hh) {
        rect = UI::GUIRect{fy - 20.0f, fy, fx - 100.0f, fx - 10.0f};
        format = 2;
    }
    MinMapReplaceRect(label, rect);
    label->textFormat = format;
    label->SetText(text.c_str());
    label->SetVisible(true);
}
