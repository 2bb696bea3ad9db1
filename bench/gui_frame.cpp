// The GUI on the engine's null device: a screen of 20 windows of 10 widgets over three
// textures and one font. Counters: draw calls per frame against the texture or clip changes in
// the overlay queue (1 when a batch ends only at a change), changes per window, one mouse-move
// dispatch, and cold Chinese glyphs (rasterised and uploaded) against warm ones (drawn from
// the cache).
#include <benchmark/benchmark.h>

#include <string>

#include "gui_screen.h"
#include "ui/free_type_font.h"
#include "ui/gui_button.h"
#include "ui/gui_check_box.h"
#include "ui/gui_scroll_bar.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "v3d/d3d9/overlay_entry.h"

namespace {

constexpr int kWindows = 20;
using benchsupport::kAtlas;
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The GUI screen with the window grid built on it.
class Screen : public benchsupport::GuiScreen {
public:
    // 20 windows in a 5 x 4 grid: a background ("back"), four buttons ("buttons"), two check
    // boxes and a scroll bar ("controls"), three texts on the font.
    void Build() {
        gui->LoadTexture("back", kAtlas);
        gui->LoadTexture("buttons", kAtlas);
        gui->LoadTexture("controls", kAtlas);
        for (int w = 0; w < kWindows; ++w) {
            float left = static_cast<float>((w % 5) * 200);
            float top = static_cast<float>((w / 5) * 190);
            UI::GUIWindow* window =
                gui->AddWindow(UI::GUIRect{top, top + 180, left, left + 190}, false, 0, nullptr, w);
            window->Create("back", font, kWhite);
            window->SetTexturePos(151, 7);
            for (int b = 0; b < 4; ++b) {
                float x = static_cast<float>(5 + (b % 2) * 90);
                float y = static_cast<float>(5 + (b / 2) * 30);
                UI::GUIButton* button = gui->AddButton(UI::GUIRect{y, y + 24, x, x + 80}, window, -1);
                button->Create("buttons", font, kWhite);
                button->SetTexturePos(0, 0);
                button->SetText(L"\u786e\u5b9a");
            }
            for (int c = 0; c < 2; ++c) {
                float x = static_cast<float>(5 + c * 30);
                UI::GUICheckBox* box = gui->AddCheckBox(UI::GUIRect{70, 86, x, x + 16}, window, -1);
                box->Create("controls", nullptr, kWhite);
                box->SetTexturePos(96, 0);
            }
            UI::GUIScrollBar* bar = gui->AddScrollBar(UI::GUIRect{40, 168, 170, 186}, window, -1);
            bar->Create("controls", false);
            bar->SetTexturePos(128, 0);
            for (int t = 0; t < 3; ++t) {
                float y = static_cast<float>(95 + t * 25);
                UI::GUIText* text = gui->AddText(UI::GUIRect{y, y + 20, 5, 160}, window, -1);
                text->Create(nullptr, font, kWhite);
                text->SetText(L"Text \u6587\u5b57");
            }
        }
    }
};

void BM_GUIFrame(benchmark::State& state) {
    Screen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.Build();
    uint64_t draws = 0;
    uint64_t changes = 0;
    uint64_t quads = 0;
    for (auto _ : state) {
        const benchsupport::GuiScreen::FrameCounts frame = screen.RenderFrame();
        changes += frame.changes;
        quads += frame.quads;
        draws += frame.draws;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["quads_per_frame"] = static_cast<double>(quads) / frames;
    state.counters["draw_calls_per_frame"] = static_cast<double>(draws) / frames;
    state.counters["changes_per_frame"] = static_cast<double>(changes) / frames;
    state.counters["changes_per_window"] = static_cast<double>(changes) / frames / kWindows;
    state.counters["draw_calls_per_change"] = static_cast<double>(draws) / static_cast<double>(changes);
}
BENCHMARK(BM_GUIFrame)->Unit(benchmark::kMicrosecond);

void BM_MouseMoveDispatch(benchmark::State& state) {
    Screen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.Build();
    UI::GUIEvent move;
    move.type = UI::GUIEventMouse;
    move.mouseKind = UI::MouseMove;
    int32_t step = 0;
    for (auto _ : state) {
        // Across the grid, so that the hovered element changes now and then.
        move.mouseX = (step * 37) % 1000;
        move.mouseY = (step * 23) % 760;
        ++step;
        benchmark::DoNotOptimize(screen.gui->PostEvent(&move));
    }
}
BENCHMARK(BM_MouseMoveDispatch)->Unit(benchmark::kNanosecond);

// 64 glyphs a round: cold ones are new Chinese characters (the cache is dropped every 900, so
// every one is rasterised and uploaded), warm ones the same 64 again.
void BM_Glyphs(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Screen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    std::wstring text(64, L' ');
    uint32_t next = 0;
    const UI::GUIRect rect{0, 768, 0, 100000};
    for (auto _ : state) {
        if (cold || next == 0) {
            for (wchar_t& c : text) c = static_cast<wchar_t>(0x4E00 + (next++ % 20000));
        }
        screen.font->DrawText(text.c_str(), rect, 0, 0, 1.0f);
        state.PauseTiming();
        screen.scene->render(screen.camera, screen.viewport.get());
        state.ResumeTiming();
    }
    state.counters["glyphs_per_ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 64 / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Glyphs)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
