/*
 * Draws the world map window in one of two modes, a single region's picture or the world overview
 * with its region buttons, and turns mouse positions over the player's own region into coordinates
 * and walking orders. Init loads the layout and builds the parts; after that Show, the button
 * handlers and the scripts pick a mode through ShowRegion and ShowWorld. Update repeats the chosen
 * mode on each frame while the window is open, so both functions must stay cheap and repeatable.
 * shownRegion_ and overviewMode_ hold the choice; comparing shownRegion_ with g_strRegionName
 * decides whether the icon, markers, hover label and click-to-walk apply.
 */
#include "windows/status/godward_map.h"

#include <cwchar>

#include "data/text_table.h"
#include "sbase/data_root.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/map_names.h"
#include "state/scene_registry.h"
#include "ui/color.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/services/close_on_esc.h"
#include "windows/status/godward_points.h"
#include "windows/status/world_map_set_ui.h"
#include "world/player.h"

namespace {

// SetUpFrames centres the window with the halves of this size written out, 273 and 297, so a
// change here needs those two changed as well.
constexpr float kGodwardWidth = 546.0f;
constexpr float kGodwardHeight = 594.0f;
// The frames over the picture: 512 x 512 at (17, 72) inside the window.
constexpr float kGodwardFrameLeft = 17.0f;
constexpr float kGodwardFrameTop = 72.0f;
constexpr float kGodwardFrameSize = 512.0f;
// The region picture is laid out 466 units square, and 466 * 1.1 is about 512.6, which fills the
// 512 frame.
constexpr float kGodwardRegionScale = 1.1f;
const Color kGodwardWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Positions in g_vecMapNames, one per button: button 440003 has index 3 and so takes map key 11.
// Reordering the map list changes which regions the buttons name and open.
constexpr int32_t kGodwardButtonKeys[CGodwardMap::kRegionButtons] = {1,  0,  2,  11, 3,  19, 18,
                                                                     17, 16, 15, 5,  13, 4};

UI::GUIFont* GodwardTemplateFont(const char* name) {
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate(name);
    return look ? look->GetFont() : nullptr;
}

// A map key's display name; a key the list does not hold reads as "Athens"'s.
std::wstring GodwardKeyText(int32_t index) {
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    // RegionButtonKey's -1 therefore ends in the fallback name.
    const char* key = index >= 0 && static_cast<size_t>(index) < g_vecMapNames.size()
                          ? g_vecMapNames[static_cast<size_t>(index)].c_str()
                          : "Athens";
    return TextTable::Instance()->GetMessage(key);
}

// The hidden top-level frame over the picture, deaf to the mouse.
void GodwardSetUpOverlayFrame(UI::IGUIElement* frame, const UI::GUIRect& window) {
    if (auto* asWindow = dynamic_cast<UI::GUIWindow*>(frame))
        if (UI::GUIButton* close = asWindow->GetCloseButton()) close->SetVisible(false);
    frame->SetTexture(nullptr);
    frame->SetVisible(false);
    frame->SetEnable(false);
    frame->SetResponseMouse(false);
    const float left = window.left + kGodwardFrameLeft;
    const float top = window.top + kGodwardFrameTop;
    // GUIRect takes top, bottom, left, right. A window at left 100, top 50 puts the frame at 122
    // to 634 down and 117 to 629 across.
    frame->SetRect(UI::GUIRect{top, top + kGodwardFrameSize, left, left + kGodwardFrameSize});
}

}  // namespace

int32_t CGodwardMap::RegionButtonKey(int32_t button) {
    return button >= 0 && button < kRegionButtons ? kGodwardButtonKeys[button] : -1;
}

