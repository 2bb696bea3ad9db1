#pragma once
#include <vector>

#include "platform/d3d9/d3d9_resources.h"
#include "platform/d3d9/device/ref_counted.h"

namespace platform::d3d9 {

// The memory image of a vertex or index buffer; backends upload the changed range at draw time.
class BufferStorage {
public:
    explicit BufferStorage(UINT size) : data_(size, 0) {}

    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT Unlock();
    const uint8_t* Data() const { return data_.data(); }
    UINT Size() const { return static_cast<UINT>(data_.size()); }
    bool Locked() const { return lockDepth_ > 0; }
    // Byte range written since the backend last took it; empty when begin >= end.
    UINT dirtyBegin = 0;
    UINT dirtyEnd = 0;

private:
    std::vector<uint8_t> data_;
    UINT lockDepth_ = 0;
};

class VertexBufferObject : public RefCounted<IDirect3DVertexBuffer9>, public DeviceChild {
public:
    VertexBufferObject(DeviceBase* device, const D3DVERTEXBUFFER_DESC& desc);
    ~VertexBufferObject() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

    BufferStorage& Storage() { return storage_; }
    const BufferStorage& Storage() const { return storage_; }

private:
    D3DVERTEXBUFFER_DESC desc_;
    BufferStorage storage_;
};

class IndexBufferObject : public RefCounted<IDirect3DIndexBuffer9>, public DeviceChild {
public:
    IndexBufferObject(DeviceBase* device, const D3DINDEXBUFFER_DESC& desc);
    ~IndexBufferObject() override;

    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

    BufferStorage& Storage() { return storage_; }
    const BufferStorage& Storage() const { return storage_; }
    UINT IndexSize() const { return desc_.Format == D3DFMT_INDEX32 ? 4 : 2; }
    // Whether each of count indices from first (all inside the buffer) is below limit.
    bool IndicesBelow(UINT first, UINT count, uint64_t limit);

private:
    UINT HighestIndex(UINT first, UINT count) const;

    D3DINDEXBUFFER_DESC desc_;
    BufferStorage storage_;
    UINT highestIndex_ = 0;  // of the whole buffer, as of content version highestVersion_
    uint64_t highestVersion_ = 0;
};

}  // namespace platform::d3d9
