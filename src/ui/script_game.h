#pragma once
#include <cstdint>

#include "ui/event_info.h"
#include "ui/gui_rect.h"

namespace sbase {
class CIni;
}

namespace UI {

// What scripts read of the local player.
struct ScriptPlayer {
    uint8_t level = 0;
    int32_t money = 0;
    int32_t bijou = 0;
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t mp = 0;
    int32_t maxMp = 0;
    uint8_t faction = 0;
    uint8_t profession = 0;
    int32_t state = 0;  // 7 while casting
    bool enteredGame = false;
};

class IScriptMainPlayer {
public:
    virtual ~IScriptMainPlayer() = default;
    // False while there is no main player.
    virtual bool GetMainPlayer(ScriptPlayer& out) = 0;
};

struct ScriptAltar {
    int32_t altarId = 0;
    int32_t guildValue = 0;
    int32_t playerValue = 0;  // 0 when the player's altar table holds none for the id
};

class IScriptGuildAltars {
public:
    virtual ~IScriptGuildAltars() = default;
    // False without a main player, without a guild, or for an index outside the altar list.
    virtual bool GetAltar(int32_t index, ScriptAltar& out) = 0;
};

// The main module's side of automatic fighting.
class IScriptMainModule {
public:
    virtual ~IScriptMainModule() = default;
    virtual bool IsAutoFight() = 0;
    virtual void SetAutoFight(bool on) = 0;
    // Stops automatic running and seeking, anchors at the player's position, clears the target.
    virtual void ToggleAutoFight() = 0;
};

enum class AutoFightOption : int32_t {
    UseSkills = 0,
    Attack = 1,
    LeaveWithoutHeal = 2,
    LeaveWithoutMana = 3
};

class IScriptAutoFightWindow {
public:
    virtual ~IScriptAutoFightWindow() = default;
    virtual void SetOption(AutoFightOption option, bool on) = 0;
    // Advances the round-robin skill slot; -1 when no slot is usable.
    virtual int32_t NextSkillSlot() = 0;
};

class IScriptBags {
public:
    virtual ~IScriptBags() = default;
    // The first slot (bag * 24 + slot) whose item's base id lies in [lower, upper); -1 when none.
    // The scripts ask for id ranges (4000 to 4029 the life potions, 4030 to 4059 the mana ones).
    virtual int32_t FindItemByType(int32_t lower, int32_t upper) = 0;
    virtual void UseRemedy(int32_t slot) = 0;
    // A remedy of the kind (1 healing, 2 mana) was looked for: the player hears once that none
    // is left, and again only after one was found meanwhile.
    virtual void NoteRemedy(int32_t kind, bool found) = 0;
};

class IScriptWorldMap {
public:
    virtual ~IScriptWorldMap() = default;
    virtual void Show(bool show) = 0;
    virtual void CreateWorldMap() = 0;
};

class IScriptQueue {
public:
    virtual ~IScriptQueue() = default;
    virtual void ShowIcon() = 0;
};

class IScriptNotice {
public:
    virtual ~IScriptNotice() = default;
    virtual const EventInfo& GetEventInfo() = 0;
    virtual void SaveEventInfo(const EventInfo& info) = 0;
    virtual void LoadEventInfo() = 0;
};

class IScriptHelp {
public:
    virtual ~IScriptHelp() = default;
    virtual void SetText(const wchar_t* text) = 0;
    virtual void UpdateLayout() = 0;
    virtual void Place(const GUIRect& beside) = 0;
    virtual void SetVisible(bool show) = 0;
};

class IScriptRequests {
public:
    virtual ~IScriptRequests() = default;
    // True when the request was accepted for sending.
    virtual bool Send(const void* record, int32_t length) = 0;
};

// The game state that the script functions reach, owned by subsystems above the GUI. The
// client core installs each piece as its subsystem comes; a function whose piece is missing
// acts as it does with no main player: no results, no change.
struct ScriptGame {
    IScriptMainPlayer* mainPlayer = nullptr;
    IScriptGuildAltars* guildAltars = nullptr;
    IScriptMainModule* mainModule = nullptr;
    IScriptAutoFightWindow* autoFightWindow = nullptr;
    IScriptBags* bags = nullptr;
    IScriptWorldMap* worldMap = nullptr;
    IScriptQueue* queue = nullptr;
    IScriptNotice* notice = nullptr;
    IScriptHelp* help = nullptr;
    sbase::CIni* magicTable = nullptr;
    sbase::CIni* statusTable = nullptr;
    IScriptRequests* requests = nullptr;
};

// The one instance the client core fills.
ScriptGame& GetScriptGame();

}  // namespace UI