bool CGodwardMap::Init() {
    // The label's font and the pictures come from templates of their own file.
    if (g_pGUIManager)
        InterfaceMgr::GetInstance()->LoadUI(sbase::GetLocalizationRoot() + "/UI/XML/GodwardMap_Template.xml",
                                            false);
    if (!LoadLayout("GodwardMapUI.xml", kWindowId)) return false;
    // These two frames are looked up in the manager by name, not under the window, so they do not
    // follow its visibility or position; Show and SetUpFrames handle them separately.
    buttonFrame_ = UI::ElementRef<UI::IGUIElement>(g_pGUIManager->GetElementByName("GodwardButMap", false));
    hintFrame_ = UI::ElementRef<UI::IGUIElement>(g_pGUIManager->GetElementByName("GodwardHintWin", false));
    if (!buttonFrame_ || !hintFrame_) return false;
    SetUpFrames();
    MakeHoverLabel();
    MakePlayerIcon();
    // Only the name is noted here; no picture is made until Show or ShowRegion runs.
    shownRegion_ = g_strRegionName;
    GetFrame()->UpdateRenderBuffer();
    TakeInput();
    // Set last, because Show, ShowRegion, ShowWorld, Update and OnEvent return early without it
    // and behind it use the frames and buttons with no null test.
    ready_ = !IsInert();
    return ready_;
}

void CGodwardMap::SetUpFrames() {
    UI::IGUIElement* window = GetFrame();
    if (auto* asWindow = dynamic_cast<UI::GUIWindow*>(window))
        if (UI::GUIButton* close = asWindow->GetCloseButton()) close->SetVisible(false);
    window->SetTexture(nullptr);
    window->SetVisible(false);
    window->SetEnable(false);
    window->SetResponseMouse(false);
    const UI::GUIRect screen = g_pGUIManager->GetRect();
    // Halves are cut to whole pixels before the offset: a 1024 x 768 screen gives left 512 - 273 =
    // 239 and top 384 - 297 = 87.
    const auto left = static_cast<float>(static_cast<int32_t>(screen.Width() / 2) - 273);
    const auto top = static_cast<float>(static_cast<int32_t>(screen.Height() / 2) - 297);
    window->SetRect(UI::GUIRect{top, top + kGodwardHeight, left, left + kGodwardWidth});

    if (UI::IGUIElement* picture = Require(pictureFrame_, "TempWindow")) {
        picture->SetResponseMouse(true);
        picture->SetTexture(nullptr);
        picture->SetEventReceiver(this);
        picture->SetEnable(false);
    }
    // Read only after SetRect, since the overlay frames are placed in screen coordinates from the
    // window's final position.
    const UI::GUIRect placed = window->GetAbsoluteRect();
    GodwardSetUpOverlayFrame(buttonFrame_.Get(), placed);
    GodwardSetUpOverlayFrame(hintFrame_.Get(), placed);
    Listen(Require(overviewButton_, kOverviewButton));
    if (UI::GUIButton* close = Require(closeButton_, kCloseButton)) {
        Listen(close);
        CloseOnEsc(GetFrame(), close);
    }
    // Found by name here, while the constructor matches its click by the id kViewSetButton; the
    // layout has to keep both.
    Listen(Require(viewSet_, "ViewSet"));
    // The ids run without gaps from kFirstRegionButton, which lets the click handler recover the
    // index by subtraction.
    for (int32_t i = 0; i < kRegionButtons; ++i) {
        UI::GUIButton* button = Require(regionButtons_[static_cast<size_t>(i)], kFirstRegionButton + i);
        Listen(button);
        // The regions are named only by the map list; the layout's captions stand in for none.
        if (button) button->SetText(GodwardKeyText(RegionButtonKey(i)).c_str());
    }
}

void CGodwardMap::MakeHoverLabel() {
    // The rectangle is only a starting value; ShowHoverLabel sets the real one each time the label
    // appears.
    UI::GUIText* label = g_pGUIManager->AddText(UI::GUIRect{0.0f, 30.0f, 0.0f, 100.0f}, hintFrame_.Get(), -1);
    const std::string atlas = sbase::GetLocalizationRoot() + "/UI/Texture/main.rvo";
    label->Create(atlas.c_str(), GodwardTemplateFont("T_Worldmap"), Color(0.8f, 0.0f, 0.0f, 1.0f));
    label->SetTexture(nullptr);
    label->SetVisible(false);
    label->SetResponseMouse(false);
    hoverLabel_ = UI::ElementRef<UI::GUIText>(label);
}

