#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_rect.h"
#include "windows/services/game_window_base.h"

namespace UI {
class GUIText;
class GUIWindow;
}  // namespace UI

// The speech bubbles over speakers' heads: what players say nearby floats over them for ten
// seconds, one bubble per speaker, following the speaker while in view. The bubbles build their
// own elements; they answer no event.
class CChatBubbleUI : public GameWindowOf<CChatBubbleUI> {
public:
    struct ChatBubble {
        uint32_t speakerId = 0;
        uint8_t flag = 0;
        std::wstring speakerName;
        int32_t x = 0;
        int32_t y = 0;
        uint32_t created = 0;
        UI::ElementRef<UI::GUIWindow> frame;
        UI::ElementRef<UI::GUIText> tail;
        UI::ElementRef<UI::GUIText> text;
    };

    // A longer text keeps this many characters and ends in two ellipses.
    static constexpr size_t kMaxSpokenUnits = 42;
    static constexpr size_t kMaxNameUnits = 63;
    static constexpr int32_t kMaxWidth = 180;
    static constexpr int32_t kMaxLines = 4;
    static constexpr uint32_t kLifeMs = 10000;
    static constexpr int32_t kPadding = 10;

    // `text` is the speaker's name (`nameLength` characters), the separator and what was said;
    // `style` 1 draws the bubble's body from its own cell. A new bubble of the same speaker
    // name replaces the old one.
    void AddBubble(const std::wstring& text, int32_t speaker, uint8_t nameLength, uint8_t style);
    // The interface step: at most one expired bubble goes; the others follow their speakers.
    void Update();
    void UpdatePerStep() override { Update(); }
    // Every bubble's frame goes; the manager itself then goes with the game.
    void Release();
    // Empties the record in which a new bubble is assembled.
    void ClearStaging() { staging_ = ChatBubble{}; }

    const std::vector<ChatBubble>& GetBubbles() const { return bubbles_; }
    // The rectangle of the frame placed last.
    const UI::GUIRect& GetLastRect() const { return lastRect_; }

private:
    friend class GameWindowOf<CChatBubbleUI>;
    CChatBubbleUI() = default;
    ~CChatBubbleUI() override;

    static void Destroy(ChatBubble& bubble);
    UI::GUIWindow* BuildFrame();

    ChatBubble staging_;
    std::vector<ChatBubble> bubbles_;
    UI::GUIRect lastRect_;
    uint8_t style_ = 0;
};
