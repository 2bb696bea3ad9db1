#include "windows/system_setup_ui.h"

#include <cmath>

#include "core/global_sound.h"
#include "platform/audio/sound_object.h"
#include "platform/audio/sound_stream.h"
#include "platform/win/message_loop.h"
#include "ui/user_settings_file.h"

double g_dMusicVolume = 1.0;
double g_dSoundVolume = 1.0;

namespace {

// An attribute read into the volume; a present value outside 0 to 1, or not a number at all,
// reads as full volume, a missing one leaves the volume.
void ReadVolume(const TiXmlElement* settings, const char* name, double& volume) {
    double value = 0.0;
    if (settings->QueryDoubleAttribute(name, &value) == TIXML_NO_ATTRIBUTE) return;
    volume = std::isfinite(value) && value >= 0.0 && value <= 1.0 ? value : 1.0;
}

}  // namespace

void CSystemSetupUI::RequestExit() { platform::PostQuitMessage(0); }

void CSystemSetupUI::LoadConfig() {
    {
        UserSettingsFile file(kFileName, "SystemSetup", kEdition);
        if (TiXmlElement* settings = file.OpenForReading("System")) {
            ReadVolume(settings, "MUSIC", g_dMusicVolume);
            ReadVolume(settings, "SOUND", g_dSoundVolume);
            return;
        }
    }
    UserSettingsFile file(kFileName, "SystemSetup", kEdition);
    TiXmlElement* settings = file.OpenForWriting("System");
    // Six decimals, as the file has always been written; this XML library's own double
    // format would shorten them.
    settings->SetAttribute("MUSIC", "1.000000");
    settings->SetAttribute("SOUND", "1.000000");
    g_dMusicVolume = 1.0;
    g_dSoundVolume = 1.0;
    file.Save();
}

void CSystemSetupUI::ApplyMusicVolume() {
    if (g_pMusicStream) g_pMusicStream->set_volume(static_cast<float>(g_dMusicVolume));
}

void CSystemSetupUI::ApplySoundVolume() {
    for (platform::SoundObject* sound : g_pSoundTable)
        if (sound) sound->set_volume(static_cast<float>(g_dSoundVolume));
}
