/*
 * Times four math operations in isolation: a matrix product, a perspective transform, a rotation
 * and a frustum test. The first three feed each result into the next iteration, so they time a
 * dependent chain, while the frustum test cycles through boxes built before timing starts.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "v3d/core/axis_box.h"
#include "v3d/core/camera.h"
#include "v3d/core/frustum.h"
#include "v3d/core/matrix4.h"

namespace {

using v3d::Matrix4;
using v3d::Vector3;

void BM_MatrixMultiply(benchmark::State& state) {
    Matrix4 a = Matrix4::make_rotation_y(0.3f);
    const Matrix4 b = Matrix4::make_translation(1, 2, 3);
    for (auto _ : state) {
        // The output is also the left operand, so each product needs the one before.
        Matrix4::multiply(a, a, b);
        benchmark::DoNotOptimize(a);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixMultiply);

void BM_VectorTransformCoord(benchmark::State& state) {
    Matrix4 m;
    Matrix4::make_perspective(m, 0.5f, 1.3f, 1.0f, 200.0f);
    Vector3 v(1, 2, 3);
    for (auto _ : state) {
        Matrix4::transform_coord(v, v, m);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VectorTransformCoord);

void BM_VectorTransformColumn(benchmark::State& state) {
    const Matrix4 m = Matrix4::make_rotation_x(0.7f);
    Vector3 v(1, 2, 3);
    for (auto _ : state) {
        // Rotation preserves length, so the repeated vector neither grows nor fades beyond
        // rounding.
        v = v.transform(m);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VectorTransformColumn);

// Boxes scattered over the client's usual 1024-unit world, tested against its camera.
void BM_FrustumBoxTest(benchmark::State& state) {
    v3d::Camera camera("mcamera", nullptr);
    camera.set_position(3.771f, 6, -27);
    camera.look_at(0, 0, 0);
    camera.set_fov(0.5235988f);
    camera.set_near(1);
    camera.set_far(200);
    // Taken once after the camera is set up, so the loop excludes deriving it.
    const v3d::Frustum frustum = camera.get_frustum();
    std::vector<v3d::AxisBox> boxes;
    for (int i = 0; i < 1024; ++i) {
        v3d::AxisBox box(Vector3(-1, 0, -1), Vector3(1, 2, 1));
        // Both factors are odd, so x and z each take every value from -512 to 511 once; i = 20
        // gives (228, 0, 284).
        box.set_offset(
            Vector3(static_cast<float>((i * 37) % 1024 - 512), 0, static_cast<float>((i * 91) % 1024 - 512)));
        boxes.push_back(box);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(frustum.test_box(boxes[i]));
        // The mask wraps 1023 to 0 and requires a power-of-two box count.
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrustumBoxTest);

}  // namespace
