#pragma once
#include "platform/d3d9/direct3d_device9.h"

namespace platform::d3d9 {

class DeviceBase;

// The live devices of this process, for the lost-device switch and for telling our devices
// from anything else handed to the control functions.
class DeviceRegistry {
public:
    static void Add(DeviceBase* device);
    static void Remove(DeviceBase* device);
    static DeviceBase* Find(IDirect3DDevice9* device);
    template <class Visit>
    static void ForEach(Visit visit);

private:
    static DeviceBase** Begin();
    static DeviceBase** End();
};

template <class Visit>
void DeviceRegistry::ForEach(Visit visit) {
    for (DeviceBase** it = Begin(); it != End(); ++it) visit(*it);
}

}  // namespace platform::d3d9
