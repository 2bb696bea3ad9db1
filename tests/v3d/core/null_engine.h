/*
 * Prepares a null Direct3D 9 device environment in which a test can start the whole engine. SetUp
 * selects the backend, records message boxes, copies the shader into a temporary directory and
 * creates a hidden window. The test then calls initialise_engine with params_ itself, and Device()
 * may be used only after that has succeeded.
 */
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/d3d9/device/device_control.h"
#include "platform/win/message_box.h"
#include "support/temp_dir.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"

namespace enginetest {

// The engine on the null device, on a plain SDL window (no GL context is made for it).
class NullEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::d3d9::SetGraphicsBackend(platform::d3d9::GraphicsBackend::Null);
        platform::d3d9::ResetNullAdapter();
        platform::SetMessageBoxService(&boxes_);
        const auto shader = testsupport::ContentDir() / "gpu_vs_sm.code";
        std::filesystem::copy_file(std::filesystem::absolute(shader), dir_.path() / "gpu_vs_sm.code");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("engine", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        params_.window = window_;
    }
    void TearDown() override {
        // The engine goes down first, while its window and the message box recorder still exist.
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so window_ may be null.
        v3d::shutdown_engine();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platform::SetMessageBoxService(nullptr);
        platform::d3d9::ResetNullAdapter();
    }

    IDirect3DDevice9* Device() const {
        return static_cast<v3d::D3D9RenderSystem*>(v3d::get_root()->get_render_system())->get_device();
    }

    testsupport::ScopedTempDir dir_;
    platform::MessageBoxRecorder boxes_;
    SDL_Window* window_ = nullptr;
    v3d::EngineInitParams params_;
};

}  // namespace enginetest
