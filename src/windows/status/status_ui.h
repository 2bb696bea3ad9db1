#pragma once
#include <cstdint>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "ui/gui_text.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

class CPlayer;

// The main player's portrait frame: name, level and camp emblem, and the HP, MP and
// skill-experience gauges with the HP and MP values. The gauges redraw when the values they
// show change; resting on a gauge or the level explains it, and a click on the frame makes the
// main player its own target.
class CStatusUI : public GameWindowOf<CStatusUI> {
public:
    static constexpr int32_t kWindow = 230000;
    static constexpr int32_t kName = 230001;
    static constexpr int32_t kHpBar = 230002;
    static constexpr int32_t kMpBar = 230003;
    static constexpr int32_t kSkillExpBar = 230004;
    static constexpr int32_t kLeaderMark = 230006;
    static constexpr int32_t kCampZero = 230007;
    static constexpr int32_t kCampOne = 230008;
    static constexpr int32_t kHpText = 230009;
    static constexpr int32_t kMpText = 230010;
    static constexpr int32_t kLevelText = 230012;
    // The skill experience runs to this in every level.
    static constexpr int32_t kSkillExpMax = 100;

    // Loads "/UI/XML/StatusUI.xml": the frame shown and fixed in place, the leader mark and the
    // first camp's emblem hidden. False when an element is missing.
    bool Init() override;
    // Takes the player's values and remembers it; its name, level, values and camp emblem show.
    void Setup(CPlayer* player);
    CPlayer* GetPlayer() const { return player_; }
    // Redraws the texts and gauges once the player's level, HP, MP, their maxima or its skill
    // experience differ from what they show, or after Setup.
    void Update();
    void UpdatePerFrame() override { Update(); }
    // A left press on the frame targets the main player; the notices go to the event table.
    bool OnEvent(UI::GUIEvent* event) override;
    // The team leader's crown beside the emblem.
    void ShowLeaderMark(bool shown);
    bool IsLeaderMarkShown() const { return leaderMarkShown_; }

private:
    friend class GameWindowOf<CStatusUI>;
    CStatusUI();

    // Whether the player's values differ from the shown ones; they are taken when they do.
    bool TakeValues();
    void ShowValueTexts();
    void ShowTooltip(UI::IGUIElement* anchor, const wchar_t* text);
    // Tooltips over the gauges and the level, cleared when the mouse leaves any element.
    void AnswerNotices();

    int32_t hp_ = 0;
    int32_t maxHp_ = 0;
    int32_t mp_ = 0;
    int32_t maxMp_ = 0;
    int32_t skillExp_ = 0;
    int32_t level_ = 0;
    bool changed_ = false;
    bool leaderMarkShown_ = false;
    CPlayer* player_ = nullptr;
    Subscription status_ = WorldEvents().Subscribe<StatusChanged>([this](const StatusChanged&) { Update(); });

    UI::ElementRef<UI::IGUIElement> window_;
    UI::ElementRef<UI::GUIText> name_;
    UI::ElementRef<UI::IGUIElement> hpBar_;
    UI::ElementRef<UI::IGUIElement> mpBar_;
    UI::ElementRef<UI::IGUIElement> skillExpBar_;
    UI::ElementRef<UI::GUIText> hpText_;
    UI::ElementRef<UI::GUIText> mpText_;
    UI::ElementRef<UI::GUIText> levelText_;
    UI::ElementRef<UI::IGUIElement> leaderMark_;
    UI::ElementRef<UI::IGUIElement> campZero_;
    UI::ElementRef<UI::IGUIElement> campOne_;
    // The gauges' widths at load: a gauge's fill is a part of it.
    float hpWidth_ = 0.0f;
    float mpWidth_ = 0.0f;
    float skillExpWidth_ = 0.0f;
    // The party's leader mark, as the world tells it.
    Subscription team_;
};
