/*
 * Keeps the switches for which kinds of marker show on the world map and on the small map, with a
 * check box for each and saved values per role. Once the constructor has set the defaults, changes
 * go through SetViewOption, which stores the value, tells the map concerned and brings the box
 * into line. The option number ties together table row, box id and stored value. Apart from this,
 * mouse moves over the marker frame are turned into a name label on the world map.
 */
#include "windows/status/world_map_set_ui.h"

#include <cstdlib>
#include <string>

#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/user_settings_file.h"
#include "windows/services/close_on_esc.h"
#include "windows/status/godward_map.h"
#include "windows/status/min_map.h"
#include "world/player.h"

namespace {

constexpr const char* kViewSetFile = "MapViewSet.xml";

// The attribute is the option's name in the settings file, box its check box's name in the layout,
// and initially its value before settings are read.
struct ViewOptionRow {
    MapMarkers::Kind kind;
    const char* attribute;
    const char* box;
    bool initially;
};

// A row's place is its option number, by which the box ids and IsWorldOption() go as well, so rows
// cannot be moved alone. Saved files go by attribute name and do not depend on the order.
constexpr ViewOptionRow kViewOptionRows[CWorldMapSetUI::kOptions] = {
    {MapMarkers::kNpc, "NPCW", "NPCWorldCheck", true},
    {MapMarkers::kNpc, "NPCM", "NPCMinCheck", true},
    {MapMarkers::kSameCampPlayer, "SPlayerW", "SPlayerWorldCheck", false},
    {MapMarkers::kSameCampPlayer, "SPlayerM", "SPlayerMinCheck", false},
    {MapMarkers::kOtherCampPlayer, "DPlayerW", "DPlayerWorldCheck", false},
    {MapMarkers::kOtherCampPlayer, "DPlayerM", "DPlayerMinCheck", false},
    {MapMarkers::kSameCampMonster, "SMonsterW", "SGuardWorldCheck", false},
    {MapMarkers::kSameCampMonster, "SMonsterM", "SGuardMinCheck", false},
    {MapMarkers::kOtherCampMonster, "DMonsterW", "DGuardWorldCheck", true},
    {MapMarkers::kOtherCampMonster, "DMonsterM", "DGuardMinCheck", false},
    {MapMarkers::kMonster, "MonsterW", "MosterWorldCheck", true},
    {MapMarkers::kMonster, "MonsterM", "MosterMinCheck", false},
};

// Needs a main player; LoadSettings and SaveConfig check for one first. Role 17 gets the element
// "player17".
std::string ViewSetElementName() { return "player" + std::to_string(MainPlayer->roleId); }

}  // namespace

CWorldMapSetUI::CWorldMapSetUI() : MapMarkers(View::kWorldMap) {
    // Written straight into the array, since there are no boxes yet to bring into line. Load
    // passes the values on.
    for (int32_t i = 0; i < kOptions; ++i)
        viewOptions_[static_cast<size_t>(i)] = kViewOptionRows[i].initially;
    OnIds(kFirstCheck, kOptions, UI::CheckChanged, [this](UI::GUIEvent& event) {
        const int32_t option = event.caller->GetID() - kFirstCheck;
        // The next marker step shows the change; nothing is redrawn now.
        if (UI::GUICheckBox* box = OptionBox(option); box && box == event.caller)
            SetViewOption(option, box->IsChecked());
        return false;
    });
}

// These three index the table unchecked: the option must lie in 0 to kOptions - 1.
MapMarkers::Kind CWorldMapSetUI::OptionKind(int32_t option) { return kViewOptionRows[option].kind; }
const char* CWorldMapSetUI::OptionAttribute(int32_t option) { return kViewOptionRows[option].attribute; }
const char* CWorldMapSetUI::OptionBoxName(int32_t option) { return kViewOptionRows[option].box; }

bool CWorldMapSetUI::Load() {
    if (!LoadLayout("WorldMapSetUI.xml", "ViewSetWin")) return false;
    UI::IGUIElement* frame = g_pGUIManager->GetElementByName("GodwardTextMap", false);
    if (!frame) return false;
    markerFrame_ = UI::ElementRef<UI::IGUIElement>(frame);
    if (auto* window = dynamic_cast<UI::GUIWindow*>(frame))
        if (UI::GUIButton* close = window->GetCloseButton()) close->SetVisible(false);
    frame->SetTexture(nullptr);
    frame->SetVisible(false);
    frame->SetEnable(false);
    // The frame does not respond to the mouse itself; OnHover compares the mouse position with its
    // rectangle instead.
    frame->SetResponseMouse(false);
    const UI::GUIRect screen = g_pGUIManager->GetRect();
    // Centred across and 31 below the middle down the screen, in whole pixels: 1024 by 768 gives
    // left 512 - 256 = 256 and top 384 - 225 = 159.
    const auto left = static_cast<float>(static_cast<int32_t>(screen.Width() / 2) - 256);
    const auto top = static_cast<float>(static_cast<int32_t>(screen.Height() / 2) - 225);
    // The rectangle is given as top, bottom, left, right.
    frame->SetRect(UI::GUIRect{top, top + 512.0f, left, left + 512.0f});

    for (int32_t i = 0; i < kOptions; ++i) {
        UI::GUICheckBox* box = Require(boxes_[static_cast<size_t>(i)], kViewOptionRows[i].box);
        Listen(box);
    }
    // Must follow the loop above: SetViewOption can tick only boxes already held in boxes_.
    for (int32_t i = 0; i < kOptions; ++i) SetViewOption(i, viewOptions_[static_cast<size_t>(i)]);
    AttachMarkers(frame, this);
    CloseOnEsc(GetFrame());
    TakeInput();
    return !IsInert();
}

