/*
 * Lists the named destinations of the main player's map and starts a walk to the one chosen.
 * LoadAddressConfig finds the map's file through a configuration, ReadDestinations checks its
 * entries, and AddRow stores each good one under the number of its list row, by which
 * ChooseActiveRow finds the coordinates again. Init must succeed first, since loading stops while
 * the window is inert or has no list. A problem the player should hear of is kept as a text key in
 * loadProblem_, and opening the list raises it as a notice.
 */
#include "windows/status/auto_seek_way_ui.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/win/code_page.h"
#include "platform/win/data_file.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "ui/interface_mgr.h"
#include "ui/widget_template.h"
#include "windows/status/autoway_row.h"
#include "world/player.h"
#include "world/world_events.h"

namespace {

// Coordinates count as valid from -256 to 256 on both axes, ends included.
constexpr float kSeekWayLimit = 256.0f;
// The longest values the reads keep, as the buffers they were read into held.
constexpr size_t kSeekWayPathChars = 255;
constexpr size_t kSeekWayCoordinateChars = 31;
constexpr size_t kSeekWayNameBytes = 63;
constexpr size_t kSeekWayNameUnits = 64;
// The ini reader's answer for a missing key.
constexpr const char* kSeekWayMissing = "NULL";
// What the player is told of a map without destinations, and of destinations that could not be
// read whole.
constexpr const char* kNoPlaces = "SeekWayNoPlaces";
constexpr const char* kUnreadablePlaces = "SeekWayUnreadable";

// The list window's rectangle: 27 design pixels plus 20 per destination, counted or not.
UI::GUIRect SeekWayListRect(int32_t count) {
    // The fields run top, bottom, left, right. With 3 destinations the bottom is 241 + 60 = 301,
    // so the window is 87 high and 134 wide.
    return UI::GUIRect{214.0f, 241.0f + 20.0f * static_cast<float>(count), 815.0f, 949.0f};
}

void ShowCloseButton(UI::IGUIElement* element, bool shown) {
    // An element that is no window, or a window without a close button, is left as it is.
    auto* window = dynamic_cast<UI::IGUIWindow*>(element);
    UI::GUIButton* close = window ? window->GetCloseButton() : nullptr;
    if (!close) return;
    close->SetEnable(shown);
    close->SetVisible(shown);
}

}  // namespace

// The starter is set from the beginning, because ChooseActiveRow calls it without a check.
CAutoSeekWayUI::CAutoSeekWayUI() : startWalk_(&StartAutoSeekWay) {}

bool CAutoSeekWayUI::Init() {
    if (!LoadLayout("AutoSeekWayUI.xml", kFrame)) return false;
    UI::IGUIElement* frame = GetFrame();
    Listen(Require(openButton_, kOpenButton));
    UI::IGUIElement* listWindow = g_pGUIManager->GetElementById(kListWindow, false);
    listWindow_ = UI::ElementRef<UI::IGUIElement>(listWindow);
    // Asked for below the frame, where it is not, so that it is logged missing and the window
    // stays inert.
    if (!listWindow) return !Require(listWindow_, kListWindow);
    // An element with the right id but of another type gives null in the cast and so counts as
    // missing.
    list_ =
        UI::ElementRef<UI::GUIListBox>(dynamic_cast<UI::GUIListBox*>(listWindow->GetChildById(kList, false)));
    if (!list_) return !Require(list_, kList);
    // Catches a missing open button, which did not stop the setup above; no handler is attached to
    // an incomplete window.
    if (IsInert()) return false;
    UI::GUIListBox* list = list_.Get();
    Listen(list);
    // Every event climbs on, so that the GUI goes on passing it.
    OnElement(openButton_.Get(), UI::Clicked, [this](UI::GUIEvent&) {
        if (UI::IGUIElement* window = listWindow_.Get()) {
            window->SetVisible(!window->visible);
            if (window->visible && g_pGUIManager) g_pGUIManager->BringToTop(window);
            // Told only by the click that opens the list, and again at each opening, since
            // loadProblem_ lasts until the next load.
            if (window->visible) TellLoadProblem();
        }
        return false;
    });
    OnListAndRows(list, UI::ItemClicked, [this](UI::GUIEvent&) {
        ChooseActiveRow();
        return false;
    });

    frame->SetVisible(false);
    frame->SetEnable(false);
    ShowCloseButton(frame, false);
    frame->SetTexture(nullptr);

    listWindow->SetVisible(false);
    listWindow->SetEnable(false);
    ShowCloseButton(listWindow, true);

    list->SetTexture(nullptr);
    if (UI::GUIScrollBar* bar = list->GetScrollBar()) {
        bar->SetVisible(false);
        if (UI::GUIButton* thumb = bar->GetThumb()) thumb->SetVisible(false);
        bar->SetScrollPos(0.0f);
        bar->SetIgnoreMouse(true);
    }
    list->SetActive(0);
    frame->UpdateRenderBuffer();
    return true;
}

