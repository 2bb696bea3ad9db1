/*
 * Keeps the current map's water surfaces and steps their frames on a timer. ReadSettings fills the
 * paths that CreateWater turns into surfaces, so it has to run first, with the folder and scene
 * manager set before CreateWater. Paths and surfaces share the index from the settings, and a
 * surface that failed leaves a gap.
 */
#include "scene/water_mesh_manager.h"

#include <cstdio>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/data_file.h"
#include "sbase/ini.h"
#include "sbase/log.h"

namespace {

CWaterMeshManager* g_waterMeshManager = nullptr;

// A water file path holds at most this many characters.
constexpr int kWaterFilePathBytes = 260;

}  // namespace

CWaterMeshManager* CWaterMeshManager::Instance() {
    if (g_waterMeshManager == nullptr) g_waterMeshManager = new CWaterMeshManager();
    return g_waterMeshManager;
}

void CWaterMeshManager::Release() {
    delete g_waterMeshManager;
    g_waterMeshManager = nullptr;
}

CWaterMeshManager::~CWaterMeshManager() { Clear(); }

// A path without "Map/" is taken from its start, so "a/b/" gives "a/b". "./Map/Sparta" gives an
// empty name, as its last slash lies before the start.
std::string CWaterMeshManager::FolderOfMapPath(const std::string& folderPath) {
    const size_t map = folderPath.find("Map/");
    const size_t start = map == std::string::npos ? 0 : map + 4;
    const size_t end = folderPath.rfind('/');
    if (end == std::string::npos || end < start) return std::string();
    return folderPath.substr(start, end - start);
}

void CWaterMeshManager::ReadSettings(const std::string& folderPath) {
    sbase::IniFile settings;
    settings.Set((folderPath + kSettingsFile).c_str(), "Water");
    count_ = settings.GetInt("Count");
    speed_ = settings.GetInt("WaterSpeed");
    if (count_ > kMaxSurfaces) {
        sbase::LogMsg("%s%s: %d water surfaces, only the first %d are made", folderPath.c_str(),
                      kSettingsFile, count_, kMaxSurfaces);
        count_ = kMaxSurfaces;
    }
    for (int32_t i = 0; i < count_; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "File%d", i);
        char path[kWaterFilePathBytes];
        settings.GetString(key, path, sizeof path);
        files_[i] = path;
    }
}

void CWaterMeshManager::CreateWater() {
    const std::string directory = "./Map/" + folder_ + "/";
    for (int32_t i = 0; i < count_; ++i) {
        auto surface = std::make_unique<CWaterMesh>(sceneManager_, i);
        const std::string& path = files_[i];
        std::vector<uint8_t> bytes;
        if (!platform::ReadDataFile(path, bytes)) {
            sbase::LogMsg("water file %d (%s) can't be read; the surface is left out", i, path.c_str());
            continue;
        }
        // A surface that fails to load is destroyed at the end of this pass, which takes out
        // whatever it had built.
        if (surface->Load(directory, bytes, path)) surfaces_[i] = std::move(surface);
    }
}

void CWaterMeshManager::Update() {
    const uint32_t now = platform::timeGetTime();
    if (!stepTime_) stepTime_ = now;
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // A speed of 10 steps at 11 ms or later, by one frame however long the gap, and a negative
    // speed becomes so large that the frames stand still.
    if (static_cast<uint32_t>(now - *stepTime_) <= static_cast<uint32_t>(speed_)) return;
    for (auto& [index, surface] : surfaces_) surface->AdvanceFrame();
    stepTime_ = now;
}

void CWaterMeshManager::Clear() {
    surfaces_.clear();
    files_.clear();
}
