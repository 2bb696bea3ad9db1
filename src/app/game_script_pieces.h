#pragma once

namespace UI {
class IScriptMainPlayer;
class IScriptMainModule;
class IScriptAutoFightWindow;
class IScriptGuildAltars;
}  // namespace UI

// The game's side of the script tables, installed into UI::ScriptGame at start-up: the main
// player's values (PlayerAPI's GameData), the main module's automatic fighting and the
// automatic-fight window's options and skill slots (AutoFightAPI). Each answers as with no main
// player, or no window, while there is none.
UI::IScriptMainPlayer* MainPlayerScriptPiece();
UI::IScriptMainModule* MainModuleScriptPiece();
UI::IScriptAutoFightWindow* AutoFightWindowScriptPiece();
// The main player's guild altars (GameAPI's GetAltarInfo): the guild's value of each and the
// player's own offerings to it.
UI::IScriptGuildAltars* GuildAltarsScriptPiece();