void CGodwardMap::MakePlayerIcon() {
    // The arrow lies in the map's own layer: above it, it stood in front of every window opened
    // after the map.
    const GUIPlayerNames names{"",
                               "/UI/Texture/MinMap/playericon",
                               "rvo",
                               "RunevalMapPlayerWnd",
                               UI::GUIRect{0.0f, 50.0f, 0.0f, 50.0f},
                               GetFrame()->layer};
    // A failed icon does not fail Init: the map works without it, which is why the icon's window
    // is tested for null wherever it is shown or hidden later.
    if (!playerIcon_.Create(4, names)) return;
    playerIcon_.period = 700;
    playerIcon_.playing = true;
    playerIcon_.SetCurrentFrame(0);
    if (UI::GUIText* first = playerIcon_.GetFrame(0)) first->SetVisible(true);
    // The arrow shows with the map only: made shown, it stood over the portrait at the screen's
    // corner until the map first opened.
    playerIcon_.GetWindow()->SetVisible(false);
}

UI::GUIText* CGodwardMap::RegionPicture(size_t index) const {
    return index < regionPictures_.size() ? regionPictures_[index].Get() : nullptr;
}

bool CGodwardMap::ShowsPlayersRegion() const {
    // Regions are compared by display name, so two map keys with the same text count as the same
    // region.
    return IsShown() && !overviewMode_ && shownRegion_ == g_strRegionName;
}

void CGodwardMap::ShowMarkerLayer(bool show) {
    if (CWorldMapSetUI* markers = CWorldMapSetUI::Find())
        if (UI::IGUIElement* layer = markers->MarkerFrame()) layer->SetVisible(show);
}

// Both directions drop the pictures made so far, so opening starts from empty slots and always
// returns to the player's region, even if the overview was open before.
void CGodwardMap::Show(bool show) {
    if (!ready_) return;
    GameWindowBase::Show(show);
    buttonFrame_.Get()->SetVisible(show);
    hintFrame_.Get()->SetVisible(show);
    ShowMarkerLayer(show);
    ReleaseOverview();
    ReleaseRegionPictures();
    if (!show) {
        StopPlayerIcon();
        // The marker settings are the map's own panel: they go with it.
        if (CWorldMapSetUI* settings = CWorldMapSetUI::Find()) settings->Show(false);
        return;
    }
    // The frames over the picture stay above the window, the label over the markers.
    g_pGUIManager->BringToTop(buttonFrame_.Get());
    if (CWorldMapSetUI* markers = CWorldMapSetUI::Find())
        if (UI::IGUIElement* layer = markers->MarkerFrame()) g_pGUIManager->BringToTop(layer);
    g_pGUIManager->BringToTop(hintFrame_.Get());
    // ShowRegion hides the icon through StopPlayerIcon, so the icon can be made visible only after
    // this call.
    ShowRegion(g_strRegionName);
    if (UI::GUIWindow* icon = playerIcon_.GetWindow()) {
        icon->SetVisible(true);
        g_pGUIManager->BringToTop(icon);
    }
}

// The reference is emptied along with the element, because ShowWorld takes an empty one as the
// sign to make a new overview.
void CGodwardMap::ReleaseOverview() {
    if (UI::GUIText* overview = overview_.Get()) {
        overview->Remove();
        overview->Release();
    }
    overview_.Reset();
}

// Emptied slots are what allow ShowRegion to draw again; it skips a slot that is still filled.
void CGodwardMap::ReleaseRegionPictures() {
    for (UI::ElementRef<UI::GUIText>& ref : regionPictures_) {
        if (UI::GUIText* picture = ref.Get()) {
            picture->Remove();
            picture->Release();
        }
        ref.Reset();
    }
}

