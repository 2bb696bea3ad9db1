/*
 * Loads the sound settings before testing the flag; the music call is made either way.
 */
#include "core/title_music.h"

#include "core/global_sound.h"
#include "windows/system_setup_ui.h"

void PlayTitleMusic() {
    CSystemSetupUI::LoadConfig();
    if (g_bSoundEnabled) CSystemSetupUI::ApplySoundVolume();
    PlayMusic("./BGM/Nemea_2.ogg", 0);
}
