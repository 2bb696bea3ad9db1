// Typing into a focused edit box, through the GUI manager's event dispatch on the engine's
// null device with the main font: the cost of one character typed at the end of a box that
// already holds 20 or 200 characters (mixed Chinese and Latin, scrolled). And filling a list
// box row by row, 100, 1,000 or 10,000 rows, alone and as a refill: the cost a row, alike at
// every size when the fill is linear (1,000 rows at most 12 times 100).
#include <benchmark/benchmark.h>

#include <string>

#include "gui_screen.h"
#include "per_row_summary.h"
#include "ui/gui_edit.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"
#include "ui/gui_scroll_bar.h"

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// Typing stops this many characters past the starting length, and the box is set back.
constexpr int kTypedPerRefill = 16;

std::wstring MixedText(int length) {
    const std::wstring pattern = L"abc\u4e2d\u6587de\u6c49\u5b57 ";
    std::wstring text;
    for (int i = 0; i < length; ++i) text += pattern[static_cast<size_t>(i) % pattern.size()];
    return text;
}

UI::GUIEvent CharacterEvent(wchar_t c) {
    UI::GUIEvent event;
    event.type = UI::GUIEventKey;
    event.isChar = 1;
    event.charCode = static_cast<uint16_t>(c);
    return event;
}

void BM_TypeCharacter(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    benchsupport::GuiScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    UI::GUIEdit* box = screen.gui->AddEditBox(UI::GUIRect{100, 120, 100, 228}, nullptr, 1);
    box->Create(nullptr, screen.font, kWhite);
    box->SetMaxText(length + kTypedPerRefill);
    box->SetFocus(true);
    const std::wstring start = MixedText(length);
    auto refill = [&] {
        box->SetText(start.c_str());
        UI::GUIEvent end;
        end.type = UI::GUIEventKey;
        end.keyCode = 35;
        end.keyDown = 1;
        screen.gui->PostEvent(&end);
    };
    refill();
    int typed = 0;
    for (auto _ : state) {
        if (typed == kTypedPerRefill) {
            state.PauseTiming();
            refill();
            typed = 0;
            state.ResumeTiming();
        }
        UI::GUIEvent event = CharacterEvent(typed % 2 ? L'\u5b57' : L'x');
        benchmark::DoNotOptimize(screen.gui->PostEvent(&event));
        ++typed;
    }
    if (static_cast<int>(box->GetText().size()) != length + typed)
        state.SkipWithError("a character was refused");
    state.counters["first_visible"] = static_cast<double>(box->GetFirstVisible());
}
BENCHMARK(BM_TypeCharacter)->ArgName("characters")->Arg(20)->Arg(200)->Unit(benchmark::kNanosecond);

// The rows of a list box of a list window's size: 128-pixel rows of 18 beside a 16-pixel scroll
// bar, 200 high.
class ListScreen {
public:
    bool Start() {
        if (!screen_.Start()) return false;
        screen_.gui->LoadTexture("list", benchsupport::kAtlas);
        list = screen_.gui->AddListBox(UI::GUIRect{100, 300, 100, 244}, nullptr, 1);
        list->Create(nullptr, "list", 18);
        list->SetRowSpacing(2);
        list->GetScrollBar()->SetRect(UI::GUIRect{0, 200, 128, 144});
        return true;
    }
    void Fill(int rows) {
        for (int r = 0; r < rows; ++r) {
            UI::GUIListItem* row = list->AddItem();
            row->Create(nullptr, "list");
            row->SetHighlightPos(0, 96);
        }
    }

    UI::GUIListBox* list = nullptr;

private:
    benchsupport::GuiScreen screen_;
};

using benchsupport::ReportPerRow;

// The fill alone, the old rows cleared with the clock stopped. The manager keeps up to 128
// released elements of a kind for reuse, and they were reset when released: 100 rows come from
// that store whole, most of 1,000 are made anew, so this favours the short list.
void BM_FillListBox(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ListScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    for (auto _ : state) {
        screen.Fill(rows);
        state.PauseTiming();
        screen.list->Clear();
        state.ResumeTiming();
    }
    ReportPerRow(state, rows);
}
BENCHMARK(BM_FillListBox)->ArgName("rows")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A list written anew as the windows do it, the old rows cleared and the new ones added, both
// timed: every row pays for its release and its making, whether it is reused or made anew. The
// linear target (1,000 rows at most 12 times 100) is judged on this one.
void BM_RefillListBox(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ListScreen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    screen.Fill(rows);
    for (auto _ : state) {
        screen.list->Clear();
        screen.Fill(rows);
    }
    ReportPerRow(state, rows);
}
BENCHMARK(BM_RefillListBox)->ArgName("rows")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWithPerRowSummary(argc, argv); }
