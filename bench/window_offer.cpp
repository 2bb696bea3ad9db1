// One mouse move offered to 50 game windows: through the window table's offer loop, and through
// the hand-written chain of calls, one per window, that the table replaced. Every fifth window
// stops the offer when it handles an event, as the game screen's list marks some; a mouse move
// is handled by none, so every window sees it on both roads.
#include <benchmark/benchmark.h>

#include <array>
#include <utility>

#include "app/window_table.h"
#include "ui/gui_event.h"
#include "windows/services/game_window_base.h"

namespace {

constexpr int kWindows = 50;

template <int N>
class BenchWindow : public GameWindowOf<BenchWindow<N>> {
private:
    friend class GameWindowOf<BenchWindow<N>>;
    BenchWindow() = default;
};

template <int N>
bool Offer(UI::GUIEvent* event) {
    return BenchWindow<N>::GetInstance()->OnEvent(event);
}

template <int N>
bool OfferOne(UI::GUIEvent* event) {
    const bool handled = Offer<N>(event);
    return handled && N % 5 == 0;
}

template <int... N>
bool HandWrittenChain(UI::GUIEvent* event, std::integer_sequence<int, N...>) {
    return (OfferOne<N>(event) || ...);
}

template <int... N>
std::array<WindowRow, kWindows> Rows(std::integer_sequence<int, N...>) {
    return {WindowRow{"bench", WindowPhase::GameBeforeReady, BenchWindow<N>::Slot(), nullptr,
                      &BenchWindow<N>::DestroyInstance,
                      WindowRanks{.offer = static_cast<uint8_t>(N + 1), .stops = N % 5 == 0}}...};
}

template <int... N>
void MakeAll(std::integer_sequence<int, N...>) {
    (BenchWindow<N>::GetInstance(), ...);
}

UI::GUIEvent MouseMove() {
    UI::GUIEvent event;
    event.type = UI::GUIEventMouse;
    event.mouseKind = UI::MouseMove;
    event.mouseX = 300;
    event.mouseY = 200;
    return event;
}

void BM_OfferThroughTheWindowTable(benchmark::State& state) {
    const auto indexes = std::make_integer_sequence<int, kWindows>();
    MakeAll(indexes);
    const std::array<WindowRow, kWindows> rows = Rows(indexes);
    WindowOrder order;
    for (const WindowRow& row : rows) order.push_back(&row);
    const WindowOffer offer(order);
    UI::GUIEvent event = MouseMove();
    for (auto _ : state) benchmark::DoNotOptimize(offer.Offer(&event));
}
BENCHMARK(BM_OfferThroughTheWindowTable);

void BM_OfferThroughTheHandWrittenChain(benchmark::State& state) {
    const auto indexes = std::make_integer_sequence<int, kWindows>();
    MakeAll(indexes);
    UI::GUIEvent event = MouseMove();
    for (auto _ : state) benchmark::DoNotOptimize(HandWrittenChain(&event, indexes));
}
BENCHMARK(BM_OfferThroughTheHandWrittenChain);

}  // namespace
