#pragma once

// The title screen's music: the user's volumes read, the sound volume given to every loaded
// effect, then "./BGM/Nemea_2.ogg" played once. The volumes are the settings window's, so this
// sits above the windows, beside the logo screen that plays it.
void PlayTitleMusic();