UI::GUIText* CGodwardMap::MakePicture(UI::IGUIElement* parent, const UI::GUIRect& rect,
                                      const std::string& templateName, float textureX, float textureY) {
    const WidgetTemplate* look = InterfaceMgr::GetInstance()->GetTemplate(templateName);
    UI::GUIText* picture = g_pGUIManager->AddText(rect, parent, -1);
    // A missing template or an empty texture name still yields a picture, just one without a
    // texture, so callers get an element either way.
    picture->Create(look && !look->texture.empty() ? look->texture.c_str() : nullptr,
                    GodwardTemplateFont("T_Window"), kGodwardWhite);
    picture->SetTexturePos(textureX, textureY);
    picture->UpdateRenderBuffer();
    picture->SetVisible(true);
    return picture;
}

// Safe to repeat on each frame: filled slots are left as they are. That also means pictures of
// another region, or ones hidden by ShowWorld, are not cleared or shown again here, so a caller
// changing region releases them first, as OnRegionButton does.
void CGodwardMap::ShowRegion(const std::wstring& name) {
    if (!ready_) return;
    shownRegion_ = name;
    overviewMode_ = false;
    ReleaseOverview();
    const UI::GUIRect area{72.0f, 538.0f, 17.0f, 483.0f};
    bool matched = false;
    for (size_t i = 0; i < g_vecMapNames.size(); ++i) {
        // The loop does not stop at the first match; each key whose text equals the name gets its
        // own picture.
        if (TextTable::Instance()->GetMessage(g_vecMapNames[i].c_str()) != name) continue;
        matched = true;
        // Pictures go by map index; a map beyond the slots shows none.
        if (i >= regionPictures_.size() || regionPictures_[i]) continue;
        UI::GUIText* picture = MakePicture(GetFrame(), area, g_vecMapNames[i], 24.0f, 24.0f);
        picture->OnScale(kGodwardRegionScale, kGodwardRegionScale);
        regionPictures_[i] = UI::ElementRef<UI::GUIText>(picture);
    }
    // The fallback is for unknown names only. A name matched at index 300 has no slot but still
    // sets matched, so it shows nothing instead of "Athens".
    if (!matched && !regionPictures_[0]) {
        UI::GUIText* picture = MakePicture(GetFrame(), area, "Athens", 24.0f, 24.0f);
        picture->OnScale(kGodwardRegionScale, kGodwardRegionScale);
        regionPictures_[0] = UI::ElementRef<UI::GUIText>(picture);
    }
    overviewButton_.Get()->SetVisible(true);
    closeButton_.Get()->SetVisible(true);
    for (auto& button : regionButtons_) button.Get()->SetVisible(false);
    StopPlayerIcon();
    GetFrame()->UpdateRenderBuffer();
}

void CGodwardMap::ShowWorld() {
    if (!ready_) return;
    UI::IGUIElement* picture = pictureFrame_.Get();
    if (!overview_) {
        overview_ = UI::ElementRef<UI::GUIText>(MakePicture(
            picture, UI::GUIRect{0.0f, kGodwardFrameSize, 0.0f, kGodwardFrameSize}, "WorldMap", 0.0f, 0.0f));
    }
    // Hidden, not released: OnRegionButton releases them when a region is chosen from the
    // overview.
    for (auto& ref : regionPictures_)
        if (UI::GUIText* region = ref.Get()) region->SetVisible(false);
    UI::IGUIElement* buttons = buttonFrame_.Get();
    for (auto& ref : regionButtons_) {
        UI::GUIButton* button = ref.Get();
        // The buttons move to the overlay frame on the first overview only; later calls find the
        // parent already right. The absolute rectangle is recomputed because the position now
        // counts from another parent.
        if (button->parent != buttons) {
            button->Remove();
            buttons->AddChild(button);
            button->UpdateAbsoluteRect();
        }
        button->SetVisible(true);
    }
    overviewButton_.Get()->SetVisible(false);
    closeButton_.Get()->SetVisible(true);
    StopPlayerIcon();
    picture->SetTexture(nullptr);
    // The buttons draw above their frame's images only once their lists trade places; doing it
    // on every frame the overview stays open would flip them back and forth.
    if (!overviewMode_) buttons->SwapFirstRenderLists();
    overviewMode_ = true;
    GetFrame()->UpdateRenderBuffer();
    picture->UpdateRenderBuffer();
    buttons->SetVisible(true);
}

