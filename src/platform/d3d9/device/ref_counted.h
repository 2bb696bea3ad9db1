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

// What a device's object is, for a backend that handles each kind its own way.
enum class ChildKind {
    Texture,
    Surface,
    VertexBuffer,
    IndexBuffer,
    VertexDeclaration,
    VertexShader,
    StateBlock
};

// What every object made by a device keeps of it. The device outlives none of its objects'
// references by force: when it goes first, it detaches them and they stop reaching it.
class DeviceChild {
public:
    DeviceChild(DeviceBase* device, ChildKind kind);
    virtual ~DeviceChild();
    DeviceChild(const DeviceChild&) = delete;
    DeviceChild& operator=(const DeviceChild&) = delete;

    DeviceBase* Owner() const { return owner_; }
    // Known in every destructor, unlike the object's dynamic type.
    ChildKind Kind() const { return kind_; }
    void Detach() { owner_ = nullptr; }
    // Tells the device that this object goes. Destructors of the objects a backend keeps names
    // for call it first, while the object's own parts (a texture's levels) still exist.
    void LeaveOwner();

    // Bumped whenever the content changes (the memory copy, or what a render target was drawn
    // with), so that a backend knows what to upload again and which commands read the same.
    uint64_t contentVersion = 1;
    // Unique among all objects ever made in the process: an address may be reused by a later
    // object, a serial never is.
    const uint64_t serial;

private:
    DeviceBase* owner_;
    ChildKind kind_;
};

}  // namespace platform::d3d9
