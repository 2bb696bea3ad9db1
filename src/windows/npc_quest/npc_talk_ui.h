#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/element_ref.h"
#include "windows/services/game_window_base.h"
#include "windows/services/npc_dialogue_bond.h"
#include "world/object_ref.h"
#include "world/world_events.h"

class CNPC;

namespace UI {
class GUIListBox;
}

// The bits of an NPC's function mask: what its talk offers.
enum NpcFunctionFlag : int32_t {
    NPC_FUNCTION_QUEST_OFFER = 0x1,
    NPC_FUNCTION_QUEST_HAND_IN = 0x2,
    NPC_FUNCTION_SELL = 0x4,
    NPC_FUNCTION_STORAGE = 0x20,
    NPC_FUNCTION_CONSORTIA = 0x80,
    NPC_FUNCTION_MASTER_INVITE = 0x100,
    NPC_FUNCTION_SCRIPTED = 0x200,
    NPC_FUNCTION_DESIGNATE = 0x400,
};

// One line of the talk: a function bit (or a scripted function's bit), the NPC description key
// of its text, and the quest of a quest line.
struct NpcTalkOption {
    int32_t kind = 0;
    std::string textKey;
    int32_t questId = -1;
};

// The NPC talk window: the NPC's words over up to twenty option lines built from its function
// mask. A click on a line opens the shop, the storage, the quest dialogue or the guild's name
// box, or sends the request the line stands for.
class NPCTalkUI : public GameWindowOf<NPCTalkUI> {
public:
    static constexpr int32_t kWindow = 170000;
    static constexpr int32_t kBody = 170001;
    static constexpr int32_t kTalkText = 170010;
    static constexpr int32_t kOptionList = 170011;
    static constexpr int32_t kFirstRow = 170100;
    static constexpr int32_t kFirstLine = 170200;
    static constexpr int32_t kRows = 20;
    // The list starts this far below the talk text.
    static constexpr float kListGap = 50.0f;
    // Founding a guild asks this level and the charter item.
    static constexpr int32_t kConsortiaLevel = 30;
    static constexpr int32_t kConsortiaCharter = 4100;

    // "/UI/XML/NpcTalk.xml": the window hidden and closed by Esc, the list's rows and lines
    // hidden, the stretched scroll strip.
    bool Init() override;
    // The window and its body together; the list's selection cleared.
    void Show(bool show) override;

    // The NPC's words, as the talk answer writes them into the talk text.
    void SetGreeting(const std::wstring& text);
    const std::wstring& GetGreeting() const { return greeting_; }
    // Rebuilds the options for the NPC: its scripted functions alone, or its services and
    // then the quests it offers and takes back. Lines past the twentieth are logged and left out.
    void SetOptions(const CNPC& npc);
    // Forgets the NPC and hides every row and line.
    void Clear();
    // The talk text at the top, the list below it as tall as its options.
    void Layout();
    // Runs the option on row `index`; false for a scripted option (the window is closed either
    // way) and true for every other row.
    bool RunOption(int32_t index);

    int32_t GetOptionsNpc() const { return npc_.id; }
    int32_t GetOptionsBuilt() const { return optionsBuilt_; }
    const std::vector<NpcTalkOption>& GetOptions() const { return options_; }
    int32_t GetScriptMask() const { return scriptMask_; }
    // The text of line `index` as shown (empty for a row beyond the options).
    std::wstring GetLineText(int32_t index) const;

private:
    friend class GameWindowOf<NPCTalkUI>;
    NPCTalkUI();

    void AddOption(int32_t kind, const char* key, int32_t questId);
    void AddServiceOptions(int32_t mask);
    void AddQuestOptions(const CNPC& npc, int32_t mask);
    void ShowOptions();
    void ShowQuestLine(int32_t index, const NpcTalkOption& option);
    // An open talk with the NPC lists its options anew; any other NPC's quests are not shown.
    void OnNpcQuestsChanged(const CNPC& npc);
    // The window element alone goes, and the list forgets its selection.
    void CloseAfterChoice();
    void RunConsortia();

    UI::ElementRef<UI::IGUIElement> body_;
    UI::ElementRef<UI::IGUIElement> talkText_;
    UI::ElementRef<UI::GUIListBox> optionList_;
    UI::ElementRef<UI::IGUIElement> scrollMiddle_;
    std::array<UI::ElementRef<UI::IGUIElement>, kRows> rows_;
    std::array<UI::ElementRef<UI::IGUIElement>, kRows> lines_;

    ObjectRef npc_;
    int32_t functionMask_ = 0;
    int32_t scriptMask_ = 0;
    std::vector<NpcTalkOption> options_;
    std::wstring greeting_;
    int32_t optionsBuilt_ = 0;
    // The NPC it deals with, whose leaving or distance closes it.
    NpcDialogueBond bond_;
    Subscription died_ =
        WorldEvents().Subscribe<MainPlayerDied>([this](const MainPlayerDied&) { Show(false); });
    // The quests of the NPC it talks with arrive after the talk opened, at the first talk always.
    Subscription npcQuests_ = WorldEvents().Subscribe<NpcQuestsChanged>(
        [this](const NpcQuestsChanged& changed) { OnNpcQuestsChanged(changed.npc); });
};
