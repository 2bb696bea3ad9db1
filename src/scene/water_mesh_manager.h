#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "scene/water_mesh.h"

namespace v3d {
class SceneManager;
}

// The water of the current map: reads the map's water settings, makes one surface per water
// file and steps their texture frames on a timer.
class CWaterMeshManager {
public:
    // The one manager, made on the first call.
    static CWaterMeshManager* Instance();
    // Deletes the manager with its surfaces; the application calls it before the engine shuts
    // down, since the surfaces live in the engine's scene.
    static void Release();

    CWaterMeshManager() = default;
    CWaterMeshManager(const CWaterMeshManager&) = delete;
    CWaterMeshManager& operator=(const CWaterMeshManager&) = delete;
    virtual ~CWaterMeshManager();

    // The part of a map folder path between "Map/" and its last "/": "./Map/Sparta/" gives "Sparta".
    static std::string FolderOfMapPath(const std::string& folderPath);

    void SetSceneManager(v3d::SceneManager* sceneManager) { sceneManager_ = sceneManager; }
    void SetFolder(const std::string& folder) { folder_ = folder; }
    // Reads count, speed and the water file paths from "WaterSetting.ini" in the map folder
    // (a path ending in "/"). A missing file or key reads 0 and empty paths.
    void ReadSettings(const std::string& folderPath);
    // Makes a surface of each water file; one that can't be read or used is left out, logged.
    void CreateWater();
    // Called once a rendered frame: every surface shows its next frame when more than the
    // speed's milliseconds passed since the last step.
    void Update();
    // Deletes every surface and forgets the water file paths; count and speed stay.
    void Clear();

    const std::string& GetFolder() const { return folder_; }
    int32_t GetCount() const { return count_; }
    int32_t GetSpeed() const { return speed_; }
    const std::map<int32_t, std::unique_ptr<CWaterMesh>>& GetSurfaces() const { return surfaces_; }
    const std::map<int32_t, std::string>& GetFiles() const { return files_; }

    // More surfaces than this in the settings are left out: each one costs a scan of the file.
    static constexpr int32_t kMaxSurfaces = 1024;
    static constexpr const char* kSettingsFile = "WaterSetting.ini";

private:
    std::string folder_ = "TerrAthens";
    v3d::SceneManager* sceneManager_ = nullptr;
    int32_t count_ = 0;
    int32_t speed_ = 10;
    std::map<int32_t, std::unique_ptr<CWaterMesh>> surfaces_;
    std::map<int32_t, std::string> files_;
    // The multimedia time of the last frame step; taken on the first Update.
    std::optional<uint32_t> stepTime_;
};
