/*
 * Loads the sound settings, then starts the title track; effects get their volume only while sound
 * is enabled.
 */
#include "app/title_music.h"

#include "state/global_sound.h"
#include "windows/status/system_setup_ui.h"

void PlayTitleMusic() {
    CSystemSetupUI::LoadConfig();
    if (g_bSoundEnabled) CSystemSetupUI::ApplySoundVolume();
    PlayMusic("./BGM/Nemea_2.ogg", 0);
}