void CAutoSeekWayUI::LoadAddressConfig() {
    // The previous map's rows go before any check, so that none survives a failed load.
    destinations_.clear();
    // Cleared before the early return below, so that a problem of the previous map is not told for
    // this one.
    loadProblem_ = nullptr;
    UI::GUIListBox* list = list_.Get();
    if (list) list->Clear();
    CPlayer* player = MainPlayer;
    if (IsInert() || !list || !player) return;

    const uint16_t map = player->mapId;
    const uint8_t faction = player->faction;
    // Only 0 and 1 pass; the same number later names the section read from the map's file.
    if (faction > 1) {
        sbase::LogMsg("Error: Faction is error. (faction %d)", faction);
        loadProblem_ = kNoPlaces;
        return;
    }
    const std::string config = sbase::GetLocalizationRoot() + "/Settings/Sys/AddressConfig.ini";
    sbase::CIni addresses(config.c_str(), false);
    char key[32];
    std::snprintf(key, sizeof key, "Address%d", map);
    std::string path = addresses.GetString("Address", key);
    // A missing key and an empty value are treated alike from here on: the map has no
    // destinations.
    if (path == kSeekWayMissing) path.clear();
    if (path.size() > kSeekWayPathChars) path.resize(kSeekWayPathChars);
    if (path.empty()) {
        sbase::LogMsg("path is null: %s has no %s", config.c_str(), key);
        loadProblem_ = kNoPlaces;
        return;
    }
    const int32_t count = ReadDestinations(path, faction);
    // Without a usable count the list window keeps the size of the last load that had one.
    if (count < 0) return;
    if (UI::IGUIElement* window = listWindow_.Get()) {
        window->SetBaseRect(SeekWayListRect(count));
        window->SetRect(SeekWayListRect(count));
    }
}

int32_t CAutoSeekWayUI::ReadDestinations(const std::string& path, int32_t faction) {
    // Used as written: the configuration names it from the working directory.
    FILE* file = platform::OpenDataFile(path, "rb");
    if (!file) {
        sbase::LogMsg("path is error: %s", path.c_str());
        loadProblem_ = kUnreadablePlaces;
        return -1;
    }
    // Opened only to learn whether the file can be read; the ini reader below takes the path, not
    // this handle.
    std::fclose(file);
    sbase::CIni places(platform::ResolveDataPath(path).c_str(), false);
    const std::string section = std::to_string(faction);
    int32_t count = places.GetInt(section.c_str(), "AddressCount");
    if (count < 0) {
        sbase::LogMsg("AddressCount Error: %s", path.c_str());
        loadProblem_ = kUnreadablePlaces;
        return -1;
    }
    if (count == 0) {
        loadProblem_ = kNoPlaces;
        return -1;
    }
    if (count > kMaxDestinations) {
        // The cut is logged, but loadProblem_ stays unset, so the player is not told of it.
        sbase::LogMsg("%s: AddressCount %d, only the first %d destinations are read", path.c_str(), count,
                      kMaxDestinations);
        count = kMaxDestinations;
    }
    char key[32];
    // Entries are numbered from 1 in the file, while rows follow the list's own count. If
    // Coordinate2 is missing among three, the third destination takes the second row, and the
    // returned count is still 3.
    for (int32_t n = 1; n <= count; ++n) {
        std::snprintf(key, sizeof key, "Coordinate%d", n);
        std::string coordinate = places.GetString(section.c_str(), key);
        if (coordinate == kSeekWayMissing) continue;
        if (coordinate.size() > kSeekWayCoordinateChars) coordinate.resize(kSeekWayCoordinateChars);
        Destination place;
        // Both numbers are needed: "12.5" gives one and is left out. Spaces after the comma are
        // skipped, but one before it fails the match.
        if (std::sscanf(coordinate.c_str(), "%f,%f", &place.x, &place.y) != 2) {
            sbase::LogMsg("%s: %s \"%s\" is not two numbers; left out", path.c_str(), key,
                          coordinate.c_str());
            // One bad entry marks the whole load, and good entries after it do not clear the mark;
            // they are still listed.
            loadProblem_ = kUnreadablePlaces;
            continue;
        }
        // Written so that a coordinate that is not a number is out of range as well.
        if (!(place.x >= -kSeekWayLimit && place.x <= kSeekWayLimit && place.y >= -kSeekWayLimit &&
              place.y <= kSeekWayLimit)) {
            sbase::LogMsg("Coordinate Error: %s (%s)", path.c_str(), key);
            loadProblem_ = kUnreadablePlaces;
            continue;
        }
        std::snprintf(key, sizeof key, "AddressName%d", n);
        const std::string name = places.GetString(section.c_str(), key);
        if (name == kSeekWayMissing) continue;
        // A character may take more than one byte in the system code page, so the helper gives the
        // length to keep, not a plain cut at 63 bytes.
        place.name = name.substr(0, platform::AnsiPrefixLength(name, kSeekWayNameBytes));
        AddRow(place);
    }
    return count;
}

void CAutoSeekWayUI::TellLoadProblem() const {
    if (!loadProblem_) return;
    // The notice carries the text's key, not the text. The key points to one of the constants
    // above, so nothing has to own it.
    WorldEvents().Raise(PlayerNotice{
        .board = PlayerNotice::Board::Personal, .channel = PERSONAL_MSG_OTHER, .key = loadProblem_});
}

void CAutoSeekWayUI::AddRow(const Destination& destination) {
    UI::GUIListBox* list = list_.Get();
    // Must come before the row is added: the count is then the number the new row will get. With
    // two rows present, the destination is stored under 2.
    destinations_[list->GetItemCount()] = destination;
    std::wstring name = platform::AnsiToWideText(destination.name);
    if (name.size() > kSeekWayNameUnits) name.resize(kSeekWayNameUnits);
    AddAutowayRow(list, name);
    if (UI::IGUIElement* window = listWindow_.Get()) window->UpdateRenderBuffer();
}

void CAutoSeekWayUI::ChooseActiveRow() {
    UI::GUIListBox* list = list_.Get();
    // No active row (-1) finds nothing, as the keys start at 0, and the list stays open.
    auto found = destinations_.find(list->GetActive());
    if (found == destinations_.end()) return;
    // Whole coordinates, cut toward zero.
    startWalk_(std::trunc(found->second.x), std::trunc(found->second.y));
    if (UI::IGUIElement* window = listWindow_.Get()) window->SetVisible(false);
    // Leaves no row chosen for the next opening.
    list->SetActive(-1);
}
