/*
 * Gives scripts one shared object that passes calls to the world map window, or does nothing
 * without one; CreateWorldMap picks the player's region without opening the window.
 */
#include "state/map_names.h"
#include "ui/script_game.h"
#include "windows/status/godward_map.h"

namespace {

class WorldMapPiece : public UI::IScriptWorldMap {
public:
    void Show(bool show) override {
        if (CGodwardMap* map = CGodwardMap::Find()) map->Show(show);
    }
    void CreateWorldMap() override {
        if (CGodwardMap* map = CGodwardMap::Find()) map->ShowRegion(g_strRegionName);
    }
};

}  // namespace

UI::IScriptWorldMap* WorldMapScriptPiece() {
    static WorldMapPiece piece;
    return &piece;
}
