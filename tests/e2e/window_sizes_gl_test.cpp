#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/client_fixture.h"
#include "login/login_module_manager.h"
#include "platform/win/text_input.h"
#include "support/x_server.h"
#include "ui/gui_list_box.h"
#include "ui/gui_list_item.h"

extern HWND g_hMainWnd;

namespace {

// A window size and mode as config.ini sets them, on a desktop of a size, and the window's size
// there: the size asked for, or as much of it as the desktop holds.
struct WindowCase {
    int isWindows;
    int asked[2];
    int desktop[2];
    int width;
    int height;
};

std::string CaseName(const ::testing::TestParamInfo<WindowCase>& info) {
    const WindowCase& c = info.param;
    return std::string(c.isWindows ? "Popup" : "Captioned") + std::to_string(c.asked[0]) + "x" +
           std::to_string(c.asked[1]) + "On" + std::to_string(c.desktop[0]) + "x" +
           std::to_string(c.desktop[1]);
}

// The pictures are compared in blocks of 1/32 of the width and 1/24 of the height, a whole number
// of pixels at every size tried: fine enough that a page drawn at the wrong scale or place differs
// in many blocks, coarse enough that scaling's filtering of edges and text averages out.
constexpr int kColumns = 32;
constexpr int kRows = 24;

using BlockMeans = std::vector<std::array<double, 3>>;

BlockMeans MeansOf(const testsupport::Image& image) {
    BlockMeans means(kColumns * kRows, {0, 0, 0});
    const int blockWidth = image.width / kColumns;
    const int blockHeight = image.height / kRows;
    for (int y = 0; y < blockHeight * kRows; ++y)
        for (int x = 0; x < blockWidth * kColumns; ++x) {
            const uint32_t pixel = image.At(x, y);
            std::array<double, 3>& mean = means[(y / blockHeight) * kColumns + x / blockWidth];
            for (int c = 0; c < 3; ++c) mean[c] += (pixel >> (16 - 8 * c)) & 0xFF;
        }
    for (std::array<double, 3>& mean : means)
        for (double& channel : mean) channel /= blockWidth * blockHeight;
    return means;
}

// The picture looks like the design screen's picture scaled to its own size: no block's mean
// colour is further than `tolerance` from that block's in the design picture, in any channel.
::testing::AssertionResult LooksScaledFrom(const testsupport::Image& design,
                                           const testsupport::Image& picture, double tolerance) {
    if (design.pixels.empty() || picture.pixels.empty()) return ::testing::AssertionFailure() << "no picture";
    const BlockMeans expected = MeansOf(design);
    const BlockMeans actual = MeansOf(picture);
    int differing = 0;
    double worst = 0;
    int worstBlock = 0;
    for (size_t block = 0; block < expected.size(); ++block)
        for (int c = 0; c < 3; ++c) {
            const double difference = std::abs(expected[block][c] - actual[block][c]);
            if (difference > worst) worst = difference, worstBlock = static_cast<int>(block);
            if (difference > tolerance) {
                ++differing;
                break;
            }
        }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " of " << expected.size() << " blocks differ; the worst by " << worst
           << " at column " << worstBlock % kColumns << ", row " << worstBlock / kColumns;
}

class WindowSizeTest : public e2e::ClientFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override { ASSERT_TRUE(display_.Started()) << "Xvfb did not start"; }
    // Where the element's rectangle lies in the window when the 1024 x 768 design screen fills it:
    // worked out from the window's size alone, not from the client's own mouse scale.
    SDL_Rect InWindow(const UI::IGUIElement* element) const {
        const UI::GUIRect r = element->GetAbsoluteRect();
        const float x = static_cast<float>(GetParam().width) / 1024.0f;
        const float y = static_cast<float>(GetParam().height) / 768.0f;
        const int left = static_cast<int>(std::floor(r.left * x));
        const int top = static_cast<int>(std::floor(r.top * y));
        return SDL_Rect{left, top, static_cast<int>(std::ceil(r.right * x)) - left,
                        static_cast<int>(std::ceil(r.bottom * y)) - top};
    }
    void ClickOn(const UI::IGUIElement* element) {
        ASSERT_NE(element, nullptr);
        const SDL_Rect r = InWindow(element);
        ClickAt(r.x + r.w / 2, r.y + r.h / 2);
    }
    UI::GUIListBox* ServerList() const { return dynamic_cast<UI::GUIListBox*>(Element("SvrContent")); }

private:
    // The desktop is a display of the test's own, of the case's size, which outlives the client.
    testsupport::PrivateDisplay display_{GetParam().desktop[0], GetParam().desktop[1]};
};

