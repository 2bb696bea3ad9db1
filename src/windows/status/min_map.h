#pragma once
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_text.h"
#include "windows/services/game_window_base.h"
#include "windows/status/map_markers.h"
#include "windows/status/map_projection.h"

namespace UI {
class GUIButton;
class GUIWindow;
}  // namespace UI

// The mini map in the screen's corner: the picture of the current map scrolling with the main
// player, the map's name, the player's coordinates, the markers of the objects around him and a
// net-speed label fed by a ping to the game server. A click on the picture walks there; the
// mouse over it names the NPC or team member under it, or the world point. The game screen
// offers it every event that reaches the screen, mouse events included.
class CMinMap : public GameWindowOf<CMinMap>, public MapMarkers {
public:
    static constexpr int32_t kNetStatus = 120802;
    static constexpr int32_t kMapButton = 120803;
    // Half the side of the picture's view: the picture shows the map this far round the player.
    static constexpr int32_t kViewHalf = 80;
    // A walk goes no farther from the map's centre than its edge.
    static constexpr int32_t kWorldEdge = 256;
    static constexpr int64_t kRefreshPeriod = 250;
    static constexpr int64_t kPingPeriod = 2500;

    // The game screen moves the markers once this many clock milliseconds have passed since
    // its last marker step, which it writes here.
    int32_t markerPeriod = 250;
    int32_t lastMarkerStep = 0;

    // Loads "/UI/XML/MiniMap_Template.xml" and "/UI/XML/MiniMap.xml": the back frame with the
    // picture, the map's name and the net status, the front frame with the coordinates, the map
    // button, the hover label and the player's own marker. False (the window inert) when a frame
    // or one of their elements is missing.
    bool Init() override;
    // Every rendered frame: the name, picture and coordinates each refresh period, and a ping
    // each ping period while none is outstanding.
    void Update();
    void UpdatePerFrame() override { Update(); }
    // The mouse over the markers; the notices go to the event table.
    bool OnEvent(UI::GUIEvent* event) override;

    // Shows the map's name and, when it changed, the picture of the map of that display name
    // ("Athens"'s when none has it). The picture stays hidden until the next picture update.
    void SetRegionName(const std::wstring& name);
    // The server answered the ping: the round trip is taken and the next ping may go. An answer
    // that no ping waits for is dropped.
    void OnPingAnswer();

    // A point (dx, dy) of the picture, from its top-left corner, as a scaled map point.
    ScaledPoint PictureToScaledWorld(int32_t dx, int32_t dy) const;
    // Puts the hover label beside the front frame's point (mx, my), away from the picture's
    // nearer edges, above the markers.
    void ShowHoverLabel(int32_t mx, int32_t my, const std::wstring& text);

    bool IsPingOutstanding() const { return !pingAllowed_; }
    int64_t GetPingTime() const { return pingTime_; }
    const std::wstring& GetRegionName() const { return regionName_; }
    UI::IGUIElement* GetFront() const;
    UI::IGUIElement* GetBack() const;
    UI::IGUIElement* GetPicture() const;
    UI::GUIText* GetHoverLabel() const;

private:
    friend class GameWindowOf<CMinMap>;
    // The tooltips of the net status and the map button, and the button opening the world map.
    CMinMap();

    void CreateHoverLabel();
    void UpdatePicture();
    void UpdateCoordinates();
    void SendPing(uint64_t now);
    void ShowTooltip(UI::IGUIElement* caller, const std::wstring& text, float up, float left);
    bool OnMouse(const UI::GUIEvent& event);
    void WalkTo(int32_t dx, int32_t dy);
    void Hover(int32_t mouseX, int32_t mouseY);
    MapPoint PictureToWorld(int32_t dx, int32_t dy) const;

    // The name shown last: the picture is replaced only when it changes. The window's own, so a
    // new game's mini map loads its picture again.
    std::wstring regionName_;
    uint64_t lastRefresh_ = 0;
    uint64_t lastPing_ = 0;
    uint64_t pingSentAt_ = 0;
    int64_t pingTime_ = 0;
    bool pingAllowed_ = true;

    UI::ElementRef<UI::GUIWindow> front_;
    UI::ElementRef<UI::GUIWindow> back_;
    UI::ElementRef<UI::GUIText> cityText_;
    UI::ElementRef<UI::GUIText> picture_;
    UI::ElementRef<UI::GUIText> positionText_;
    UI::ElementRef<UI::GUIText> netStatus_;
    UI::ElementRef<UI::GUIButton> mapButton_;
    UI::ElementRef<UI::GUIText> hoverLabel_;
};
