/*
 * Checks a rendered picture against a stored PNG, converting it from BGRA to opaque RGBA so both
 * sides have the same layout. In update mode the reference is written first and then read back
 * through the same comparison. A failed comparison leaves this run's picture on disk and names its
 * path in the message.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "golden_image.h"
#include "support/temp_dir.h"

namespace enginetest {

namespace {

std::vector<uint8_t> ToRgba(const Picture& picture) {
    std::vector<uint8_t> rgba(picture.bgra.size());
    // Testing i + 3 rather than subtracting from the unsigned size keeps an empty picture from
    // wrapping round, and skips an incomplete last pixel.
    for (size_t i = 0; i + 3 < picture.bgra.size(); i += 4) {
        rgba[i] = picture.bgra[i + 2];
        rgba[i + 1] = picture.bgra[i + 1];
        rgba[i + 2] = picture.bgra[i];
        // Device alpha is dropped: B, G, R, A of 10, 20, 30, 40 becomes 30, 20, 10, 255.
        rgba[i + 3] = 255;
    }
    return rgba;
}

bool WritePng(const std::filesystem::path& path, const Picture& picture) {
    const std::vector<uint8_t> rgba = ToRgba(picture);
    return stbi_write_png(path.string().c_str(), picture.width, picture.height, 4, rgba.data(),
                          picture.width * 4) != 0;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const Picture& picture, const std::string& relative, int tolerance) {
    const std::filesystem::path reference = testsupport::TestSourceDir() / relative;
    // Outside the test's own temporary working directory, which is gone once the test ends.
    const std::filesystem::path actual_dir = std::filesystem::temp_directory_path() / "client-test-pictures";
    std::filesystem::create_directories(actual_dir);
    const std::filesystem::path actual =
        actual_dir / (std::filesystem::path(relative).stem().string() + ".actual.png");
    const char* update = std::getenv("CLIENT_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        // The PNG writer does not create folders, so a new reference's folder must exist first.
        std::filesystem::create_directories(reference.parent_path());
        if (!WritePng(reference, picture))
            return ::testing::AssertionFailure() << "cannot write " << reference;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 makes the loader return four channels whatever the PNG stores, so its bytes line
    // up with ToRgba. The buffer must be released with stbi_image_free.
    uint8_t* expected = stbi_load(reference.string().c_str(), &width, &height, &channels, 4);
    if (!expected) {
        WritePng(actual, picture);
        return ::testing::AssertionFailure()
               << "no reference picture " << reference << "; this run's is " << actual;
    }
    const std::vector<uint8_t> rgba = ToRgba(picture);
    int worst = 0;
    size_t worst_index = 0;
    // Indexing both buffers with i is valid only when the sizes agree; a mismatch is reported
    // after the buffer is freed.
    if (width == picture.width && height == picture.height) {
        for (size_t i = 0; i < rgba.size(); ++i) {
            if (i % 4 == 3) continue;
            const int difference = std::abs(int(rgba[i]) - int(expected[i]));
            // The strict comparison keeps the first pixel with the largest difference.
            if (difference > worst) {
                worst = difference;
                worst_index = i / 4;
            }
        }
    }
    stbi_image_free(expected);
    if (width != picture.width || height != picture.height) {
        WritePng(actual, picture);
        return ::testing::AssertionFailure() << "reference is " << width << "x" << height << ", picture is "
                                             << picture.width << "x" << picture.height << "; see " << actual;
    }
    if (worst > tolerance) {
        WritePng(actual, picture);
        // The pixel index turns back into column and row: index 7 in a picture 5 wide is (2, 1).
        return ::testing::AssertionFailure()
               << "pixel (" << worst_index % width << ", " << worst_index / width << ") differs by " << worst
               << "; see " << actual;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace enginetest
