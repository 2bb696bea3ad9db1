/*
 * Checks the two ways a message box gets its answer: from a recorder installed as the service,
 * which keeps each box and returns its preset answer, and from the default service when there is
 * no display.
 */
#include "platform/win/message_box.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, RecorderKeepsBoxesInUtf8AndAnswersAtOnce) {
    platform::MessageBoxRecorder recorder(platform::IDCANCEL);
    platform::SetMessageBoxService(&recorder);
    EXPECT_EQ(platform::MessageBoxAnsi("\xD6\xD0", "Error", platform::MB_OKCANCEL), platform::IDCANCEL);
    EXPECT_EQ(platform::MessageBoxWide(L"wide", nullptr, platform::MB_OK), platform::IDCANCEL);
    // Taken out before the ASSERT, which can leave the test early while the recorder is destroyed
    // with it.
    platform::SetMessageBoxService(nullptr);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].text, "\xE4\xB8\xAD");
    EXPECT_EQ(recorder.boxes[0].type, platform::MB_OKCANCEL);
    EXPECT_EQ(recorder.boxes[1].caption, "");
}

TEST(MessageBox, WithoutADisplayTheDefaultAnswersWithoutBlocking) {
    EXPECT_EQ(platform::MessageBoxAnsi("text", "caption", platform::MB_OK | platform::MB_ICONERROR),
              platform::IDOK);
    EXPECT_EQ(platform::MessageBoxAnsi("sure?", "caption", platform::MB_YESNO), platform::IDYES);
}

}  // namespace