UI::GUICheckBox* CWorldMapSetUI::OptionBox(int32_t option) const {
    return option >= 0 && option < kOptions ? boxes_[static_cast<size_t>(option)].Get() : nullptr;
}

bool CWorldMapSetUI::ViewOption(int32_t option) const {
    return option >= 0 && option < kOptions && viewOptions_[static_cast<size_t>(option)];
}

void CWorldMapSetUI::SetViewOption(int32_t option, bool on) {
    if (option < 0 || option >= kOptions) return;
    viewOptions_[static_cast<size_t>(option)] = on;
    const Kind kind = kViewOptionRows[option].kind;
    // World options go to this object's own markers, the others to the small map. If there is no
    // small map at that moment, the value is still stored and saved.
    if (IsWorldOption(option))
        SetOption(kind, on);
    else if (CMinMap* mini = CMinMap::Find())
        mini->SetOption(kind, on);
    // Set only on a difference, so a change that came from the box itself is not written back to
    // it.
    if (UI::GUICheckBox* box = OptionBox(option); box && box->IsChecked() != on) box->SetChecked(on);
}

void CWorldMapSetUI::LoadSettings() {
    if (!MainPlayer) return;
    UserSettingsFile file(kViewSetFile, "MapViewConfig", kEdition);
    const TiXmlElement* settings = file.OpenForReading(ViewSetElementName().c_str());
    // A role without saved settings keeps the present values.
    if (!settings) return;
    for (int32_t i = 0; i < kOptions; ++i) {
        const char* value = settings->Attribute(kViewOptionRows[i].attribute);
        // Once the role's element exists, a missing attribute means off, even for a row that
        // starts as true. "1" turns the option on; "0" or text without a leading number turns it
        // off.
        SetViewOption(i, value && std::atoi(value) != 0);
    }
}

void CWorldMapSetUI::SaveConfig() {
    if (!MainPlayer) return;
    UserSettingsFile file(kViewSetFile, "MapViewConfig", kEdition);
    TiXmlElement* settings = file.OpenForWriting(ViewSetElementName().c_str());
    if (!settings) return;
    for (int32_t i = 0; i < kOptions; ++i)
        settings->SetAttribute(kViewOptionRows[i].attribute, viewOptions_[static_cast<size_t>(i)] ? 1 : 0);
    // Reached only when the role's element was obtained; the values are written as 1 and 0, which
    // LoadSettings reads back.
    file.Save();
}

void CWorldMapSetUI::ToggleSettingsPanel() {
    if (UI::IGUIElement* panel = GetFrame()) Show(!panel->visible);
}

bool CWorldMapSetUI::OnEvent(UI::GUIEvent* event) {
    if (IsInert() || !event) return false;
    // Mouse events end here and do not reach the base class. Only a move can be answered with
    // true, and only when a marker's name was found.
    if (event->type == UI::GUIEventMouse) return event->mouseKind == UI::MouseMove && OnHover(*event);
    return GameWindowBase::OnEvent(event);
}

bool CWorldMapSetUI::OnHover(const UI::GUIEvent& event) {
    UI::IGUIElement* frame = markerFrame_.Get();
    // The markers stand over the world map only while it shows the player's region; with the
    // frame hidden nothing here is under the mouse.
    if (!frame || !frame->visible) return false;
    const UI::GUIRect area = frame->GetAbsoluteRect();
    const auto x = static_cast<float>(event.mouseX);
    const auto y = static_cast<float>(event.mouseY);
    if (!area.Contains(x, y)) return false;
    // Offsets from the frame's corner, used for both the marker search and the label: with the
    // frame's left at 256, a mouse at 300 gives 44.
    const auto dx = static_cast<int32_t>(x - area.left);
    const auto dy = static_cast<int32_t>(y - area.top);
    const std::string name = NameAt(dx, dy);
    if (name.empty()) return false;
    std::wstring text = platform::AnsiToWideText(name);
    // Cut after the conversion, so the limit counts wide characters and not bytes of the name.
    if (text.size() > 1024) text.resize(1024);
    if (CGodwardMap* map = CGodwardMap::Find()) map->ShowHoverLabel(dx, dy, text);
    return true;
}