void CGodwardMap::StopPlayerIcon() {
    playerIcon_.playing = false;
    if (UI::GUIWindow* icon = playerIcon_.GetWindow()) icon->SetVisible(false);
}

void CGodwardMap::Update() {
    if (!ready_ || !IsShown()) return;
    // The window does not follow the player: when g_strRegionName changes while it is open, the
    // old region stays and the lower branch takes away icon, label frame and markers.
    if (shownRegion_ == g_strRegionName && !overviewMode_) {
        ShowRegion(g_strRegionName);
        // Playing before it steps: a stopped icon's step hides its frame.
        playerIcon_.playing = true;
        if (UI::GUIWindow* icon = playerIcon_.GetWindow()) icon->SetVisible(true);
        PlacePlayerIcon();
        hintFrame_.Get()->SetVisible(true);
        ShowMarkerLayer(true);
        return;
    }
    if (overviewMode_)
        ShowWorld();
    else
        ShowRegion(shownRegion_);
    StopPlayerIcon();
    hintFrame_.Get()->SetVisible(false);
    ShowMarkerLayer(false);
}

// Converts the player's world x and z to a screen position from the picture's top left corner,
// then steps the animation, so playing must already be set, as Update does.
void CGodwardMap::PlacePlayerIcon() {
    if (!MainPlayer || !pictureFrame_) return;
    const v3d::Vector3& at = MainPlayer->GetPosition();
    const UI::GUIRect frame = pictureFrame_.Get()->GetAbsoluteRect();
    const MapPoint place = GodwardIconPosition(at.x, at.z, frame.left, frame.top);
    playerIcon_.SetPosition(static_cast<float>(place.x), static_cast<float>(place.y));
    // The map's opening put the arrow in front of it; a window opened since stays in front of both.
    playerIcon_.Update();
}

void CGodwardMap::ShowHoverLabel(int32_t x, int32_t y, const std::wstring& text) {
    UI::GUIText* label = hoverLabel_.Get();
    UI::IGUIElement* hint = hintFrame_.Get();
    if (!label || !hint || !pictureFrame_) return;
    hint->RemoveChild(label);
    hint->AddChild(label);
    const UI::GUIRect picture = pictureFrame_.Get()->GetAbsoluteRect();
    // The label flips by picture half. In a 512 picture, (400, 300) is right of and below 256, so
    // top is 280 and left 300; the label ends at 390, 10 short of the cursor. A point exactly on a
    // middle line meets none of the strict tests and keeps the default place.
    const auto hw = static_cast<int32_t>(picture.Width() / 2);
    const auto hh = static_cast<int32_t>(picture.Height() / 2);
    int32_t top = y, left = x + 10;
    uint32_t align = 5;
    if (x > hw && y < hh) {
        left = x - 100;
        align = 2;
    } else if (x < hw && y > hh) {
        top = y - 20;
        align = 0;
    } else if (x > hw && y > hh) {
        top = y - 20;
        left = x - 100;
        align = 2;
    }
    const UI::GUIRect rect{static_cast<float>(top), static_cast<float>(top + 20), static_cast<float>(left),
                           static_cast<float>(left + 90)};
    label->SetBaseRect(rect);
    label->SetRect(rect);
    label->textFormat = align;
    label->SetText(text.c_str());
    label->SetVisible(true);
}

