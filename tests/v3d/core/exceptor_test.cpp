/*
 * Builds v3d::Exceptor records and checks where they end up: the description text, the message box
 * and the log. Reporting happens in the constructor, so several tests create a temporary and then
 * look at its effects. The fixture routes message boxes into a recorder, and the box and log tests
 * rely on no error window being set when they start.
 */
#include "v3d/core/exceptor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/message_box.h"
#include "support/temp_dir.h"

namespace {

struct WindowStandIn {};

class ExceptorTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetMessageBoxService(&boxes_); }
    void TearDown() override {
        // The window and the box service outlive a single test and point into this fixture, so
        // both are cleared before its members are destroyed.
        v3d::set_error_box_window(nullptr);
        platform::SetMessageBoxService(nullptr);
    }
    // Any non-null handle stands for the game window: the record only checks that it is known.
    HWND SomeWindow() { return reinterpret_cast<HWND>(&window_); }

    testsupport::ScopedTempDir dir_;
    platform::MessageBoxRecorder boxes_;
    WindowStandIn window_;
};

const std::string kHeader =
    "An exception has been thrown!\n\n-----------------------------------\nDescription:\n"
    "-----------------------------------\nError #: ";

TEST_F(ExceptorTest, DescriptionIsTheWholeFormattedText) {
    // The code is printed signed and as its 32-bit pattern: -2005530520 + 4294967296 = 2289436776
    // = 0x88760868.
    const v3d::Exceptor e(-2005530520, "Failed to begin_render()", "D3D9RenderSystem::begin_render()",
                          "v3d/d3d9/render_system", 17);
    EXPECT_EQ(e.get_code(), -2005530520);
    const std::string expected =
        kHeader +
        "-2005530520 [ 0x88760868 ]\nFunction: D3D9RenderSystem::begin_render()\n"
        "Description: Failed to begin_render(). \nFile: v3d/d3d9/render_system\nLine: 17";
    EXPECT_EQ(e.get_description(), expected);
    // The second read catches a getter that appends to stored text each time it is called.
    EXPECT_EQ(e.get_description(), expected);
}

TEST_F(ExceptorTest, LineDecidesFileAndLineAndCodesPrintInBothBases) {
    struct Case {
        int32_t code;
        int32_t line;
        const char* number;
        bool has_file;
    };
    // Only a positive line adds the File and Line part, so 0 and -3 drop it. The hex form has no
    // zero padding: 0 gives 0x0.
    const Case cases[] = {
        {-1, 0, "-1 [ 0xffffffff ]", false}, {0, 1, "0 [ 0x0 ]", true}, {255, -3, "255 [ 0xff ]", false}};
    for (const Case& c : cases) {
        const v3d::Exceptor e(c.code, "what", "fn", "file.cpp", c.line);
        std::string expected = kHeader + c.number + "\nFunction: fn\nDescription: what. ";
        if (c.has_file) expected += "\nFile: file.cpp\nLine: " + std::to_string(c.line);
        EXPECT_EQ(e.get_description(), expected);
    }
}

TEST_F(ExceptorTest, ShowsABoxOnlyWhenAskedAndTheWindowIsKnown) {
    v3d::Exceptor(0, "before start-up", "fn", "f", 1, true);
    EXPECT_TRUE(boxes_.boxes.empty());

    v3d::set_error_box_window(SomeWindow());
    v3d::Exceptor(0, "not shown", "fn", "f", 1);
    EXPECT_TRUE(boxes_.boxes.empty());

    v3d::Exceptor(7, "cam is NULL!", "RenderTarget::add_viewport", "f", 0, true);
    // Stops the test here when nothing was recorded, since boxes[0] below would then be out of
    // range.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "EXCEPTION");
    EXPECT_EQ(boxes_.boxes[0].type & platform::MB_ICONERROR, platform::MB_ICONERROR);
    EXPECT_EQ(boxes_.boxes[0].text,
              kHeader + "7 [ 0x7 ]\nFunction: RenderTarget::add_viewport\nDescription: cam is NULL!. ");
}

TEST_F(ExceptorTest, EveryRecordReachesTheLogEvenWithoutABox) {
    std::filesystem::create_directories(dir_.path() / "Log");
    v3d::Exceptor(0, "External windows must be specified!", "_new_render_system", "f", 0, true);
    EXPECT_TRUE(boxes_.boxes.empty());
    std::string logged;
    // The log's file name is not assumed; the contents of whatever lies in the folder are joined
    // and searched.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "Log")) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        logged += text.str();
    }
    EXPECT_NE(logged.find("Function: _new_render_system\nDescription: External windows must be specified!. "),
              std::string::npos)
        << logged;
}

}  // namespace
