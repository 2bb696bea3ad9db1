// One frame of animation for a 50-bone skeleton: the controller poses every bone from its keys,
// the frames are combined, and the bone palette is computed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "null_bench_device.h"
#include "platform/d3d9/d3d9.h"
#include "v3d/core/matrix4.h"
#include "v3d/d3d9/d3d9_base_buffer_manager.h"
#include "v3d/d3d9/d3d9_mesh.h"
#include "v3d/d3d9/d3d9_skeleton.h"
#include "v3d/d3d9/dot_x_mesh_serializer.h"

namespace {

// The skin weight 0.02 in ChainFile is 1 / 50, so it has to change along with this count.
constexpr int kBones = 50;
constexpr int kKeys = 30;

// A chain of 50 frames, one triangle weighted to every bone, and a set turning each bone
// through 30 rotation keys with translation keys alongside.
std::string ChainFile() {
    // Key times below are in these ticks: 30 keys at ticks 0 to 29 cover just under a second.
    std::string text = "xof 0303txt 0032\nAnimTicksPerSecond { 30; }\n";
    // No frame is closed here, so each nests in the one before and sits 0.1 above it on y; the
    // braces added after the mesh close them all.
    for (int b = 0; b < kBones; ++b) {
        text += "Frame B" + std::to_string(b) +
                " { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,0.1,0,1;; }\n";
    }
    // The mesh lies inside the last frame and stays open to take the skin weights.
    text += "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
    for (int b = 0; b < kBones; ++b) {
        // Each bone lists all three vertices, and 50 * 0.02 gives every vertex a total weight of
        // 1.
        text += "SkinWeights { \"B" + std::to_string(b) +
                "\"; 3; 0,1,2; 0.02,0.02,0.02; "
                "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
    }
    text += "}\n";
    for (int b = 0; b < kBones; ++b) text += "}\n";
    text += "AnimationSet Sway {\n";
    for (int b = 0; b < kBones; ++b) {
        text +=
            "Animation { { B" + std::to_string(b) + " }\nAnimationKey { 0; " + std::to_string(kKeys) + ";\n";
        for (int k = 0; k < kKeys; ++k) {
            // A quaternion takes half the angle, so each bone swings up to 0.04 radians about z,
            // with b shifting the phase along the chain.
            const double half = 0.02 * std::sin(k * 0.4 + b);
            text += std::to_string(k) + "; 4; " + std::to_string(std::cos(half)) + ",0,0," +
                    std::to_string(std::sin(half)) + ";;" + (k + 1 < kKeys ? "," : ";") + "\n";
        }
        // Two translation keys, at ticks 0 and 29, slide the bone from its rest offset of 0.1 to
        // 0.12.
        text += "}\nAnimationKey { 2; 2; 0; 3; 0,0.1,0;;, " + std::to_string(kKeys - 1) +
                "; 3; 0,0.12,0;;; }\n}\n";
    }
    return text + "}\n";
}

void BM_AnimationUpdateAndPalette(benchmark::State& state) {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = MakeNullBenchDevice(&d3d);
    {
        // The inner block destroys the buffer manager and serializer, both built on the device,
        // before the device is released.
        v3d::D3D9BaseBufferManager buffers(device);
        v3d::DotXMeshSerializer serializer(device);
        const std::string file = ChainFile();
        v3d::Mesh* mesh = nullptr;
        if (serializer.import_mesh_from_memory(file.data(), static_cast<uint32_t>(file.size()), &mesh) != 1) {
            state.SkipWithError("import failed");
        } else {
            auto* skeleton = static_cast<v3d::D3D9Mesh*>(mesh)->get_d3d9_skeleton();
            std::vector<v3d::Matrix4> palette(kBones);
            uint32_t count = 0;
            for (auto _ : state) {
                // The pose must be updated before the palette is computed from it. At 30 ticks per
                // second a step is half a tick, so about every other frame falls between keys.
                skeleton->update(1.0f / 60.0f, nullptr);
                skeleton->compute_bone_palette(palette.data(), count);
                benchmark::DoNotOptimize(palette.data());
            }
            state.counters["bones"] = count;
            // The skeleton was obtained from the mesh, so the mesh is deleted only after the last
            // use, while the buffer manager still exists.
            delete mesh;
        }
    }
    device->Release();
    d3d->Release();
}

BENCHMARK(BM_AnimationUpdateAndPalette)->Unit(benchmark::kMicrosecond);

}  // namespace
