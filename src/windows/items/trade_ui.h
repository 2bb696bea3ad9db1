#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ui/element_ref.h"
#include "ui/gui_button.h"
#include "ui/gui_edit.h"
#include "ui/gui_text.h"
#include "windows/services/game_window_base.h"
#include "world/world_events.h"

class CPlayer;

// The trade between the main player and another: twelve item slots, money and bijou on each side,
// each side's name and its lock. The window keeps no trade of its own: it changes the main
// player's offer (its Trade record) and draws both offers from the two players' records, which
// the trade messages change for the partner's side.
class TradeUI : public GameWindowOf<TradeUI> {
public:
    static constexpr int32_t kWindow = 115000;
    static constexpr int32_t kFirstOwnSlot = 115010;
    static constexpr int32_t kMoneyEntry = 115022;
    static constexpr int32_t kBijouEntry = 115023;
    static constexpr int32_t kLockButton = 115024;
    static constexpr int32_t kCancelButton = 115025;
    static constexpr int32_t kFirstPartnerSlot = 115050;
    static constexpr int32_t kPartnerMoney = 115062;
    static constexpr int32_t kPartnerBijou = 115063;
    static constexpr int32_t kOwnName = 115102;
    static constexpr int32_t kPartnerName = 115103;
    static constexpr int32_t kSlots = 12;
    // The partner's name is shown cut to this many characters.
    static constexpr size_t kShownNameLength = 32;

    bool Init() override;

    // Cancels the trade under way with its partner; nothing without one.
    void SendCancel();
    // Redraws both sides from the two players' offers.
    void Refresh();
    int32_t GetRefreshCount() const { return refreshes_; }
    // Sends the own offered money and bijou when the own offer changed, and clears the mark.
    void SendMoney();
    // A trade that ended leaves nothing typed in the amount boxes.
    void ClearAmounts();

    // The player's actions on the window, as its events call them.
    // The cursor's bag item into own slot `slot`.
    void PutCursorItem(int32_t slot);
    // Own trade item `slot` back into the bags: both locks fall.
    void TakeBack(int32_t slot);
    // The typed amount of money (or bijou) as the own offer.
    void EnterAmount(bool bijou);
    // Each amount typed since it was last offered is offered once the player is done typing it:
    // on Enter in its box, when its box has lost the focus (checked every frame), or before the
    // lock, so that the partner sees the amount once and not each digit as it is typed.
    void OfferTypedAmounts(bool evenWhileFocused);
    void UpdatePerFrame() override { OfferTypedAmounts(false); }

    UI::GUIButton* GetOwnSlot(int32_t slot) const;
    UI::GUIButton* GetPartnerSlot(int32_t slot) const;
    UI::GUIEdit* GetMoneyEntry() const { return moneyEntry_.Get(); }
    UI::GUIEdit* GetBijouEntry() const { return bijouEntry_.Get(); }
    UI::IGUIElement* GetOwnLock() const { return ownLock_.Get(); }
    UI::IGUIElement* GetPartnerLock() const { return partnerLock_.Get(); }

private:
    void OnMainPlayerDied();
    friend class GameWindowOf<TradeUI>;
    TradeUI() = default;

    // Binds the notifications of the window's elements: hovers, the slots' puts and take-backs,
    // the buttons and Enter in the amount boxes.
    void AnswerNotices();
    void ShowTooltip(UI::IGUIElement* slot, int32_t id);
    // Sends the lock (2) or cancel (4) with the current partner; false without one.
    bool SendOperation(uint32_t operation);
    void DrawSide(const CPlayer* player, const std::array<UI::ElementRef<UI::GUIButton>, kSlots>& slots);
    // The scene ends the main player's trade when its partner leaves or the map changes; the
    // window then closes as it does for a cancelled trade.
    void OnObjectRemoved();
    void OnSceneLeft();
    // No cancel can reach the server any more: the trade ends here, the player's offer his again.
    void OnConnectionLost();

    // The boxes' texts changed since their amounts were last offered.
    bool moneyTyped_ = false;
    bool bijouTyped_ = false;
    UI::ElementRef<UI::IGUIElement> closeButton_;
    UI::ElementRef<UI::GUIEdit> moneyEntry_;
    UI::ElementRef<UI::GUIEdit> bijouEntry_;
    UI::ElementRef<UI::GUIText> partnerMoney_;
    UI::ElementRef<UI::GUIText> partnerBijou_;
    UI::ElementRef<UI::GUIButton> lockButton_;
    UI::ElementRef<UI::GUIButton> cancelButton_;
    std::array<UI::ElementRef<UI::GUIButton>, kSlots> ownSlots_;
    std::array<UI::ElementRef<UI::GUIButton>, kSlots> partnerSlots_;
    UI::ElementRef<UI::IGUIElement> ownLock_;
    UI::ElementRef<UI::IGUIElement> partnerLock_;
    UI::ElementRef<UI::GUIText> ownName_;
    UI::ElementRef<UI::GUIText> partnerName_;
    // The frame's own close button, which the player may use as the close button too.
    UI::ElementRef<UI::IGUIElement> frameClose_;
    Subscription offers_ = WorldEvents().Subscribe<TradeChanged>([this](const TradeChanged&) { Refresh(); });
    // A death calls off a trade under way.
    Subscription died_ =
        WorldEvents().Subscribe<MainPlayerDied>([this](const MainPlayerDied&) { OnMainPlayerDied(); });
    int32_t refreshes_ = 0;
    Subscription removals_ =
        WorldEvents().Subscribe<ObjectRemoved>([this](const ObjectRemoved&) { OnObjectRemoved(); });
    // The server moving the player elsewhere, which calls off a trade under way.
    Subscription sceneLeft_ = WorldEvents().Subscribe<SceneLeft>([this](const SceneLeft&) { OnSceneLeft(); });
    Subscription lost_ =
        WorldEvents().Subscribe<ConnectionLost>([this](const ConnectionLost&) { OnConnectionLost(); });
};