void CGodwardMap::HideHoverLabel() {
    if (UI::GUIText* label = hoverLabel_.Get()) label->SetVisible(false);
}

CGodwardMap::CGodwardMap() {
    // Bound to no id, so the pointer leaving whichever element reports it hides the label.
    OnAny(UI::Left, [this](UI::GUIEvent&) {
        HideHoverLabel();
        return false;
    });
    OnIds(kOverviewButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        ShowWorld();
        if (UI::GUIText* label = hoverLabel_.Get()) label->SetText(L"");
        return false;
    });
    OnIds(kCloseButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        Show(false);
        return false;
    });
    OnIds(kViewSetButton, 1, UI::Clicked, [](UI::GUIEvent&) {
        if (CWorldMapSetUI* settings = CWorldMapSetUI::Find()) settings->ToggleSettingsPanel();
        return false;
    });
    // Ids 440000 to 440012 become indices 0 to 12.
    OnIds(kFirstRegionButton, kRegionButtons, UI::Clicked, [this](UI::GUIEvent& event) {
        OnRegionButton(event.caller->GetID() - kFirstRegionButton);
        return false;
    });
}

bool CGodwardMap::OnEvent(UI::GUIEvent* event) {
    if (!ready_ || !event) return false;
    // Mouse events skip the base class, whatever OnMouse answers.
    if (event->type == UI::GUIEventMouse) return OnMouse(*event);
    return GameWindowBase::OnEvent(event);
}

void CGodwardMap::OnRegionButton(int32_t index) {
    // Must come before ShowRegion, or the previous region's pictures would stay in their slots
    // beside the new one.
    ReleaseRegionPictures();
    ShowRegion(GodwardKeyText(RegionButtonKey(index)));
}

// Returns true only when the label was placed or a left press fell inside the open window; other
// events are left unclaimed.
bool CGodwardMap::OnMouse(const UI::GUIEvent& event) {
    const bool shown = IsShown();
    const UI::GUIRect window = GetFrame()->GetAbsoluteRect();
    const auto x = static_cast<float>(event.mouseX);
    const auto y = static_cast<float>(event.mouseY);
    const bool inWindow = window.Contains(x, y);
    const bool own = ShowsPlayersRegion();
    const UI::GUIRect picture = pictureFrame_.Get()->GetAbsoluteRect();
    const bool onPicture = inWindow && picture.Contains(x, y);
    if (event.mouseKind == UI::MouseMove) {
        if (!own) return false;
        if (!inWindow) {
            HideHoverLabel();
            return false;
        }
        // Inside the window but off the picture the label stays as it was; only leaving the window
        // or reaching a point that does not count hides it.
        if (!onPicture) return false;
        const GodwardWorldPoint point =
            GodwardScreenToWorld(event.mouseX, event.mouseY, picture.left, picture.top);
        if (!point.counts) {
            HideHoverLabel();
            return false;
        }
        // Two 32-bit numbers need at most 11 characters each, so with comma and terminator 24 of
        // the 32 are used.
        wchar_t text[32];
        std::swprintf(text, 32, L"%d,%d", point.x, point.z);
        // The height goes over with 50 added, and ShowHoverLabel judges the halves on that: in a
        // 512 picture a cursor at 210 becomes 260 and takes the lower-half placement.
        ShowHoverLabel(static_cast<int32_t>(x - picture.left), static_cast<int32_t>(y - picture.top + 50.0f),
                       text);
        return true;
    }
    if (event.mouseKind == UI::MouseLeftDown) {
        // A press inside the window is claimed even in the overview or beside the picture; walking
        // needs the player's own region and a point that counts.
        if (!shown || !inWindow) return false;
        if (own && onPicture) {
            const GodwardWorldPoint point =
                GodwardScreenToWorld(event.mouseX, event.mouseY, picture.left, picture.top);
            if (point.counts) StartAutoSeekWay(static_cast<float>(point.x), static_cast<float>(point.z));
        }
        return true;
    }
    return false;
}
