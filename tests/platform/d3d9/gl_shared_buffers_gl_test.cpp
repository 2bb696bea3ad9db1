#include <cstring>
#include <vector>

#include "gl_device_fixture.h"
#include "platform/d3d9/device/device_control.h"

namespace {

// Meshes in buffers of their own: each a quad of its own colour over its own quarter of the
// screen, drawn through indices with a base vertex, as the engine draws sub-meshes.
class SharedBuffersTest : public GlDeviceTest {
protected:
    struct Mesh {
        IDirect3DVertexBuffer9* vertices = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
    };
    static constexpr D3DCOLOR kColors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    // Vertices before the quad's, which the base vertex skips.
    static constexpr INT kBaseVertex = 3;

    void TearDown() override {
        for (Mesh& mesh : meshes_) Release(mesh);
        GlDeviceTest::TearDown();
    }
    static void Release(Mesh& mesh) {
        if (mesh.vertices) mesh.vertices->Release();
        if (mesh.indices) mesh.indices->Release();
        mesh = {};
    }

    // Quarter q: left or right half, top or bottom half, in clip space.
    void MakeMesh(int quarter) {
        const float left = quarter % 2 ? 0.0f : -1.0f, top = quarter / 2 ? 0.0f : 1.0f;
        std::vector<ColorVertex> vertices(kBaseVertex + 4, ColorVertex{9, 9, 9, 0xFF000000, 0, 0});
        ColorVertex quad[6];
        QuadVertices(left, top, left + 1.0f, top - 1.0f, kColors[quarter], quad);
        // Top left, top right, bottom left, bottom right.
        const int corners[4] = {0, 1, 2, 4};
        for (int i = 0; i < 4; ++i) vertices[kBaseVertex + i] = quad[corners[i]];
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        Mesh mesh;
        const UINT bytes = static_cast<UINT>(vertices.size() * sizeof(ColorVertex));
        ASSERT_EQ(device_->CreateVertexBuffer(bytes, 0, 0, D3DPOOL_MANAGED, &mesh.vertices, nullptr), D3D_OK);
        ASSERT_EQ(device_->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                             &mesh.indices, nullptr),
                  D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(mesh.vertices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), bytes);
        mesh.vertices->Unlock();
        ASSERT_EQ(mesh.indices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices, sizeof indices);
        mesh.indices->Unlock();
        meshes_[quarter] = mesh;
    }

    // The draw's GL calls.
    uint64_t Draw(const Mesh& mesh) {
        const uint64_t before = platform::d3d9::GetDeviceStats(device_)->glCalls;
        device_->SetStreamSource(0, mesh.vertices, 0, sizeof(ColorVertex));
        device_->SetIndices(mesh.indices);
        EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kBaseVertex, 0, 4, 0, 2), D3D_OK);
        return platform::d3d9::GetDeviceStats(device_)->glCalls - before;
    }

    // Each quarter's centre: its mesh's colour, or black where none was drawn.
    void ExpectQuarters(const bool drawn[4]) {
        const testsupport::Image frame = Frame();
        for (int q = 0; q < 4; ++q) {
            const int x = (q % 2 ? 3 : 1) * kWidth / 4, y = (q / 2 ? 3 : 1) * kHeight / 4;
            EXPECT_EQ(frame.At(x, y) & 0xFFFFFF, drawn[q] ? kColors[q] & 0xFFFFFF : 0u) << "quarter " << q;
        }
    }

    Mesh meshes_[4];
};

// Once each mesh was drawn, drawing one after another costs the draw alone, though each has its
// own buffers; a released mesh takes nothing of the others with it, and a mesh made in its
// place draws its own vertices.
TEST_F(SharedBuffersTest, MeshesOfOneLayoutDrawOneAfterAnotherAtOneCallEach) {
    for (int q = 0; q < 4; ++q) MakeMesh(q);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    UseClipSpace();
    DiffuseOnly(device_);
    for (const Mesh& mesh : meshes_) Draw(mesh);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(Draw(meshes_[q]), 1u) << "quarter " << q;
    device_->EndScene();
    const bool all[4] = {true, true, true, true};
    ExpectQuarters(all);

    Release(meshes_[1]);
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (int q : {0, 2, 3}) Draw(meshes_[q]);
    device_->EndScene();
    const bool three[4] = {true, false, true, true};
    ExpectQuarters(three);

    MakeMesh(1);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    for (const Mesh& mesh : meshes_) Draw(mesh);
    // Drawn from memory between them: the meshes after it still read their own buffers.
    DrawQuad(device_, 0, 0, 1, 1, 0xFF808080);
    for (const Mesh& mesh : meshes_) Draw(mesh);
    device_->EndScene();
    ExpectQuarters(all);
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
}

}  // namespace
