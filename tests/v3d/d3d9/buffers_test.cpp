/*
 * Tests the Direct3D 9 vertex and index buffer wrappers on a null device. The manager tests check
 * how usage flags and the system memory flag become a pool and device usage. The paired tests run
 * the same lock, read and write rules over both kinds through BaseBuffer. The rest cover wrapping
 * existing device buffers and the state left after a failed unlock or creation, with expected
 * errors read from the recorded message boxes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "null_device_support.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_index_buffer.h"
#include "v3d/d3d9/d3d9_tools.h"
#include "v3d/d3d9/d3d9_vertex_buffer.h"
#include "v3d/d3d9/d3d9_vertex_declaration.h"

namespace {

using namespace v3d;

// The order of the members matters: boxes exists before the device and outlives it, and manager
// comes last because it is built from device and must go before it.
class BufferTest : public ::testing::Test {
protected:
    v3dtest::ErrorBoxes boxes;
    v3dtest::NullDevice device;
    D3D9BaseBufferManager manager{device.get()};
};

TEST_F(BufferTest, ManagerMakesBuffersInThePoolTheirUsageAsksFor) {
    EXPECT_EQ(BaseBufferManager::get_singleton(), &manager);
    struct Case {
        uint32_t usage;
        bool system_memory;
        D3DPOOL pool;
        DWORD d3d_usage;
    };
    // System memory wins over the dynamic flag when the pool is chosen, and without it a dynamic
    // buffer goes to the default pool. BBUSAGE_DISCARDABLE has no device flag, so the last row
    // expects D3DUSAGE_WRITEONLY alone.
    const Case cases[] = {
        {0, false, D3DPOOL_MANAGED, 0},
        {BBUSAGE_DYNAMIC, false, D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC},
        {BBUSAGE_DYNAMIC, true, D3DPOOL_SYSTEMMEM, D3DUSAGE_DYNAMIC},
        {BBUSAGE_WRITEONLY | BBUSAGE_DISCARDABLE, true, D3DPOOL_SYSTEMMEM, D3DUSAGE_WRITEONLY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage);
        VertexBuffer* vertices = manager.create_vertex_buffer(32, 100, c.usage, c.system_memory);
        auto* d3d_vertices = static_cast<D3D9VertexBuffer*>(vertices);
        ASSERT_NE(d3d_vertices->get_d3d_buffer(), nullptr);
        D3DVERTEXBUFFER_DESC desc{};
        d3d_vertices->get_d3d_buffer()->GetDesc(&desc);
        EXPECT_EQ(desc.Size, 3200u);
        EXPECT_EQ(desc.Pool, c.pool);
        EXPECT_EQ(desc.Usage, c.d3d_usage);
        EXPECT_EQ(vertices->get_vertex_size(), 32u);
        EXPECT_EQ(vertices->get_vertex_count(), 100u);
        EXPECT_EQ(vertices->get_size(), 3200u);
        EXPECT_EQ(vertices->get_usage(), c.usage);
        EXPECT_EQ(vertices->is_system_memory(), c.system_memory);
        EXPECT_EQ(vertices->get_vertex_declaration(), nullptr);
        manager.release_vertex_buffer(&vertices);
        EXPECT_EQ(vertices, nullptr);
        // The first release set the pointer to null, and a repeated release must then do nothing.
        // The check for zero boxes at the end would catch a report from it.
        manager.release_vertex_buffer(&vertices);

        // The first argument selects 32-bit indices. Reusing the memory flag for it covers both
        // formats: 300 indices take 600 bytes in 16 bits and 1200 in 32 bits.
        IndexBuffer* indices = manager.create_index_buffer(c.system_memory, 300, c.usage, c.system_memory);
        D3DINDEXBUFFER_DESC index_desc{};
        static_cast<D3D9IndexBuffer*>(indices)->get_d3d_buffer()->GetDesc(&index_desc);
        EXPECT_EQ(index_desc.Pool, c.pool);
        EXPECT_EQ(index_desc.Format, c.system_memory ? D3DFMT_INDEX32 : D3DFMT_INDEX16);
        EXPECT_EQ(indices->get_size(), 300u * (c.system_memory ? 4 : 2));
        EXPECT_EQ(indices->get_index_count(), 300u);
        manager.release_index_buffer(&indices);
        EXPECT_EQ(indices, nullptr);
    }
    VertexDeclaration* declaration = manager.create_vertex_declaration();
    EXPECT_NE(dynamic_cast<D3D9VertexDeclaration*>(declaration), nullptr);
    EXPECT_EQ(declaration->get_element_count(), 0u);
    manager.release_vertex_declaration(&declaration);
    EXPECT_EQ(declaration, nullptr);
    EXPECT_EQ(boxes.count(), 0u);
}

// Both kinds behave alike: the tests run over a vertex and an index buffer of 64 bytes.
class EachBuffer : public BufferTest {
protected:
    // The sizes agree because 4 vertices of 16 bytes and 32 indices of 2 bytes both make 64, so
    // one set of offsets fits both buffers.
    std::vector<std::unique_ptr<BaseBuffer>> Make(uint32_t usage) {
        std::vector<std::unique_ptr<BaseBuffer>> buffers;
        buffers.emplace_back(new D3D9VertexBuffer(device.get(), 16, 4, usage, false));
        buffers.emplace_back(new D3D9IndexBuffer(device.get(), false, 32, usage, false));
        return buffers;
    }
};

TEST_F(EachBuffer, LockingTwiceHandsBackTheFirstLockAndOneUnlockEndsIt) {
    for (auto& buffer : Make(0)) {
        void* first = buffer->lock(0, 16, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(buffer->is_locked());
        EXPECT_EQ(buffer->lock(32, 8, BBLOCK_READONLY), first) << "the second range is ignored";
        EXPECT_EQ(buffer->unlock(), 0);
        EXPECT_FALSE(buffer->is_locked());
        // Locks are not counted: two lock calls were ended by one unlock, so a further unlock
        // finds nothing to release and answers -1.
        EXPECT_EQ(buffer->unlock(), -1);
    }
}

TEST_F(EachBuffer, WritesAndReadsRoundTripAndRefuseRangesOutsideTheBuffer) {
    std::vector<uint8_t> pattern(64);
    // The byte at offset n holds n + 1, so reading from offset 56 below must begin with 57.
    std::iota(pattern.begin(), pattern.end(), 1);
    for (auto& buffer : Make(0)) {
        buffer->write(0, 64, pattern.data());
        std::vector<uint8_t> back(64, 0);
        buffer->read(0, 64, back.data());
        EXPECT_EQ(back, pattern);
        EXPECT_FALSE(buffer->is_locked()) << "a lock taken for the copy is given back";

        uint8_t part[8] = {};
        buffer->read(56, 8, part);
        EXPECT_EQ(part[0], 57);
        buffer->write(60, 4, "\xAA\xBB\xCC\xDD");
        buffer->read(60, 4, part);
        EXPECT_EQ(std::memcmp(part, "\xAA\xBB\xCC\xDD", 4), 0);

        boxes.clear();
        uint8_t untouched[16];
        std::memset(untouched, 0x5A, sizeof(untouched));
        // 60 + 8 = 68 runs past the 64 bytes, so the destination must stay as it was.
        buffer->read(60, 8, untouched);
        // In 32 bits 0xFFFFFFF0 + 16 wraps to 0, which a plain check of offset plus size against
        // 64 would accept. The call must still be refused.
        buffer->write(0xFFFFFFF0u, 16, pattern.data());
        buffer->read(0, 8, nullptr);
        EXPECT_EQ(boxes.count(), 3u);
        EXPECT_EQ(untouched[0], 0x5A);
        buffer->read(0, 4, part);
        EXPECT_EQ(part[0], 1) << "the refused write changed nothing";
    }
    boxes.clear();
    D3D9VertexBuffer vertices(device.get(), 16, 4, 0, false);
    vertices.write(0, 4, nullptr);
    EXPECT_TRUE(boxes.any_contains("Function: D3D9VertexBuffer::read()\nDescription: Failed to lock()"))
        << "a failed write keeps the report it always had: " << boxes.last();
}

TEST_F(EachBuffer, WhileLockedCopiesWorkOnTheLockedBytesWithinTheLock) {
    uint8_t value[4] = {9, 8, 7, 6};
    for (auto& buffer : Make(0)) {
        auto* locked = static_cast<uint8_t*>(buffer->lock(16, 8, 0));
        ASSERT_NE(locked, nullptr);
        // While a lock is held, offsets count from its start. Offset 0 is therefore byte 16 of the
        // buffer, which is locked[0].
        buffer->write(0, 4, value);
        EXPECT_EQ(locked[0], 9);
        uint8_t back[4] = {};
        buffer->read(0, 4, back);
        EXPECT_EQ(back[3], 6);
        boxes.clear();
        uint8_t large[16] = {};
        // Sixteen bytes would fit the 64-byte buffer but not the 8-byte lock. A write of these
        // zeros would turn locked[0] from 9 into 0.
        buffer->write(0, 16, large);
        EXPECT_EQ(boxes.count(), 1u) << "more than the 8 locked bytes";
        EXPECT_EQ(locked[0], 9);
        buffer->unlock();
    }
}

TEST_F(EachBuffer, DiscardNeedsADiscardableBuffer) {
    // The dynamic flag alone is not enough for a discard lock; the wrapper refuses and names the
    // flag it needs.
    for (auto& buffer : Make(BBUSAGE_DYNAMIC)) {
        boxes.clear();
        EXPECT_EQ(buffer->lock(0, 0, BBLOCK_DISCARD), nullptr);
        EXPECT_TRUE(boxes.any_contains("BBUSAGE_DISCARDABLE"));
    }
    for (auto& buffer : Make(BBUSAGE_DYNAMIC | BBUSAGE_DISCARDABLE)) {
        EXPECT_NE(buffer->lock(0, 0, BBLOCK_DISCARD), nullptr);
        buffer->unlock();
    }
}

TEST_F(BufferTest, WrappedBuffersTakeTheirShapeFromTheDeviceBuffer) {
    IDirect3DVertexBuffer9* native_vertices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(240, D3DUSAGE_DYNAMIC, D3DFVF_XYZ | D3DFVF_DIFFUSE,
                                         D3DPOOL_SYSTEMMEM, &native_vertices, nullptr),
              D3D_OK);
    D3D9VertexDeclaration declaration(device.get());
    {
        D3D9VertexBuffer wrapped(native_vertices, &declaration);
        // The vertex size comes from the vertex format: 12 bytes of position plus 4 of diffuse
        // colour make 16, and 240 / 16 gives 15 vertices.
        EXPECT_EQ(wrapped.get_vertex_size(), 16u);
        EXPECT_EQ(wrapped.get_vertex_count(), 15u);
        // A dynamic device buffer is taken as discardable too, and this is what lets the discard
        // lock below succeed.
        EXPECT_EQ(wrapped.get_usage(), BBUSAGE_DYNAMIC | BBUSAGE_DISCARDABLE);
        EXPECT_TRUE(wrapped.is_system_memory());
        EXPECT_EQ(wrapped.get_vertex_declaration(), &declaration);
        EXPECT_NE(wrapped.lock(0, 0, BBLOCK_DISCARD), nullptr);
        EXPECT_EQ(wrapped.unlock(), 0);
    }
    // A count of 0 means the test held the last reference, so the wrapper neither dropped it nor
    // kept one of its own.
    EXPECT_EQ(native_vertices->Release(), 0u) << "a wrapped buffer is not released by its wrapper";

    IDirect3DIndexBuffer9* native_indices = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(1200, 0, D3DFMT_INDEX32, D3DPOOL_MANAGED, &native_indices, nullptr),
              D3D_OK);
    {
        D3D9IndexBuffer wrapped(native_indices);
        EXPECT_EQ(wrapped.get_index_count(), 300u);
        EXPECT_EQ(wrapped.get_index_size(), 4u);
        EXPECT_TRUE(wrapped.is_32bit());
        EXPECT_FALSE(wrapped.is_system_memory());
    }
    EXPECT_EQ(native_indices->Release(), 0u);

    // A null buffer is reported by the constructor, yet the object exists and answers each lock
    // here with null.
    D3D9IndexBuffer nothing(nullptr);
    EXPECT_TRUE(boxes.any_contains("IDirect3DIndexBuffer9 *ib is an empty pointers!"));
    EXPECT_EQ(nothing.lock(0, 0, 0), nullptr);
}

TEST_F(BufferTest, AFailedUnlockIsReturnedAndKeepsTheLock) {
    IDirect3DVertexBuffer9* native_vertices = nullptr;
    IDirect3DIndexBuffer9* native_indices = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &native_vertices, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &native_indices, nullptr),
              D3D_OK);
    D3D9VertexDeclaration declaration(device.get());
    D3D9VertexBuffer vertices(native_vertices, &declaration);
    D3D9IndexBuffer indices(native_indices);
    // Someone else unlocked the device buffers behind the wrappers' backs.
    std::pair<BaseBuffer*, std::function<void()>> cases[] = {{&vertices, [&] { native_vertices->Unlock(); }},
                                                             {&indices, [&] { native_indices->Unlock(); }}};
    for (auto& [buffer, unlock_behind] : cases) {
        ASSERT_NE(buffer->lock(0, 0, 0), nullptr);
        unlock_behind();
        // The device buffer is no longer locked, so its Unlock fails. The wrapper passes that
        // result on and clears its own locked state only when the device call succeeds.
        EXPECT_EQ(buffer->unlock(), D3DERR_INVALIDCALL);
        EXPECT_TRUE(buffer->is_locked());
    }
    EXPECT_EQ(boxes.count(), 2u);
    native_vertices->Release();
    native_indices->Release();
}

TEST_F(BufferTest, AFailedCreationStillGivesAnObjectThatRefusesToLock) {
    platform::d3d9::NullAdapter().createBufferResult = D3DERR_OUTOFVIDEOMEMORY;
    std::unique_ptr<VertexBuffer> vertices(manager.create_vertex_buffer(32, 10, 0, false));
    std::unique_ptr<IndexBuffer> indices(manager.create_index_buffer(false, 10, 0, false));
    // The adapter is put back to normal before the lock calls, so their refusal comes from the
    // missing device buffers and not from the forced creation error.
    platform::d3d9::ResetNullAdapter();
    ASSERT_EQ(boxes.count(), 2u);
    // "not enough video or AGP memory", in the system code page
    EXPECT_TRUE(
        boxes.any_contains("\xE6\x98\xBE\xE5\xAD\x98\xE6\x88\x96"
                           "AGP"));
    EXPECT_EQ(vertices->lock(0, 0, 0), nullptr);
    EXPECT_TRUE(boxes.any_contains("vertex_buffer is NULL!"));
    EXPECT_EQ(indices->lock(0, 0, 0), nullptr);
    EXPECT_TRUE(boxes.any_contains("Index buffer is invaildate."));

    D3D9VertexBuffer without_device(nullptr, 32, 10, 0, false);
    EXPECT_TRUE(boxes.any_contains("dev is NULL!"));
}

}  // namespace
