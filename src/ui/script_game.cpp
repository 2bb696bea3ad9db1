/*
 * Holds the single ScriptGame, created with null pieces on first use.
 */
#include "ui/script_game.h"

namespace UI {

ScriptGame& GetScriptGame() {
    static ScriptGame game;
    return game;
}

}  // namespace UI
