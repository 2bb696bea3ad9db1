/*
 * Registers device objects with their device and numbers them from 1 up.
 */
#include "platform/d3d9/device/ref_counted.h"

#include <atomic>

#include "platform/d3d9/device/device_base.h"

namespace platform::d3d9 {

namespace {

std::atomic<uint64_t> lastSerial{0};

}  // namespace

DeviceChild::DeviceChild(DeviceBase* device, ChildKind kind)
    : serial(++lastSerial), owner_(device), kind_(kind) {
    if (owner_) owner_->RegisterChild(this);
}

DeviceChild::~DeviceChild() { LeaveOwner(); }

void DeviceChild::LeaveOwner() {
    if (owner_) owner_->ForgetChild(this);
    // Cleared so that the base destructor's later call does not report the object twice.
    owner_ = nullptr;
}

}  // namespace platform::d3d9
