#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "windows/services/gui_player.h"

namespace UI {
class GUIButton;
}  // namespace UI

// The world map: the picture of one region at a larger scale, or the overview of the world with
// its thirteen region buttons. On the player's own region an animated icon marks the player and
// the world-map markers lie over the picture; the mouse over it reads the world coordinates and
// a click walks the player there.
class CGodwardMap : public GameWindowOf<CGodwardMap> {
public:
    // One picture per map index at most; a map list longer than this has no pictures beyond it.
    static constexpr size_t kRegionPictures = 256;
    static constexpr int32_t kRegionButtons = 13;
    static constexpr int32_t kWindowId = 410000;
    static constexpr int32_t kFirstRegionButton = 440000;
    static constexpr int32_t kOverviewButton = 411111;
    static constexpr int32_t kCloseButton = 411112;
    static constexpr int32_t kViewSetButton = 411113;

    // The index of the map key whose name region button 440000 + i shows.
    static int32_t RegionButtonKey(int32_t button);

    // False when the window or either top-level frame is missing.
    bool Init() override;
    bool IsReady() const { return ready_; }
    // Opening shows the player's current region; both release the pictures shown so far.
    void Show(bool show) override;
    void UpdatePerFrame() override { Update(); }
    // Keeps the icon and the markers to the open window's showing the player's own region.
    void Update();
    // Shows the picture of the region with this display name; a name no map key has shows
    // "Athens" in the first slot.
    void ShowRegion(const std::wstring& name);
    void ShowWorld();
    void PlacePlayerIcon();
    // The label at (x, y) of the hint frame, on the side away from the nearer picture edges.
    void ShowHoverLabel(int32_t x, int32_t y, const std::wstring& text);
    void HideHoverLabel();
    bool OnEvent(UI::GUIEvent* event) override;

    const std::wstring& ShownRegion() const { return shownRegion_; }
    bool IsOverview() const { return overviewMode_; }
    // Whether the open window shows the region the player is in.
    bool ShowsPlayersRegion() const;
    UI::GUIText* RegionPicture(size_t index) const;
    UI::GUIText* OverviewPicture() const { return overview_.Get(); }
    UI::GUIText* HoverLabel() const { return hoverLabel_.Get(); }
    UI::IGUIElement* PictureFrame() const { return pictureFrame_.Get(); }
    UI::IGUIElement* ButtonFrame() const { return buttonFrame_.Get(); }
    UI::IGUIElement* HintFrame() const { return hintFrame_.Get(); }
    const CCGUIPlayer& PlayerIcon() const { return playerIcon_; }

private:
    friend class GameWindowOf<CGodwardMap>;
    // The buttons: the overview, close, the view settings and the regions.
    CGodwardMap();

    void SetUpFrames();
    void MakeHoverLabel();
    void MakePlayerIcon();
    void ReleaseRegionPictures();
    void ReleaseOverview();
    // A picture of the template's texture in `parent`, shown.
    UI::GUIText* MakePicture(UI::IGUIElement* parent, const UI::GUIRect& rect,
                             const std::string& templateName, float textureX, float textureY);
    void StopPlayerIcon();
    void ShowMarkerLayer(bool show);
    bool OnMouse(const UI::GUIEvent& event);
    void OnRegionButton(int32_t index);

    UI::ElementRef<UI::IGUIElement> pictureFrame_;
    UI::ElementRef<UI::IGUIElement> buttonFrame_;
    UI::ElementRef<UI::IGUIElement> hintFrame_;
    std::array<UI::ElementRef<UI::GUIText>, kRegionPictures> regionPictures_;
    UI::ElementRef<UI::GUIText> overview_;
    UI::ElementRef<UI::GUIText> hoverLabel_;
    std::array<UI::ElementRef<UI::GUIButton>, kRegionButtons> regionButtons_;
    UI::ElementRef<UI::GUIButton> overviewButton_;
    UI::ElementRef<UI::GUIButton> closeButton_;
    UI::ElementRef<UI::GUIButton> viewSet_;
    std::wstring shownRegion_;
    bool overviewMode_ = false;
    bool ready_ = false;
    CCGUIPlayer playerIcon_;
};

namespace UI {
class IScriptWorldMap;
}

// The world map as scripts reach it: opened on the player's current region.
UI::IScriptWorldMap* WorldMapScriptPiece();
