/*
 * Keeps the portrait frame in step with one player. Setup stores the player and copies its values;
 * Update, run per frame and on StatusChanged, compares the player with those copies and redraws
 * texts and gauges only on a difference. Init has to succeed first, because it finds the elements
 * and measures the gauges' full widths. Hover notices fill the shared tooltip, and mouse presses
 * are tested against the frame's rectangle in OnEvent.
 */
#include "windows/status/status_ui.h"

#include <cwchar>
#include <string>

#include "data/text_convert.h"
#include "data/text_table.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "windows/services/gauge_fill.h"
#include "windows/services/suspend_win.h"
#include "world/player.h"

namespace {

// Centred both ways.
constexpr uint32_t kStatusTextFormat = 5;
// The longest name shown, in characters.
constexpr size_t kStatusNameLength = 256;

void ShowStatusText(UI::GUIText* text, const wchar_t* value) {
    if (!text) return;
    text->SetTexture(nullptr);
    text->SetVisible(true);
    text->SetText(value);
}

void ShowStatusPair(UI::GUIText* text, int32_t value, int32_t maximum) {
    wchar_t buffer[32];
    // swprintf takes the size in wide characters, not bytes. Two 32-bit numbers of eleven
    // characters, the slash and the terminator need 24 of the 32.
    std::swprintf(buffer, sizeof buffer / sizeof buffer[0], L"%d/%d", value, maximum);
    ShowStatusText(text, buffer);
}

}  // namespace

// Subscribing at construction means a leader notice may come before Init; ShowLeaderMark stores it
// and Init applies it.
CStatusUI::CStatusUI()
    : team_(WorldEvents().Subscribe<PartyCleared>(
          [this](const PartyCleared& cleared) { ShowLeaderMark(cleared.leads); })) {}

bool CStatusUI::Init() {
    if (!LoadLayout("StatusUI.xml", kWindow)) return false;
    UI::IGUIElement* window = GetFrame();
    window_ = UI::ElementRef<UI::IGUIElement>(window);
    Require(name_, kName);
    Require(hpBar_, kHpBar);
    Require(mpBar_, kMpBar);
    Require(skillExpBar_, kSkillExpBar);
    Require(hpText_, kHpText);
    Require(mpText_, kMpText);
    Require(levelText_, kLevelText);
    Require(leaderMark_, kLeaderMark);
    Require(campZero_, kCampZero);
    Require(campOne_, kCampOne);
    // The code below uses the elements without null checks, so it must not run when a required one
    // is missing.
    if (IsInert()) return false;
    // The frame's click reaches the game screen, which offers it here.
    TakeInput();
    Listen(window);
    for (UI::IGUIElement* element :
         {hpBar_.Get(), mpBar_.Get(), skillExpBar_.Get(), static_cast<UI::IGUIElement*>(levelText_.Get())}) {
        Listen(element);
        element->SetResponseMouse(true);
    }
    hpText_.Get()->textFormat = kStatusTextFormat;
    mpText_.Get()->textFormat = kStatusTextFormat;
    // The full widths have to be measured before Update first passes the bars to ShowGaugeFill.
    hpWidth_ = hpBar_.Get()->GetRelativeRect().Width();
    mpWidth_ = mpBar_.Get()->GetRelativeRect().Width();
    skillExpWidth_ = skillExpBar_.Get()->GetRelativeRect().Width();
    if (auto* frame = dynamic_cast<UI::IGUIWindow*>(window))
        if (UI::GUIButton* close = frame->GetCloseButton()) {
            // Disabled and hidden, so that the player cannot close the frame with it.
            close->SetEnable(false);
            close->SetVisible(false);
        }
    window->SetVisible(true);
    // The frame is visible but disabled; OnEvent does its own hit test and does not look at this
    // flag.
    window->SetEnable(false);
    leaderMark_.Get()->SetVisible(leaderMarkShown_);
    campZero_.Get()->SetVisible(false);
    campOne_.Get()->SetVisible(true);
    levelText_.Get()->SetTexture(nullptr);
    AnswerNotices();
    return true;
}

void CStatusUI::AnswerNotices() {
    OnAny(UI::Left, [](UI::GUIEvent&) {
        if (CSuspendWin* tooltip = CSuspendWin::Find()) tooltip->Clear();
        return false;
    });
    // The handler keeps the key as a bare pointer, so callers must pass text that outlives the
    // window, as the literals below do. The message is looked up at each hover.
    const auto explain = [this](UI::IGUIElement* element, const char* key) {
        On(element, UI::Hovered, [this, key](UI::GUIEvent& event) {
            ShowTooltip(event.caller, TextTable::Instance()->GetMessage(key));
            return true;
        });
    };
    explain(hpBar_.Get(), "HpText");
    explain(mpBar_.Get(), "MpText");
    On(skillExpBar_.Get(), UI::Hovered, [this](UI::GUIEvent& event) {
        wchar_t text[256];
        // Reads the player at the moment of the hover, not the copied value, and shows 0 when no
        // player is set. With 45 points the label is followed by 45/100.
        std::swprintf(text, sizeof text / sizeof text[0], L"%ls%d/%d",
                      TextTable::Instance()->GetMessage("SkillExp"), player_ ? player_->skillExperience : 0,
                      kSkillExpMax);
        ShowTooltip(event.caller, text);
        return true;
    });
    explain(levelText_.Get(), "RankText");
}

