/*
 * Keeps the devices in one process-wide vector, in the order they were added, which lookups and
 * visits walk.
 */
#include "platform/d3d9/device/device_registry.h"

#include <algorithm>
#include <vector>

#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

namespace {

std::vector<DeviceBase*>& Devices() {
    static std::vector<DeviceBase*> devices;
    return devices;
}

}  // namespace

void DeviceRegistry::Add(DeviceBase* device) { Devices().push_back(device); }

void DeviceRegistry::Remove(DeviceBase* device) {
    auto& devices = Devices();
    devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

DeviceBase* DeviceRegistry::Find(IDirect3DDevice9* device) {
    // Compares addresses as interface pointers without reading through device, so a foreign
    // pointer is simply not found.
    for (DeviceBase* known : Devices())
        if (static_cast<IDirect3DDevice9*>(known) == device) return known;
    return nullptr;
}

// Add or Remove can move the elements, so a ForEach visitor must call neither.
DeviceBase** DeviceRegistry::Begin() { return Devices().data(); }
DeviceBase** DeviceRegistry::End() { return Devices().data() + Devices().size(); }

}  // namespace platform::d3d9
