// Layouts built from files on the engine's null device: generated layouts of 1,000 and 2,000
// elements (the time should grow with the count, not faster), a 100-element window released
// and loaded again (counter: elements constructed per load, which the pools should make 0), and
// one OnClick handler run through FireScriptEvent.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui_screen.h"
#include "support/bench_report.h"
#include "ui/interface_mgr.h"
#include "ui/lua_system.h"

namespace {

using benchsupport::kAtlas;

const std::string kTemplates = std::string(
                                   "<UITemplate>"
                                   "<T_Win Type='Window' Texture='") +
                               kAtlas +
                               "' Font='Main' FontColor='White'/>"
                               "<T_Btn Type='Button' Texture='" +
                               kAtlas +
                               "' Font='Main' FontColor='White' TextFormat='5'/>"
                               "<T_Text Type='Text' Font='Main' FontColor='White'/>"
                               "<T_Check Type='CheckBox' Texture='" +
                               kAtlas +
                               "' TexturePos='96,0'/>"
                               "</UITemplate>";

// Windows of ten elements each (the window, four buttons, three texts, a check box and an edit
// box) until the count is reached.
std::string GeneratedLayout(int elements, const char* prefix) {
    std::string xml;
    for (int w = 0; w * 10 < elements; ++w) {
        std::string n = std::to_string(w);
        xml += std::string("<") + prefix + n + " Template='T_Win' Rectangle='0,0,190,180' OnLoad='x = 1'>";
        for (int b = 0; b < 4; ++b)
            xml += "<B" + std::to_string(b) +
                   " Template='T_Btn' Rectangle='5,5,85,29' Text='\u786e\u5b9a' "
                   "OnClick='fired = fired + 1'/>";
        for (int t = 0; t < 3; ++t)
            xml += "<T" + std::to_string(t) + " Template='T_Text' Rectangle='5,95,160,115' Text='Text'/>";
        xml +=
            "<C Template='T_Check' Rectangle='5,70,21,86'/>"
            "<E Type='EditBox' Rectangle='5,150,120,170' Font='Main' MaxText='16'/>";
        xml += std::string("</") + prefix + n + ">";
    }
    return xml;
}

// The GUI screen with the script host and the layouts' templates; run from the content folder.
class Screen : public benchsupport::GuiScreen {
public:
    bool Start() {
        if (!GuiScreen::Start()) return false;
        gui->SetScriptSystem(LuaSystem::Instance());
        LuaSystem::Instance()->Open();
        LuaSystem::Instance()->DoString(
            "White = { r = 255, g = 255, b = 255, a = 255 }\n"
            "Main = { name = 'Main', size = 12, path = 'Fonts/MainFont.ttf', flag = 0 }\n"
            "fired = 0\n");
        folder_ = std::filesystem::temp_directory_path() / ("gui_layout_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        return InterfaceMgr::GetInstance()->LoadUI(Write("templates.xml", kTemplates), false);
    }
    ~Screen() {
        InterfaceMgr::Release();
        if (gui) gui->Release();
        gui = nullptr;
        LuaSystem::Release();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (folder_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Elements waiting in the pools, all types together.
    size_t Pooled() const {
        size_t count = 0;
        for (int type = 0; type < UI::GUIManager::kPools; ++type) count += gui->GetPool(type).size();
        return count;
    }

private:
    std::filesystem::path folder_;
};

// Each round builds the layout and releases it again, as skins are.
void BM_LoadLayout(benchmark::State& state) {
    Screen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    const int elements = static_cast<int>(state.range(0));
    std::string file = screen.Write("generated.xml", GeneratedLayout(elements, "W"));
    for (auto _ : state) {
        InterfaceMgr::GetInstance()->LoadUI(file, true);
        state.PauseTiming();
        screen.gui->ReleaseElements(2);
        state.ResumeTiming();
    }
    state.counters["elements"] = elements;
    state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_LoadLayout)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReloadWindow(benchmark::State& state) {
    Screen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    std::string file = screen.Write("window.xml", GeneratedLayout(100, "Window"));
    // The first load fills the pools when it is released.
    InterfaceMgr::GetInstance()->LoadUI(file, true);
    screen.gui->ReleaseElements(2);
    double constructed = 0;
    for (auto _ : state) {
        size_t pooledBefore = screen.Pooled();
        InterfaceMgr::GetInstance()->LoadUI(file, true);
        state.PauseTiming();
        size_t built = 0;
        for (UI::IGUIElement* top : screen.gui->children) built += benchsupport::CountElements(top);
        size_t taken = pooledBefore - screen.Pooled();
        constructed += static_cast<double>(built - taken);
        screen.gui->ReleaseElements(2);
        state.ResumeTiming();
    }
    state.counters["constructed_per_load"] = constructed / static_cast<double>(state.iterations());
    benchsupport::SetTarget(state, "constructed_per_load", benchsupport::Bound::kAtMost, 0);
}
BENCHMARK(BM_ReloadWindow)->Unit(benchmark::kMicrosecond);

void BM_FireScriptEvent(benchmark::State& state) {
    Screen screen;
    if (!screen.Start()) {
        state.SkipWithError("run from the content folder with a video driver");
        return;
    }
    InterfaceMgr::GetInstance()->LoadUI(screen.Write("one.xml", GeneratedLayout(10, "One")), false);
    UI::IGUIElement* button = screen.gui->GetElementByName("B0", true);
    for (auto _ : state) benchmark::DoNotOptimize(button->FireScriptEvent(UI::ScriptOnClick));
}
BENCHMARK(BM_FireScriptEvent)->Unit(benchmark::kNanosecond);

}  // namespace