// The login pages fill the window at every size in both window modes, a size larger than the
// desktop shrunk to it: the login page is the design screen's picture scaled, its edit box puts
// the input method's caret inside itself where it is drawn, and its button and the server list's
// row and button answer clicks where they are drawn, up to the role page.
TEST_P(WindowSizeTest, TheLoginPagesFillTheWindowAndAnswerClicks) {
    const WindowCase window = GetParam();
    systemValues = {{"ISWINDOWS", std::to_string(window.isWindows)},
                    {"SCREENWIDTH", std::to_string(window.asked[0])},
                    {"SCREENHEIGHT", std::to_string(window.asked[1])}};
    ASSERT_NO_FATAL_FAILURE(Start(PeerDefaults()));
    int width = 0, height = 0;
    SDL_GetWindowSize(g_hMainWnd, &width, &height);
    EXPECT_EQ(width, window.width);
    EXPECT_EQ(height, window.height);
    int x = -1, y = -1;
    SDL_GetWindowPosition(g_hMainWnd, &x, &y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= window.desktop[0] && y + height <= window.desktop[1])
        << "the window at " << x << "," << y << " leaves the desktop";

    ASSERT_TRUE(WaitUntil("the login page", [&] { return Shown(Element("LoginWin")); }));
    Frames(3);
    const testsupport::Image picture = Capture();
    ASSERT_EQ(picture.width, window.width);
    ASSERT_EQ(picture.height, window.height);
    // Scaled unevenly, its texts are drawn at another size than the design screen's scaled: such a
    // picture has a reference of its own.
    if (window.width * 3 == window.height * 4)
        EXPECT_TRUE(LooksScaledFrom(testsupport::ReadGolden("e2e/golden/login_page.png"), picture, 8));
    else
        EXPECT_TRUE(testsupport::MatchesGolden("e2e/golden/login_page_" + std::to_string(window.width) + "x" +
                                                   std::to_string(window.height) + ".png",
                                               picture, 8));

    const UI::IGUIElement* name = Element("Edit_Name");
    ASSERT_NO_FATAL_FAILURE(ClickOn(name));
    const RECT caret = platform::GetTextInputCaret();
    const SDL_Rect box = InWindow(name);
    EXPECT_TRUE(caret.left >= box.x && caret.top >= box.y && caret.left <= box.x + box.w &&
                caret.bottom <= box.y + box.h)
        << "caret " << caret.left << "," << caret.top << " - " << caret.right << "," << caret.bottom
        << " outside the box " << box.x << "," << box.y << " " << box.w << "x" << box.h;
    Type(kAccount);
    Press(SDLK_TAB);
    Type(kPassword);
    ASSERT_NO_FATAL_FAILURE(ClickOn(Element("OKBtn")));
    ASSERT_TRUE(WaitUntil("the server list", [&] {
        UI::GUIListBox* list = ServerList();
        return list && Shown(list) && list->GetItemCount() == 4;
    }));
    ASSERT_NO_FATAL_FAILURE(ClickOn(ServerList()->GetItem(1)));
    ASSERT_NO_FATAL_FAILURE(ClickOn(Element("ConfirmBtn")));
    ASSERT_TRUE(WaitUntil("the role page", [&] {
        return CLoginModuleManager::GetInstance()->GetPage() == LOGIN_PAGE_ROLE &&
               Shown(Element("entergamebutton"));
    }));
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(BothModes, WindowSizeTest,
                         ::testing::Values(WindowCase{0, {800, 600}, {1920, 1080}, 800, 600},
                                           WindowCase{0, {1024, 768}, {1920, 1080}, 1024, 768},
                                           WindowCase{0, {1280, 960}, {1920, 1080}, 1280, 960},
                                           WindowCase{0, {1920, 1080}, {1280, 1024}, 1280, 1024},
                                           WindowCase{1, {800, 600}, {1920, 1080}, 800, 600},
                                           WindowCase{1, {1024, 768}, {1920, 1080}, 1024, 768},
                                           WindowCase{1, {1280, 960}, {1920, 1080}, 1280, 960},
                                           WindowCase{1, {1920, 1080}, {1280, 1024}, 1280, 1024}),
                         CaseName);

}  // namespace
