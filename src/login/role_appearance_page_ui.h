#pragma once
#include <cstdint>
#include <string>

#include "login/role_record.h"
#include "state/role_entry.h"
#include "ui/element_ref.h"
#include "ui/gui_event.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUICheckBox;
class GUIEdit;
class GUIScrollBar;
class IGUIElement;
}  // namespace UI

// The text without its trailing spaces.
std::string TrimTrailingSpaces(std::string text);

// The role creation page of the login stage: camp, profession, sex, hair and face chosen on a
// live preview, a name typed, and MSG_CREATE_ROLE sent.
class CRoleAppearancePageUI : public GameWindowOf<CRoleAppearancePageUI> {
public:
    static constexpr int32_t kCamp1 = 190056;
    static constexpr int32_t kCamp2 = 190057;
    static constexpr int32_t kMale = 190048;
    static constexpr int32_t kFemale = 190049;
    static constexpr int32_t kMetier1 = 190060;  // to kMetier1 + 3
    static constexpr int32_t kHairStyleLeft = 190051;
    static constexpr int32_t kHairStyleRight = 190052;
    static constexpr int32_t kHairColorLeft = 190065;
    static constexpr int32_t kHairColorRight = 190066;
    static constexpr int32_t kFaceShapeLeft = 190067;
    static constexpr int32_t kFaceShapeRight = 190068;
    static constexpr int32_t kCompleteButton = 190044;
    static constexpr int32_t kReturnButton = 190043;
    // A name's length in bytes of the system code page, trailing spaces removed.
    static constexpr size_t kMinNameBytes = 4;
    static constexpr size_t kMaxNameBytes = 16;

    // Finds the elements, takes their events, resets the form and hides the page; false when an
    // element is missing (the page then stays inert).
    bool Init() override;
    void Show(bool show) override;
    bool IsShown() const override { return visible_ != 0; }
    // The default choice: male warrior with hair, face and name cleared; the camp drawn at
    // random.
    void ResetForm();
    // The box of a name error: 0 empty, 1 length, 2 illegal, 3 taken, 5 a second role; other
    // codes show nothing.
    void ShowNameError(int32_t code);
    void LayoutCampInfo();
    void LayoutMetierInfo();

    // The request as it would be sent now.
    const MsgCreateRole& GetRequest() const { return request_; }
    uint8_t GetHairStyle() const { return hairStyle_; }
    uint8_t GetHairColour() const { return hairColour_; }
    uint8_t GetFaceShape() const { return faceShape_; }

private:
    friend class GameWindowOf<CRoleAppearancePageUI>;
    CRoleAppearancePageUI();

    void ChooseSex(uint8_t sex);
    void ChooseCamp(uint8_t camp);
    void ChooseProfession(uint8_t profession);
    // Hovering a camp or profession explains it; the boxes choose the sex, camp and profession;
    // the arrows step the hair style, hair colour and face; the buttons create the role and go
    // back to the role page; and every event shows the preview again.
    void BindEvents();
    // Shows the preview again while the page shows; false, so that the event climbs on.
    bool PreviewAndPass();
    // One step of a hair choice (style or colour) or of the face, within 0 to `most`; false at
    // the limit, which leaves everything as it was.
    bool StepHair(uint8_t& choice, int32_t step, uint8_t most);
    bool StepFace(int32_t step);
    // Back to the role page with the form reset and the role page's avatar shown again.
    void ReturnToRolePage();
    void SendCreateRole();
    void ShowPreview();
    void ShowTooltip(UI::IGUIElement* element);
    // Writes the chosen hair style, hair colour and face, counted from 1, after each label.
    void ShowChoices();

    uint8_t hairStyle_ = 0;
    uint8_t hairColour_ = 0;
    uint8_t faceShape_ = 0;
    uint8_t visible_ = 0;
    MsgCreateRole request_{};

    UI::ElementRef<UI::IGUIElement> background_;
    UI::ElementRef<UI::IGUIElement> window_;
    UI::ElementRef<UI::IGUIElement> showWindow_;
    UI::ElementRef<UI::GUICheckBox> camps_[2];
    UI::ElementRef<UI::GUICheckBox> sexes_[2];  // male, female
    UI::ElementRef<UI::GUICheckBox> metiers_[4];
    UI::ElementRef<UI::GUIScrollBar> hairSlider_;
    UI::ElementRef<UI::GUIEdit> nameBox_;
    UI::ElementRef<UI::IGUIElement> campBox_;
    UI::ElementRef<UI::IGUIElement> campInfo_;
    UI::ElementRef<UI::IGUIElement> campEmblem_;
    UI::ElementRef<UI::IGUIElement> campBackdrop_;
    UI::ElementRef<UI::IGUIElement> metierBox_;
    UI::ElementRef<UI::IGUIElement> metierInfo_;
    UI::ElementRef<UI::IGUIElement> metierEmblem_;
    // The labels between the hair style, hair colour and face arrows, and their captions.
    UI::ElementRef<UI::IGUIElement> choiceLabels_[3];
    std::wstring choiceCaptions_[3];
    UI::ElementRef<UI::IGUIElement> metierBackdrop_;
};
