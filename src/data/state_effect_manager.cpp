/*
 * Loads numbered effect sections from a settings file into configs_ and, apart from that, keeps at
 * most one running effect per object id in effects_. Load collects the section numbers itself,
 * then reads the values of each section through CIni. No effect is created from a config here;
 * callers hand finished effects to AddStateEffect. Init has to come before the first
 * UpdateStateEffect, as it sets the scene manager passed on to the effects.
 */
#include "data/state_effect_manager.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "platform/win/code_page.h"
#include "platform/win/data_file.h"
#include "sbase/ini.h"
#include "sbase/log.h"

CStateEffectManager* CStateEffectManager::singleton_ = nullptr;

namespace {

// The profile functions hand back at most 255 characters, and nothing for a missing key.
std::string ReadValue(sbase::CIni& ini, const char* section, const char* key) {
    std::string value = ini.GetString(section, key);
    if (value == "NULL") return {};
    if (value.size() > 255) value.resize(255);
    return value;
}

// The sections whose names are numbers as "%d" prints them, in number order.
std::set<int32_t> NumberedSections(const char* fileName) {
    std::set<int32_t> numbers;
    platform::TextFile file;
    if (!file.Open(fileName)) return numbers;
    char line[1024];
    while (file.ReadLine(line, sizeof line)) {
        if (line[0] != '[') continue;
        const char* close = std::strchr(line + 1, ']');
        if (!close) continue;
        std::string name(static_cast<const char*>(line + 1), close);
        char* end = nullptr;
        long number = std::strtol(name.c_str(), &end, 10);
        // Comparing with the printed number drops names such as "07" or "+7", and the empty name,
        // which strtol reads as 0. Load later asks CIni for the section by that printed form.
        if (number < 0 || number > INT32_MAX || *end != '\0' || std::to_string(number) != name) continue;
        numbers.insert(static_cast<int32_t>(number));
    }
    return numbers;
}

// sscanf stops at the first part that does not match and leaves the rest alone: "1,2" fills two
// slots, and the others keep the 0 of a new config.
void ReadNumbers(const std::string& text, int32_t (&numbers)[StateEffectConfig::kSlots]) {
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &numbers[0], &numbers[1], &numbers[2], &numbers[3]);
}

}  // namespace

CStateEffectManager::CStateEffectManager() { singleton_ = this; }

CStateEffectManager::~CStateEffectManager() {
    for (auto& [id, effect] : effects_) effect->Release();
    effects_.clear();
    configs_.clear();
    // A manager created later may have taken the pointer over; only the current one clears it.
    if (singleton_ == this) singleton_ = nullptr;
}

void CStateEffectManager::Init(const char* fileName, v3d::SceneManager* sceneManager) {
    sceneManager_ = sceneManager;
    Load(fileName);
}

void CStateEffectManager::Load(const char* fileName) {
    IF_NOT(fileName) return;
    sbase::CIni ini(fileName, false);
    const int32_t count = ini.GetInt("parameter", "Count");
    if (count <= 0) return;

    // The sections are taken in number order until Count of them had effects; a file with
    // fewer such sections simply ends the walk.
    int32_t loaded = 0;
    for (int32_t section : NumberedSections(fileName)) {
        if (loaded >= count) break;
        const std::string name = std::to_string(section);
        const std::string effects = ReadValue(ini, name.c_str(), "EffectFile");
        // Skipped without counting: with Count 2 and effects in sections 1, 3 and 5 but not 2,
        // sections 1 and 3 are loaded.
        if (effects.empty()) continue;

        auto config = std::make_unique<StateEffectConfig>();
        char names[StateEffectConfig::kSlots][StateEffectConfig::kPathBytes] = {};
        char textures[StateEffectConfig::kSlots][StateEffectConfig::kPathBytes] = {};
        // 259 characters and the null fill the 260-byte field. Names split at white space, so a
        // file name cannot contain a space, and unfilled slots stay empty.
        std::sscanf(effects.c_str(), "%259s %259s %259s %259s", names[0], names[1], names[2], names[3]);
        std::sscanf(ReadValue(ini, name.c_str(), "TextureFile").c_str(), "%259s %259s %259s %259s",
                    textures[0], textures[1], textures[2], textures[3]);
        ReadNumbers(ReadValue(ini, name.c_str(), "EffectType"), config->effectTypes);
        ReadNumbers(ReadValue(ini, name.c_str(), "DspStyle"), config->displayStyles);
        ReadNumbers(ReadValue(ini, name.c_str(), "EnableZBuffer"), config->zBufferFlags);
        for (int slot = 0; slot < StateEffectConfig::kSlots; ++slot) {
            if (names[slot][0] == '\0') continue;
            // A path longer than the field is cut, whole characters only.
            platform::CopyAnsiField(config->effectFiles[slot], StateEffectConfig::kPathBytes,
                                    std::string("./Effect/") + names[slot]);
            platform::CopyAnsiField(config->textureFiles[slot], StateEffectConfig::kPathBytes,
                                    std::string("./Effect/") + textures[slot]);
        }
        // Loading again replaces the section's config and frees the old one, so a pointer
        // FindConfig gave out for it must not be used afterwards.
        configs_[section] = std::move(config);
        ++loaded;
    }
    if (loaded < count)
        sbase::LogMsg("%s: Count is %d but only %d sections have an EffectFile", fileName, count, loaded);
}

// The manager owns the effect from here and releases it when it is replaced or the manager is
// destroyed, so one effect must not be given to two ids. Null is ignored, and the old effect
// stays.
void CStateEffectManager::AddStateEffect(int32_t objectId, StateEffect* effect) {
    if (!effect) return;
    auto [entry, added] = effects_.try_emplace(objectId, effect);
    if (added) return;
    // Handing in the effect already held must not release it, since it stays in the map.
    if (entry->second != effect) entry->second->Release();
    entry->second = effect;
}

void CStateEffectManager::UpdateStateEffect(int32_t objectId, const v3d::Vector3& position) {
    auto entry = effects_.find(objectId);
    if (entry != effects_.end()) entry->second->Update(sceneManager_, position);
}

void CStateEffectManager::StopStateEffect(int32_t objectId) {
    auto entry = effects_.find(objectId);
    if (entry != effects_.end()) entry->second->Stop();
}

const StateEffectConfig* CStateEffectManager::FindConfig(int32_t section) const {
    auto found = configs_.find(section);
    return found == configs_.end() ? nullptr : found->second.get();
}
