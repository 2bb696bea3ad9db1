#pragma once
#include <functional>

#include "app/manage_base.h"

// A module that counts what the frame tick and the switch call on it.
class RecordingModule : public IManageBase {
public:
    void Enter() override {
        ++enters;
        IManageBase::Enter();
        if (onEnter) onEnter();
    }
    void Update20ms() override { ++steps20; }
    void Update40ms() override { ++steps40; }
    void TickUI() override { ++interfaceSteps; }
    void Render() override { ++renders; }
    void OnKeyDown(int32_t key) override { keys.push_back(key); }

    int enters = 0;
    int steps20 = 0;
    int steps40 = 0;
    int interfaceSteps = 0;
    int renders = 0;
    std::vector<int32_t> keys;
    std::function<void()> onEnter;
};
