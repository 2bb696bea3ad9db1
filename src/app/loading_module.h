#pragma once
#include <string>

#include "app/manage_base.h"
#include "state/map_names.h"

// The loading screen: entered when a role enters the game and whenever the server moves the
// player to another map.
class CLoadingModule : public IManageBase {
public:
    // Hands the event to the login pages; never counts it as handled.
    bool OnEvent(UI::GUIEvent* event) override;
    // Ready; the camera back at its starting distance; the automatic path window set up.
    void Enter() override;
    // Once a role entered the game: the login scene released, the wanted map loaded when it is
    // not the loaded one, then the main module asked for with the camera over the main player.
    void Render() override;
    // The message pump; until the server lets the role in, the login stage's watch over the entry
    // and its lost-connection notice.
    void TickUI() override;

private:
    // The map, region name and music of g_nMapIndex.
    void ChangeMap();
};

// The music file of a map: "./BGM/<name>.ogg" when it can be opened, else (and for no name)
// "./BGM/Athens.ogg".
std::string RegionMusicPath(const std::string& mapName);
