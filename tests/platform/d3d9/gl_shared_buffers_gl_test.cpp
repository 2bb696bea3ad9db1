#include <array>
#include <cstring>
#include <functional>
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
        Mesh mesh;
        const UINT bytes = (kBaseVertex + 4) * sizeof(ColorVertex);
        ASSERT_EQ(device_->CreateVertexBuffer(bytes, 0, 0, D3DPOOL_MANAGED, &mesh.vertices, nullptr), D3D_OK);
        ASSERT_EQ(device_->CreateIndexBuffer(6 * sizeof(uint16_t), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                             &mesh.indices, nullptr),
                  D3D_OK);
        WriteQuad(mesh, quarter, kColors[quarter]);
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        void* data = nullptr;
        ASSERT_EQ(mesh.indices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices, sizeof indices);
        mesh.indices->Unlock();
        meshes_[quarter] = mesh;
    }

    // Fills the mesh's vertex buffer with a quad over the quarter.
    static void WriteQuad(const Mesh& mesh, int quarter, D3DCOLOR color) {
        const float left = quarter % 2 ? 0.0f : -1.0f, top = quarter / 2 ? 0.0f : 1.0f;
        std::vector<ColorVertex> vertices(kBaseVertex + 4, ColorVertex{9, 9, 9, 0xFF000000, 0, 0});
        ColorVertex quad[6];
        QuadVertices(left, top, left + 1.0f, top - 1.0f, color, quad);
        // Top left, top right, bottom left, bottom right.
        const int corners[4] = {0, 1, 2, 4};
        for (int i = 0; i < 4; ++i) vertices[kBaseVertex + i] = quad[corners[i]];
        void* data = nullptr;
        ASSERT_EQ(mesh.vertices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(ColorVertex));
        mesh.vertices->Unlock();
    }

    void Draw(const Mesh& mesh) {
        device_->SetStreamSource(0, mesh.vertices, 0, sizeof(ColorVertex));
        device_->SetIndices(mesh.indices);
        EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kBaseVertex, 0, 4, 0, 2), D3D_OK);
    }

    // A scene drawn over the last one, and its GL calls: it hands its draws over at its end.
    uint64_t SceneCalls(const std::function<void()>& draws) {
        const uint64_t before = platform::d3d9::GetDeviceStats(device_)->glCalls;
        EXPECT_EQ(device_->BeginScene(), D3D_OK);
        draws();
        EXPECT_EQ(device_->EndScene(), D3D_OK);
        return platform::d3d9::GetDeviceStats(device_)->glCalls - before;
    }
    void ClearedScene(const std::function<void()>& draws) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        SceneCalls(draws);
    }
    void Unbind() {
        device_->SetStreamSource(0, nullptr, 0, 0);
        device_->SetIndices(nullptr);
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

// Once each mesh was drawn, drawing them one after another costs one call for them all, though
// each has its own buffers; a released mesh takes nothing of the others with it, and a mesh
// made in its place draws its own vertices.
TEST_F(SharedBuffersTest, MeshesOfOneLayoutDrawnOneAfterAnotherCostOneCall) {
    for (int q = 0; q < 4; ++q) MakeMesh(q);
    UseClipSpace();
    DiffuseOnly(device_);
    auto drawAll = [&] {
        for (const Mesh& mesh : meshes_) Draw(mesh);
    };
    ClearedScene(drawAll);
    EXPECT_EQ(SceneCalls(drawAll), 1u);
    const bool all[4] = {true, true, true, true};
    ExpectQuarters(all);

    Release(meshes_[1]);
    Unbind();
    ClearedScene([&] {
        for (int q : {0, 2, 3}) Draw(meshes_[q]);
    });
    const bool three[4] = {true, false, true, true};
    ExpectQuarters(three);

    MakeMesh(1);
    ClearedScene([&] {
        drawAll();
        // Drawn from memory between them: the meshes after it still read their own buffers.
        DrawQuad(device_, 0, 0, 1, 1, 0xFF808080);
        drawAll();
    });
    ExpectQuarters(all);
    Unbind();
}

// Buffers rewritten for every frame and drawn one after another lie one after another: their
// writes go in as one, ahead of the one call that draws them all.
TEST_F(SharedBuffersTest, RewrittenBuffersDrawnInARowGoInWithOneWrite) {
    for (int q = 0; q < 4; ++q) MakeMesh(q);
    UseClipSpace();
    DiffuseOnly(device_);
    auto drawAll = [&] {
        for (const Mesh& mesh : meshes_) Draw(mesh);
    };
    ClearedScene(drawAll);
    static constexpr D3DCOLOR kSwapped[4] = {0xFF00FF00, 0xFFFF0000, 0xFFFFFF00, 0xFF0000FF};
    for (int q = 0; q < 4; ++q) WriteQuad(meshes_[q], q, kSwapped[q]);
    EXPECT_EQ(SceneCalls(drawAll), 2u);
    const testsupport::Image frame = Frame();
    for (int q = 0; q < 4; ++q)
        EXPECT_EQ(frame.At((q % 2 ? 3 : 1) * kWidth / 4, (q / 2 ? 3 : 1) * kHeight / 4) & 0xFFFFFF,
                  kSwapped[q] & 0xFFFFFF)
            << "quarter " << q;
    Unbind();
}

// A draw waiting to be made keeps what its buffers held: a buffer rewritten after it, or a
// buffer made in the range of one released after it, is written only once it was drawn.
TEST_F(SharedBuffersTest, WaitingDrawsReadWhatTheirBuffersHeldWhenDrawn) {
    MakeMesh(0);
    // Keeps the shared buffers from going with mesh 0.
    MakeMesh(3);
    UseClipSpace();
    DiffuseOnly(device_);
    ClearedScene([&] {
        Draw(meshes_[3]);
        Draw(meshes_[0]);
        WriteQuad(meshes_[0], 1, kColors[1]);
        Draw(meshes_[0]);
    });
    const bool allButThird[4] = {true, true, false, true};
    ExpectQuarters(allButThird);

    ClearedScene([&] {
        Draw(meshes_[0]);
        Unbind();
        Release(meshes_[0]);
        // Buffers that are never drawn come between, so that the new mesh's are other objects
        // than the released ones even where the heap hands their memory out again.
        MakeMesh(1);
        MakeMesh(2);
        Draw(meshes_[2]);
    });
    const bool secondAndThird[4] = {false, true, true, false};
    ExpectQuarters(secondAndThird);
    Unbind();
}

// Index data goes in through the binding the waiting writes use too: a mesh's indices rewritten
// while another mesh's vertices wait reach the indices' own buffer.
TEST_F(SharedBuffersTest, IndicesRewrittenWhileVerticesWaitReachTheirOwnBuffer) {
    MakeMesh(0);
    MakeMesh(1);
    UseClipSpace();
    DiffuseOnly(device_);
    auto writeIndices = [&](const std::array<uint16_t, 6>& indices) {
        void* data = nullptr;
        ASSERT_EQ(meshes_[0].indices->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices.data(), sizeof(uint16_t) * indices.size());
        meshes_[0].indices->Unlock();
    };
    auto drawBoth = [&] {
        Draw(meshes_[0]);
        Draw(meshes_[1]);
    };
    ClearedScene(drawBoth);
    // The last write made is of indices.
    writeIndices({0, 1, 2, 2, 1, 3});
    ClearedScene([&] { Draw(meshes_[0]); });
    ClearedScene([&] {
        Draw(meshes_[0]);
        WriteQuad(meshes_[1], 1, kColors[3]);
        Draw(meshes_[1]);
        // The top left half of the quad only, twice.
        writeIndices({0, 1, 2, 0, 1, 2});
        Draw(meshes_[0]);
    });
    ClearedScene(drawBoth);
    const testsupport::Image frame = Frame();
    EXPECT_EQ(frame.At(kWidth / 12, kHeight / 16) & 0xFFFFFF, kColors[0] & 0xFFFFFF);
    EXPECT_EQ(frame.At(kWidth / 2 - 4, kHeight / 2 - 4) & 0xFFFFFF, 0u) << "the half no longer drawn";
    EXPECT_EQ(frame.At(3 * kWidth / 4, kHeight / 4) & 0xFFFFFF, kColors[3] & 0xFFFFFF);
    Unbind();
}

// Draws from one vertex buffer at their own first vertices, one after another, each draw their
// own quad; one of another primitive type between them is made apart.
TEST_F(SharedBuffersTest, DrawsInARowReadTheirOwnFirstVerticesAndTypes) {
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(sizeof(ColorVertex) * 28, 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    auto* quads = static_cast<ColorVertex*>(data);
    for (int q = 0; q < 4; ++q) {
        const float left = q % 2 ? 0.0f : -1.0f, top = q / 2 ? 0.0f : 1.0f;
        QuadVertices(left, top, left + 1.0f, top - 1.0f, kColors[q], quads + 6 * q);
    }
    // Quarter 2 again as a strip: top left, top right, bottom left, bottom right.
    for (int i = 0; i < 4; ++i) quads[24 + i] = quads[12 + (i == 3 ? 4 : i)];
    vb->Unlock();
    UseClipSpace();
    DiffuseOnly(device_);
    device_->SetStreamSource(0, vb, 0, sizeof(ColorVertex));
    auto drawAll = [&] {
        for (UINT q = 0; q < 4; ++q) EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 6 * q, 2), D3D_OK);
    };
    ClearedScene(drawAll);
    EXPECT_EQ(SceneCalls(drawAll), 1u);
    const bool all[4] = {true, true, true, true};
    ExpectQuarters(all);

    ClearedScene([&] { device_->DrawPrimitive(D3DPT_TRIANGLELIST, 18, 2); });
    EXPECT_EQ(SceneCalls([&] {
                  for (UINT q : {0, 1}) device_->DrawPrimitive(D3DPT_TRIANGLELIST, 6 * q, 2);
                  device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 24, 2);
                  device_->DrawPrimitive(D3DPT_TRIANGLELIST, 18, 2);
              }),
              3u);
    ExpectQuarters(all);
    EXPECT_EQ(Frame().At(kWidth / 2 - 4, kHeight - 4) & 0xFFFFFF, kColors[2] & 0xFFFFFF)
        << "the strip's second half";
    device_->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

}  // namespace
