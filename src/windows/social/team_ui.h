#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/services/game_window_base.h"
#include "world/team.h"
#include "world/world_events.h"

// The team window: a frame for each of the other members of the player's team with the
// profession's icon, the name, the health bar with its value and maximum, a number and the crown
// of the member first in the team table. A right click on a frame opens the member menu (appoint,
// remove and disband for the leader; leave, befriend and whisper for all); a click on a name
// targets the member while it is in view. The team code fills the frames; every interface step
// keeps the bars current from the player's team table.
class CTeamUI : public GameWindowOf<CTeamUI> {
public:
    static constexpr int32_t kWindowId = 200000;
    static constexpr int32_t kFirstFrameId = 200100;
    static constexpr int32_t kFrameIdStep = 100;
    // Offsets of a frame's elements from the frame's id.
    static constexpr int32_t kNameOffset = 1;
    static constexpr int32_t kBarOffset = 2;
    static constexpr int32_t kMarkOffset = 3;
    static constexpr int32_t kIconOffset = 4;
    static constexpr int32_t kNumberOffset = 5;
    static constexpr int32_t kMenuId = 210000;
    static constexpr int32_t kAppointButton = 210001;
    static constexpr int32_t kRemoveButton = 210002;
    static constexpr int32_t kDisbandButton = 210003;
    static constexpr int32_t kLeaveButton = 210004;
    static constexpr int32_t kFriendButton = 210005;
    static constexpr int32_t kWhisperButton = 210006;
    static constexpr int kMenuButtons = 6;
    static constexpr int kProfessions = 4;

    // "/UI/XML/TeamUI.xml": the window, the four member frames with their elements, then the
    // menu; false (the window inert) when one is missing.
    bool Init() override;
    void UpdatePerStep() override { UpdateMembers(); }

    // Frame `frame` (0 to kTeamSlots - 1) shows the member, `tableIndex` being the member's place
    // in the team table (the first place wears the crown), or is emptied and hidden (null). The
    // first member shown shows the window. False, and nothing changed, for another frame number.
    bool SetMember(int frame, const TeamMember* member, int tableIndex);
    // What a frame shows, or null when it is empty.
    const TeamMember* GetMember(int frame) const;
    // Takes the bar values and numbers of the team table into the frames of the same members
    // and redraws the frames when something changed or a frame was set since.
    void UpdateMembers();
    // Closes the member menu while it is shown.
    void HideMemberMenu();

    // The member the menu acts on, or -1 while none is selected.
    int32_t GetSelectedId() const { return selectedId_; }
    // How full a frame's bar is drawn (0 to 1) and the texts it shows; empty for an empty frame
    // or a window without its layout.
    float GetBarFill(int frame) const;
    std::wstring GetBarText(int frame) const;
    std::wstring GetNumberText(int frame) const;

private:
    friend class GameWindowOf<CTeamUI>;
    CTeamUI();

    struct FrameElements {
        UI::ElementRef<UI::IGUIElement> frame;
        UI::ElementRef<UI::IGUIElement> name;
        UI::ElementRef<UI::IGUIElement> bar;
        UI::ElementRef<UI::IGUIElement> mark;
        UI::ElementRef<UI::IGUIElement> icon;
        UI::ElementRef<UI::IGUIElement> number;
    };

    bool BindFrame(int frame);
    bool BindMenu();
    void RedrawFrames();
    // The frame an element belongs to (the frame itself or its name), or -1.
    int FrameOf(const UI::IGUIElement* element, bool nameOnly) const;
    bool OpenMenu(int frame, const UI::GUIEvent& event);
    bool OnMenuClicked(int32_t id);
    bool TargetMember(int frame);

    std::optional<TeamMember> frames_[kTeamSlots];
    bool redraw_ = false;
    // The bar's whole texture rectangle, as the layout gave the first frame's bar.
    UI::GUIRect fullBar_{};
    float fills_[kTeamSlots] = {};
    int32_t selectedId_ = -1;
    std::string selectedName_;
    FrameElements elements_[kTeamSlots];
    UI::ElementRef<UI::IGUIElement> menu_;
    UI::ElementRef<UI::IGUIElement> menuButtons_[kMenuButtons];
    // The party's members, as the world tells them.
    std::array<Subscription, 2> team_;
};
