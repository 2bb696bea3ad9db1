#pragma once
#include <cstdint>

namespace v3d {

class IndexBuffer;
class VertexBuffer;
class VertexDeclaration;

// Makes the engine's vertex and index buffers and empty vertex declarations. One instance,
// reached through get_singleton; it does not keep what it made: the owners destroy them.
class BaseBufferManager {
public:
    BaseBufferManager();
    BaseBufferManager(const BaseBufferManager&) = delete;
    BaseBufferManager& operator=(const BaseBufferManager&) = delete;

    virtual VertexBuffer* create_vertex_buffer(uint32_t vertex_size, uint32_t vertex_count, uint32_t usage,
                                               bool system_memory) = 0;
    // Deletes the object and nulls the caller's pointer; a null pointer is left alone.
    virtual void release_vertex_buffer(VertexBuffer** buffer);
    virtual VertexDeclaration* create_vertex_declaration() = 0;
    virtual void release_vertex_declaration(VertexDeclaration** declaration);
    virtual IndexBuffer* create_index_buffer(bool indices_32bit, uint32_t index_count, uint32_t usage,
                                             bool system_memory) = 0;
    virtual void release_index_buffer(IndexBuffer** buffer);
    virtual ~BaseBufferManager();

    static BaseBufferManager* get_singleton();

private:
    static BaseBufferManager* singleton_;
};

}  // namespace v3d
