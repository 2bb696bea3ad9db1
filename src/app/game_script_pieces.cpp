/*
 * Gives the script tables their view of the game through four small adapters. StartScripts puts
 * the pointers into UI::ScriptGame, and script calls then reach the player, the main module or the
 * automatic-fight window through them. The adapters keep no state and look their target up at each
 * call, so they can be installed before a player or window exists.
 */
#include "app/game_script_pieces.h"

#include "state/main_module_state.h"
#include "state/role_entry.h"
#include "ui/script_game.h"
#include "windows/skills/auto_fight_ui.h"
#include "world/player.h"

namespace {

class MainPlayerPiece : public UI::IScriptMainPlayer {
public:
    bool GetMainPlayer(UI::ScriptPlayer& out) override {
        const CPlayer* player = MainPlayer;
        // Without a player the answer is false and out is left as it was.
        if (player == nullptr) return false;
        out.level = player->level;
        out.money = player->money;
        out.bijou = player->bijou;
        out.hp = player->hp;
        out.maxHp = player->maxHp;
        out.mp = player->mp;
        out.maxMp = player->maxMp;
        out.faction = player->faction;
        out.profession = player->playerClass;
        out.state = player->state;
        // Comes from a global flag, not from the player like the other values.
        out.enteredGame = g_bMainPlayerFirstEntry;
        return true;
    }
};

class MainModulePiece : public UI::IScriptMainModule {
public:
    bool IsAutoFight() override { return GetMainModuleState().IsAutoFighting(); }
    void SetAutoFight(bool on) override {
        MainModuleState& module = GetMainModuleState();
        // The two directions differ: switching on sets the flag, switching off goes through
        // StopAutoFight.
        if (on)
            module.SetAutoFighting(true);
        else
            module.StopAutoFight();
    }
    void ToggleAutoFight() override { GetMainModuleState().ToggleAutoFight(); }
};

class AutoFightWindowPiece : public UI::IScriptAutoFightWindow {
public:
    void SetOption(UI::AutoFightOption option, bool on) override {
        AutoFightUI* window = AutoFightUI::Find();
        if (window == nullptr) return;
        switch (option) {
            case UI::AutoFightOption::UseSkills:
                window->skillOption = on;
                break;
            case UI::AutoFightOption::Attack:
                window->attackOption = on;
                break;
            case UI::AutoFightOption::LeaveWithoutHeal:
                window->leaveWithoutHeal = on;
                break;
            case UI::AutoFightOption::LeaveWithoutMana:
                window->leaveWithoutMana = on;
                break;
        }
    }
    int32_t NextSkillSlot() override {
        AutoFightUI* window = AutoFightUI::Find();
        // -1 stands for no window, so callers must not use it as a slot.
        return window != nullptr ? window->NextSkillSlot() : -1;
    }
};

class GuildAltarsPiece : public UI::IScriptGuildAltars {
public:
    // The index is a position in the guild's list, not an altar id: with three altars 0 to 2
    // answer, while -1 and 3 give false.
    bool GetAltar(int32_t index, UI::ScriptAltar& out) override {
        const CPlayer* player = MainPlayer;
        if (player == nullptr || player->consortia == nullptr || index < 0) return false;
        const std::vector<AltarValue>& altars = player->consortia->altars;
        if (static_cast<size_t>(index) >= altars.size()) return false;
        const AltarValue& altar = altars[static_cast<size_t>(index)];
        out.altarId = altar.altarId;
        out.guildValue = altar.value;
        // The player's own values are keyed by altar id; an altar without an entry counts as 0.
        const auto own = player->altars.find(altar.altarId);
        out.playerValue = own != player->altars.end() ? own->second : 0;
        return true;
    }
};

}  // namespace

UI::IScriptMainPlayer* MainPlayerScriptPiece() {
    // The static object lasts until the process exits, so the pointer stays valid across a release
    // and a new start.
    static MainPlayerPiece piece;
    return &piece;
}

UI::IScriptMainModule* MainModuleScriptPiece() {
    static MainModulePiece piece;
    return &piece;
}

UI::IScriptAutoFightWindow* AutoFightWindowScriptPiece() {
    static AutoFightWindowPiece piece;
    return &piece;
}

UI::IScriptGuildAltars* GuildAltarsScriptPiece() {
    static GuildAltarsPiece piece;
    return &piece;
}
