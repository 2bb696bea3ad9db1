// The chat on the null device, built from the content tree's layout (run from the content
// folder). A long game adds lines without end: the lines from the 991st to the 1,010th should
// cost at most 1.2 times those from the 91st to the 110th, the rows the lists drop serving the
// new ones from the GUI's pools. A frame of the chat with its 61 history rows should take no
// more draw calls than its overlays change texture or clip.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "gui_screen.h"
#include "state/engine_handles.h"
#include "support/bench_report.h"
#include "ui/gui_list_box.h"
#include "windows/social/chat_bubble_ui.h"
#include "windows/social/chat_ui.h"

namespace {

class ChatScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.OpenScripts();
        if (!screen_.LoadBaseLayouts()) return false;
        CChatBubbleUI::GetInstance();
        chat = CChatUI::GetInstance();
        return chat->Init();
    }
    ~ChatScreen() {
        CChatUI::DestroyInstance();
        CChatBubbleUI::DestroyInstance();
    }
    // One line of the world channel from a named speaker, short enough for one row.
    void Say(int number) {
        const std::wstring text = L"Speaker\uFF1Aline " + std::to_wstring(number) + L" \u4F60\u597D";
        chat->AddMessage(text, 300, 7, 0, CHAT_WORLD, 0);
    }
    double SaySeconds(int first, int count) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = first; i < first + count; ++i) Say(i);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchsupport::GuiScreen::FrameCounts Frame() { return screen_.RenderFrame(); }

    CChatUI* chat = nullptr;

private:
    benchsupport::GuiScreen screen_;
};

void BM_ChatThousandthLineOverHundredth(benchmark::State& state) {
    double early = 0.0;
    double late = 0.0;
    for (auto _ : state) {
        ChatScreen screen;
        if (!screen.Start()) {
            state.SkipWithError("run from the content folder with a video driver");
            return;
        }
        screen.SaySeconds(1, 90);
        early += screen.SaySeconds(91, 20);
        screen.SaySeconds(111, 880);
        late += screen.SaySeconds(991, 20);
    }
    state.counters["line1000_over_line100"] = early > 0.0 ? late / early : 0.0;
    benchsupport::SetTarget(state, "line1000_over_line100", benchsupport::Bound::kAtMost, 1.2);
    state.counters["us_per_line"] = late / 20.0 / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_ChatThousandthLineOverHundredth)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ChatFrameWithFullHistory(benchmark::State& state) {
    ChatScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    for (int i = 0; i < 100; ++i) screen.Say(i);
    benchsupport::GuiScreen::FrameCounts counts = screen.Frame();
    for (auto _ : state) counts = screen.Frame();
    state.counters["draws"] = static_cast<double>(counts.draws);
    state.counters["texture_or_clip_changes"] = static_cast<double>(counts.changes);
    state.counters["quads"] = static_cast<double>(counts.quads);
}
BENCHMARK(BM_ChatFrameWithFullHistory)->Unit(benchmark::kMicrosecond);

}  // namespace
