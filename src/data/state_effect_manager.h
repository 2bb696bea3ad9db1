#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "data/state_effect.h"
#include "data/state_effect_config.h"

// The state-effect settings ("/Settings/Sys/Status.ini") and the registry of running state
// effects, keyed by the server id of the game object each one follows. The main module creates
// it on entering the world and deletes it on release.
class CStateEffectManager {
public:
    CStateEffectManager();
    virtual ~CStateEffectManager();
    CStateEffectManager(const CStateEffectManager&) = delete;
    CStateEffectManager& operator=(const CStateEffectManager&) = delete;

    // The live instance, or null while there is none.
    static CStateEffectManager* GetSingleton() { return singleton_; }

    // Keeps the scene manager the effects are drawn in (not owned) and reads the settings.
    void Init(const char* fileName, v3d::SceneManager* sceneManager);
    void Load(const char* fileName);

    // Hands a running effect to the object; an effect it had before is released.
    void AddStateEffect(int32_t objectId, StateEffect* effect);
    void UpdateStateEffect(int32_t objectId, const v3d::Vector3& position);
    // Stops the object's effect; its entry stays.
    void StopStateEffect(int32_t objectId);

    // The settings of one section, or null.
    const StateEffectConfig* FindConfig(int32_t section) const;
    size_t ConfigCount() const { return configs_.size(); }

private:
    static CStateEffectManager* singleton_;

    v3d::SceneManager* sceneManager_ = nullptr;
    std::map<int32_t, StateEffect*> effects_;
    std::map<int32_t, std::unique_ptr<StateEffectConfig>> configs_;
};
