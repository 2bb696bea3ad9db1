#include <gtest/gtest.h>

#include "null_device_fixture.h"
#include "platform/d3d9/device/device_control.h"
#include "platform/d3d9/device/present_pacer.h"
#include "platform/win/clock.h"

namespace {

using platform::d3d9::NullSwap;

// Frames are counted on the manual clock: sleeping moves it on, so a device that spun instead
// of sleeping would never let a second pass.
class PresentPacingTest : public NullDeviceTest {
protected:
    platform::ManualClock clock;
    IDirect3DDevice9* paced = nullptr;

    void SetUp() override {
        NullDeviceTest::SetUp();
        clock.Set(1000);
        platform::SetClockSource(&clock);
    }
    void TearDown() override {
        if (paced) {
            EXPECT_EQ(paced->Release(), 0u);
        }
        platform::SetClockSource(nullptr);
        NullDeviceTest::TearDown();
    }
    void MakeDevice(NullSwap swap, UINT refreshHz, UINT interval) {
        platform::d3d9::NullAdapter().swap = swap;
        platform::d3d9::NullAdapter().displayMode.RefreshRate = refreshHz;
        parameters_.PresentationInterval = interval;
        ASSERT_EQ(CreateDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, &paced), D3D_OK);
    }
    // One frame: its work, then the present.
    int workMs = 5;
    void Frame() {
        clock.Advance(workMs);
        ASSERT_EQ(paced->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    // Frames presented in one second of the clock, after the frames that measure the swap.
    int FramesInASecond() {
        for (int i = 0; i < 2 * platform::d3d9::PresentPacer::kProbeFrames + 2; ++i) Frame();
        const uint64_t start = clock.NowMs();
        int frames = 0;
        while (clock.NowMs() - start < 1000 && frames < 1000) {
            Frame();
            ++frames;
        }
        return frames;
    }
    uint64_t Sleeps() const { return platform::d3d9::GetDeviceStats(paced)->presentSleeps; }
};

TEST_F(PresentPacingTest, ASwapThatDoesNotWaitIsPacedToTheRefreshBySleeping) {
    struct Case {
        NullSwap swap;
        UINT refreshHz;
        int frames;
    };
    // A display that reports no refresh rate is taken as 60 Hz.
    for (const Case& c : {Case{NullSwap::ReturnsAtOnce, 60, 60}, Case{NullSwap::IntervalRefused, 75, 75},
                          Case{NullSwap::IntervalRefused, 0, 60}}) {
        SCOPED_TRACE(c.refreshHz);
        MakeDevice(c.swap, c.refreshHz, D3DPRESENT_INTERVAL_ONE);
        EXPECT_NEAR(FramesInASecond(), c.frames, 1);
        EXPECT_GT(Sleeps(), 0u);
        paced->Release();
        paced = nullptr;
    }
}

// Frames of 11 ms on a swap that does not wait would come at 90 a second.
TEST_F(PresentPacingTest, SlowFramesOnASwapThatDoesNotWaitAreStillPaced) {
    workMs = 11;
    MakeDevice(NullSwap::ReturnsAtOnce, 60, D3DPRESENT_INTERVAL_ONE);
    EXPECT_NEAR(FramesInASecond(), 60, 1);
    EXPECT_GT(Sleeps(), 0u);
}

TEST_F(PresentPacingTest, ASwapThatWaitsGetsNoExtraSleep) {
    MakeDevice(NullSwap::WaitsForRefresh, 60, D3DPRESENT_INTERVAL_ONE);
    EXPECT_NEAR(FramesInASecond(), 60, 1);
    EXPECT_EQ(Sleeps(), 0u);
}

TEST_F(PresentPacingTest, ASwapThatStopsWaitingIsPacedFromThen) {
    MakeDevice(NullSwap::WaitsForRefresh, 60, D3DPRESENT_INTERVAL_ONE);
    for (int i = 0; i < 50; ++i) Frame();
    EXPECT_EQ(Sleeps(), 0u);
    platform::d3d9::NullAdapter().swap = NullSwap::ReturnsAtOnce;
    EXPECT_NEAR(FramesInASecond(), 60, 1);
}

TEST_F(PresentPacingTest, ImmediatePresentationAndHeadlessRunsAreNotPaced) {
    for (auto [swap, interval] : {std::pair{NullSwap::ReturnsAtOnce, D3DPRESENT_INTERVAL_IMMEDIATE},
                                  std::pair{NullSwap::Headless, D3DPRESENT_INTERVAL_ONE}}) {
        MakeDevice(swap, 60, interval);
        const uint64_t start = clock.NowMs();
        for (int i = 0; i < 100; ++i) Frame();
        EXPECT_EQ(clock.NowMs() - start, 500u);
        EXPECT_EQ(Sleeps(), 0u);
        paced->Release();
        paced = nullptr;
    }
}

TEST_F(PresentPacingTest, ALateFrameDoesNotMakeTheFollowingOnesRush) {
    MakeDevice(NullSwap::IntervalRefused, 60, D3DPRESENT_INTERVAL_ONE);
    for (int i = 0; i < 10; ++i) Frame();
    clock.Advance(500);
    Frame();
    // Without a new schedule the next thirty frames would all be due at once.
    const uint64_t sleepsBefore = Sleeps();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Sleeps() - sleepsBefore, 3u);
}

}  // namespace