// Only the pointer is kept, so the player must stay alive until another Setup replaces it. Null
// stops Update and leaves the last texts standing.
void CStatusUI::Setup(CPlayer* player) {
    player_ = player;
    if (!player) return;
    hp_ = player->hp;
    maxHp_ = player->maxHp;
    mp_ = player->mp;
    maxMp_ = player->maxMp;
    level_ = player->GetLevel();
    skillExp_ = player->skillExperience;
    if (UI::GUIText* name = name_.Get()) {
        std::wstring wide = AnsiToWide(player->name);
        // Cut after the conversion, so the limit counts wide characters and not bytes of the code
        // page.
        if (wide.size() > kStatusNameLength) wide.resize(kStatusNameLength);
        name->textFormat = kStatusTextFormat;
        name->SetText(wide.c_str());
    }
    if (UI::GUIText* level = levelText_.Get()) level->textFormat = kStatusTextFormat;
    ShowValueTexts();
    // A faction other than 0 or 1 shows neither emblem.
    if (campZero_ && campOne_) {
        campZero_.Get()->SetVisible(player->faction == 0);
        campOne_.Get()->SetVisible(player->faction == 1);
    }
    // The copies already equal the player's values, so TakeValues would report no difference; this
    // flag makes the next Update draw the gauges all the same.
    changed_ = true;
}

// Needs a player, which Update checks before the call. A value added to the frame has to join both
// the comparison and the copying, or its changes go unnoticed.
bool CStatusUI::TakeValues() {
    const CPlayer& player = *player_;
    const int32_t level = player.GetLevel();
    if (level == level_ && player.hp == hp_ && player.maxHp == maxHp_ && player.mp == mp_ &&
        player.maxMp == maxMp_ && player.skillExperience == skillExp_)
        return false;
    level_ = level;
    hp_ = player.hp;
    maxHp_ = player.maxHp;
    mp_ = player.mp;
    maxMp_ = player.maxMp;
    skillExp_ = player.skillExperience;
    return true;
}

void CStatusUI::Update() {
    if (!player_) return;
    const bool changed = TakeValues();
    // TakeValues has already stored the new values at this point, so the drawing below works from
    // the copies alone.
    if (!changed && !changed_) return;
    ShowValueTexts();
    ShowGaugeFill(hpBar_.Get(), hpWidth_, GaugeFill(hp_, maxHp_), true);
    ShowGaugeFill(mpBar_.Get(), mpWidth_, GaugeFill(mp_, maxMp_), true);
    ShowGaugeFill(skillExpBar_.Get(), skillExpWidth_, GaugeFill(skillExp_, kSkillExpMax), true);
    changed_ = false;
}

// Draws the copied values, so they must be taken from the player before this is called.
void CStatusUI::ShowValueTexts() {
    wchar_t level[16];
    std::swprintf(level, sizeof level / sizeof level[0], L"%d", level_);
    ShowStatusText(levelText_.Get(), level);
    ShowStatusPair(hpText_.Get(), hp_, maxHp_);
    ShowStatusPair(mpText_.Get(), mp_, maxMp_);
}

void CStatusUI::ShowLeaderMark(bool shown) {
    leaderMarkShown_ = shown;
    if (UI::IGUIElement* mark = leaderMark_.Get()) mark->SetVisible(shown);
}

void CStatusUI::ShowTooltip(UI::IGUIElement* anchor, const wchar_t* text) {
    CSuspendWin* tooltip = CSuspendWin::Find();
    if (!tooltip || !anchor) return;
    // Emptied first, so that the text of the element hovered before does not stay above the new
    // one.
    tooltip->Clear();
    tooltip->AddText(text);
    tooltip->ShowAt(true, anchor->GetAbsoluteRect());
}

bool CStatusUI::OnEvent(UI::GUIEvent* event) {
    if (IsInert() || !event) return false;
    // Other events go to the base class, which serves the handlers registered in AnswerNotices.
    if (event->type != UI::GUIEventMouse) return GameWindowBase::OnEvent(event);
    UI::IGUIElement* window = window_.Get();
    // A press outside the frame, or while it is hidden, returns false and is left to others.
    if (event->mouseKind != UI::MouseLeftDown || !window || !window->visible ||
        !window->GetAbsoluteRect().Contains(static_cast<float>(event->mouseX),
                                            static_cast<float>(event->mouseY)))
        return false;
    if (MainPlayer) MainPlayer->SetTarget(MainPlayer);
    // The press counts as handled even when there is no main player to target.
    return true;
}
