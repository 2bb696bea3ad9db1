#pragma once
#include "platform/d3d9/d3d9_types.h"

namespace platform::d3d9 {

class DeviceBase;

// Reference counting for the device's objects: created with one reference, deleted at the last Release.
template <class Interface>
class RefCounted : public Interface {
public:
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~RefCounted() override = default;

private:
    ULONG references_ = 1;
};

// What every object made by a device keeps of it. The device outlives none of its objects'
// references by force: when it goes first, it detaches them and they stop reaching it.
class DeviceChild {
public:
    explicit DeviceChild(DeviceBase* device);
    virtual ~DeviceChild();
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    DeviceBase* Owner() const { return owner_; }
    void Detach() { owner_ = nullptr; }
    // Tells the device that this object goes. Destructors of the objects a backend keeps names
    // for call it first, while the object's own type can still be told from its base.
    void LeaveOwner();

    // Names and bookkeeping of the backend (GL objects); unused by the null backend.
    uint32_t backendName = 0;
    uint64_t contentVersion = 1;  // bumped whenever the memory copy changes
    uint64_t uploadedVersion = 0;

private:
    DeviceBase* owner_;
};

}  // namespace platform::d3d9
