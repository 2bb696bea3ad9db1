// The chat's edit line: which channel it sends on, whisper mode with its name box, and the keys
// and clicks that choose them.
#include <array>

#include "state/engine_handles.h"
#include "ui/gui_button.h"
#include "ui/gui_edit.h"
#include "ui/gui_event.h"
#include "windows/social/chat_ui.h"

namespace {

// The channel entries WorldBtn to FactionBtn and the channels they choose; the sixth entry,
// WhisperBtn, opens whisper mode instead.
constexpr int32_t kFirstChannelEntry = 180027;
constexpr int32_t kWhisperEntry = 180032;
constexpr std::array<uint8_t, 5> kEntryChannels = {CHAT_WORLD, CHAT_LOCAL, CHAT_CAMP, CHAT_TEAM, CHAT_GUILD};
constexpr int32_t kChannelLabel = 180018;
constexpr int32_t kSendButton = 180022;
constexpr int32_t kKeyTab = 9;
constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeySlash = 191;

void Reveal(UI::IGUIElement* element, bool shown) {
    if (!element) return;
    element->SetVisible(shown);
    element->SetEnable(shown);
}

}  // namespace

void CChatUI::PrepareInput() {
    for (UI::GUIEdit* edit : {nameEdit_.Get(), whisperEdit_.Get(), normalEdit_.Get()}) {
        if (!edit) continue;
        edit->SetClipboardWindow(g_hMainWnd);
        if (edit->IsFocused()) edit->SetFocus(false);
    }
    // '/' and Control with a digit reach the window from the world, while no edit has the focus.
    TakeInput();
}

UI::GUIEdit* CChatUI::ActiveEdit() const { return whisperMode_ ? whisperEdit_.Get() : normalEdit_.Get(); }

void CChatUI::HandleEditKey() {
    UI::GUIEdit* edit = ActiveEdit();
    if (!edit) return;
    if (edit->IsFocused()) {
        SendChat();
        edit->SetFocus(false);
    } else {
        edit->SetFocus(true);
    }
}

void CChatUI::BeginWhisper(const std::wstring& name) {
    if (name.empty()) return;
    whisperName_ = name.substr(0, kWhisperNameLength);
    EnterWhisperMode(&whisperName_);
}

void CChatUI::EnterWhisperMode(const std::wstring* name) {
    if (UI::IGUIElement* list = channelWindow_.Get()) list->SetVisible(false);
    if (UI::GUIButton* label = channelLabel_.Get(); label && channelEntries_[5].Get())
        label->SetText(channelEntries_[5].Get()->GetText().c_str());
    Reveal(normalEdit_.Get(), false);
    Reveal(whisperEdit_.Get(), true);
    if (UI::IGUIElement* partition = whisperPartition_.Get()) partition->SetVisible(true);
    Reveal(nameEdit_.Get(), true);
    whisperMode_ = 1;
    sendChannel_ = CHAT_WHISPER;
    if (UI::GUIEdit* box = nameEdit_.Get(); box && name) box->SetText(name->c_str());
    UI::GUIEdit* focused = name ? whisperEdit_.Get() : nameEdit_.Get();
    if (focused) focused->SetFocus(true);
}

void CChatUI::LeaveWhisperMode() {
    Reveal(normalEdit_.Get(), true);
    if (UI::GUIEdit* edit = normalEdit_.Get()) edit->SetFocus(true);
    Reveal(whisperEdit_.Get(), false);
    if (UI::IGUIElement* partition = whisperPartition_.Get()) partition->SetVisible(false);
    Reveal(nameEdit_.Get(), false);
    whisperMode_ = 0;
}

void CChatUI::ChooseChannel(size_t entry) {
    if (entry >= kEntryChannels.size()) {
        EnterWhisperMode(nullptr);
        return;
    }
    if (UI::IGUIElement* list = channelWindow_.Get()) list->SetVisible(false);
    if (UI::GUIButton* label = channelLabel_.Get(); label && channelEntries_[entry].Get())
        label->SetText(channelEntries_[entry].Get()->GetText().c_str());
    sendChannel_ = kEntryChannels[entry];
    LeaveWhisperMode();
}

bool CChatUI::OnInput(const UI::GUIEvent& event) {
    if (event.type == UI::GUIEventKey && !event.isChar) {
        // Enter released reaches the window only from its focused edit line; after a send the
        // line has let the focus go, and the release must not take it back.
        if (event.keyCode == kKeyEnter && !event.keyDown) {
            UI::GUIEdit* edit = ActiveEdit();
            if (!edit || !edit->IsFocused()) return false;
            SendChat();
            edit->SetFocus(true);
            return true;
        }
        // Tab moves between the whisper's name box and its text box, as a form's fields go.
        if (event.keyCode == kKeyTab && event.keyDown && whisperMode_) {
            UI::GUIEdit* name = nameEdit_.Get();
            UI::GUIEdit* words = whisperEdit_.Get();
            if (name && words && (name->IsFocused() || words->IsFocused()))
                (name->IsFocused() ? words : name)->SetFocus(true);
            return true;
        }
        // Esc leaves the chat line: the keys go back to the game.
        if (event.keyCode == kKeyEscape && !event.keyDown) {
            for (UI::GUIEdit* edit : {nameEdit_.Get(), whisperEdit_.Get(), normalEdit_.Get()})
                if (edit && edit->IsFocused()) edit->SetFocus(false);
            return true;
        }
        // The slash opens whisper mode once it is let go: its character has gone by then and
        // does not land in the name box.
        if (event.keyCode == kKeySlash && !event.keyDown) {
            EnterWhisperMode(nullptr);
            return false;
        }
        if (event.keyDown && event.ctrl && event.keyCode >= '1' && event.keyCode <= '6')
            ChooseChannel(static_cast<size_t>(event.keyCode - '1'));
        return false;
    }
    if (event.type == UI::GUIEventMouse && event.mouseKind == UI::MouseLeftUp)
        if (UI::IGUIElement* list = channelWindow_.Get()) list->SetVisible(false);
    return false;
}

void CChatUI::AnswerInputNotices() {
    OnIds(kChannelLabel, 1, UI::Clicked, [this](UI::GUIEvent&) {
        if (UI::IGUIElement* list = channelWindow_.Get()) list->SetVisible(!list->visible);
        return false;
    });
    OnIds(kSendButton, 1, UI::Clicked, [this](UI::GUIEvent&) {
        SendChat();
        if (UI::GUIEdit* edit = ActiveEdit()) edit->SetFocus(true);
        return false;
    });
    OnIds(kFirstChannelEntry, kWhisperEntry - kFirstChannelEntry + 1, UI::Clicked,
          [this](UI::GUIEvent& event) {
              ChooseChannel(static_cast<size_t>(event.caller->GetID() - kFirstChannelEntry));
              return true;
          });
}
