#pragma once
#include <cstdint>

class IDirect3DIndexBuffer9;
class IDirect3DVertexBuffer9;

namespace v3d {

// The texts a buffer kind reports its lock and unlock failures with.
struct BufferLockReports {
    const char* lock_function;
    const char* no_buffer;
    const char* lock_failed;
    const char* unlock_function;
    const char* unlock_failed;
};

// What vertex and index buffers share: a size, usage bits and one lock at a time.
class BaseBuffer {
public:
    BaseBuffer() = default;
    BaseBuffer(const BaseBuffer&) = delete;
    BaseBuffer& operator=(const BaseBuffer&) = delete;

    // A pointer to the locked bytes, or null. A second lock while locked hands back the first
    // pointer and ignores its own range and options. A length of 0 locks to the end.
    virtual void* lock(uint32_t offset, uint32_t length, uint32_t options) = 0;
    // 0; -1 when not locked; the device's result when it refused.
    virtual int32_t unlock() = 0;
    virtual bool is_locked() const { return locked_ != 0; }
    // Copy bytes out of and into the buffer. While the buffer is locked they work on the locked
    // bytes from their start; ranges that leave the buffer or the lock are refused.
    virtual void read(uint32_t offset, uint32_t length, void* destination) = 0;
    virtual void write(uint32_t offset, uint32_t length, const void* source, bool reserved = false) = 0;
    virtual uint32_t get_size() const { return size_; }
    virtual uint32_t get_usage() const { return usage_; }
    virtual bool is_system_memory() const { return system_memory_ != 0; }
    virtual ~BaseBuffer() = default;

protected:
    // The one lock and unlock of both kinds over their device buffer (a vertex or an index
    // buffer; a null one cannot be locked).
    template <class Native>
    void* lock_native(Native* native, uint32_t offset, uint32_t length, uint32_t options,
                      const BufferLockReports& reports);
    template <class Native>
    int32_t unlock_native(Native* native, const BufferLockReports& reports);
    // The one read and write behaviour of both kinds; `function` names them in reports.
    void read_bytes(const char* function, uint32_t offset, uint32_t length, void* destination);
    void write_bytes(const char* function, uint32_t offset, uint32_t length, const void* source);

    uint32_t size_ = 0;
    uint32_t usage_ = 0;
    uint8_t locked_ = 0;
    uint32_t lock_offset_ = 0;
    uint32_t lock_length_ = 0;
    uint8_t system_memory_ = 0;
    void* lock_pointer_ = nullptr;

private:
    // Bytes from the lock's start to the end of the lock.
    uint32_t lock_extent() const { return lock_length_ != 0 ? lock_length_ : size_ - lock_offset_; }
    // The bytes a copy works on: the current lock's, or those of a lock taken for the copy
    // (`taken` is then set). Null after a report, or when there is nothing to copy.
    void* copy_bytes(const char* function, uint32_t offset, uint32_t length, uint32_t options, bool& taken);
};

}  // namespace v3d
