// Culling and queueing a scene of 10,000 nodes per frame: the scene manager's frame without a
// render system (node update, cell test, node test, queueing) against a frustum test of every
// node. Grids of 8 x 8 cells (the client's) and 32 x 32 (the finest), over the client's bounds
// of -512 to 512 on every axis or over bounds that fit the scene's height (-16 to 64): each cell
// is tested at the heights of the nodes in it, so both bounds should cull alike.
// The counters give the nodes queued per frame and whether both answers were the same set (1).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "v3d/core/camera.h"
#include "v3d/core/frustum.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_manager.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/octree_space_partition.h"
#include "v3d/scene/render_pass.h"

namespace {

constexpr int kNodes = 10000;

struct Scene {
    v3d::OctreeSceneManager manager;
    v3d::Camera* camera = manager.create_camera("mcamera");
    v3d::RenderPass pass;
    std::vector<std::unique_ptr<v3d::Entity>> entities;
    std::vector<v3d::OctreeSceneNode*> nodes;

    Scene(int grid, bool fitted) {
        const float low = fitted ? -16.0f : -512.0f;
        const float high = fitted ? 64.0f : 512.0f;
        manager.build_partitions(v3d::AxisBox(v3d::Vector3(-512, low, -512), v3d::Vector3(512, high, 512)),
                                 grid, grid);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-510, 510);
        std::uniform_real_distribution<float> size(0.5f, 4);
        for (int i = 0; i < kNodes; ++i) {
            const std::string name = "node" + std::to_string(i);
            entities.push_back(std::make_unique<v3d::Entity>(name, nullptr, &manager));
            const float half = size(random);
            entities.back()->set_bounding_box(
                v3d::AxisBox(v3d::Vector3(-half, 0, -half), v3d::Vector3(half, 2 * half, half)));
            entities.back()->set_render_pass(&pass);
            v3d::OctreeSceneNode* node = manager.get_root_node()->create_child(name);
            node->attach_object(entities.back().get());
            node->set_position(v3d::Vector3(across(random), 0, across(random)));
            nodes.push_back(node);
        }
        // A player's view over the ground: a quarter of the map ahead, up to 150 units away.
        camera->set_position(0, 30, 0);
        camera->look_at(100, 0, 100);
        camera->set_far(150);
    }

    std::set<const v3d::Renderable*> queued() {
        std::set<const v3d::Renderable*> out;
        const auto& queue = manager.get_render_queue();
        for (uint32_t i = 0; i < queue.get_opaque_count(); ++i) out.insert(queue.get_opaque_list()[i].node);
        return out;
    }

    std::set<const v3d::Renderable*> brute_force() {
        std::set<const v3d::Renderable*> out;
        const v3d::Frustum& frustum = camera->get_frustum();
        v3d::AxisBox box;
        v3d::Vector3 position;
        for (v3d::OctreeSceneNode* node : nodes) {
            box.set(node->get_first_entity()->get_local_box());
            node->get_world_position(position);
            box.set_offset(position);
            if (frustum.test_box(box) != v3d::Frustum::OUTSIDE) out.insert(node);
        }
        return out;
    }
};

void BM_SceneManagerCulling(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    scene.manager.render(scene.camera, nullptr);
    const bool same = scene.queued() == scene.brute_force();
    for (auto _ : state) {
        scene.manager.render(scene.camera, nullptr);
        benchmark::DoNotOptimize(scene.manager.get_render_queue().get_opaque_count());
    }
    state.counters["queued"] = scene.manager.get_render_queue().get_opaque_count();
    state.counters["visible_cells"] = scene.manager.get_visible_cell_count();
    uint32_t candidates = 0;
    for (uint32_t i = 0; i < scene.manager.get_visible_cell_count(); ++i)
        candidates += scene.manager.get_visible_cell(i)->get_count();
    state.counters["nodes_in_visible_cells"] = candidates;
    state.counters["same_as_brute_force"] = same ? 1 : 0;
}
BENCHMARK(BM_SceneManagerCulling)
    ->ArgNames({"grid", "fitted"})
    ->Args({8, 0})
    ->Args({32, 0})
    ->Args({8, 1})
    ->Args({32, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_BruteForceCulling(benchmark::State& state) {
    Scene scene(8, false);
    const v3d::Frustum& frustum = scene.camera->get_frustum();
    v3d::AxisBox box;
    v3d::Vector3 position;
    uint32_t visible = 0;
    for (auto _ : state) {
        visible = 0;
        for (v3d::OctreeSceneNode* node : scene.nodes) {
            box.set(node->get_first_entity()->get_local_box());
            node->get_world_position(position);
            box.set_offset(position);
            if (frustum.test_box(box) != v3d::Frustum::OUTSIDE) ++visible;
        }
        benchmark::DoNotOptimize(visible);
    }
    state.counters["queued"] = visible;
}
BENCHMARK(BM_BruteForceCulling)->Unit(benchmark::kMicrosecond);

}  // namespace
