/*
 * Compares an image with a reference picture below the test source folder, or writes that
 * reference when asked to through the environment. Pixels are held as 0xAARRGGBB words while stb
 * works on red, green, blue, alpha bytes, so ToRgba converts one way and ReadGolden the other.
 * Transparency takes no part: both conversions set alpha to 255, and the comparison looks at three
 * channels.
 */
#include "support/golden_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testsupport {

namespace {

std::vector<uint8_t> ToRgba(const Image& image) {
    std::vector<uint8_t> rgba(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const uint32_t p = image.pixels[i];
        rgba[i * 4 + 0] = (p >> 16) & 0xFF;
        rgba[i * 4 + 1] = (p >> 8) & 0xFF;
        rgba[i * 4 + 2] = p & 0xFF;
        rgba[i * 4 + 3] = 0xFF;
    }
    return rgba;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const std::string& relative, const Image& image, int tolerance) {
    if (image.pixels.empty()) return ::testing::AssertionFailure() << "no image was read back";
    const std::filesystem::path path = TestSourceDir() / relative;
    const std::vector<uint8_t> rgba = ToRgba(image);
    const char* update = std::getenv("CLIENT_UPDATE_GOLDEN");
    // Only the exact text "1" switches to writing; such a call succeeds without comparing
    // anything.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        if (!stbi_write_png(path.c_str(), image.width, image.height, 4, rgba.data(), image.width * 4))
            return ::testing::AssertionFailure() << "could not write " << path;
        return ::testing::AssertionSuccess() << "wrote " << path;
    }
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four bytes a pixel even if the file holds fewer channels, so the
    // loop below can use one index for both buffers.
    stbi_uc* golden = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!golden)
        return ::testing::AssertionFailure()
               << "reference " << path << " is missing (CLIENT_UPDATE_GOLDEN=1 writes it)";
    // The sizes must agree before the loop, which walks both buffers by the reference's width and
    // height.
    if (width != image.width || height != image.height) {
        stbi_image_free(golden);
        return ::testing::AssertionFailure() << "reference is " << width << "x" << height << ", image "
                                             << image.width << "x" << image.height;
    }
    int differing = 0, worst = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int difference = std::abs(int(golden[i * 4 + c]) - int(rgba[i * 4 + c]));
            if (difference > tolerance) {
                // The index runs row by row: at width 4, pixel 10 is reported as 2,2.
                if (differing == 0) firstX = i % width, firstY = i / width;
                ++differing;
                worst = std::max(worst, difference);
                // One channel beyond the tolerance is enough, so a pixel counts once however many
                // of its channels are off.
                break;
            }
        }
    }
    stbi_image_free(golden);
    if (differing == 0) return ::testing::AssertionSuccess();
    // Named after the reference's stem alone: references of the same name in different folders
    // share this file, and a later failure overwrites it.
    const std::filesystem::path actual =
        std::filesystem::temp_directory_path() / (path.stem().string() + "_actual.png");
    stbi_write_png(actual.c_str(), image.width, image.height, 4, rgba.data(), image.width * 4);
    return ::testing::AssertionFailure()
           << differing << " pixels differ from " << path << " (first at " << firstX << "," << firstY
           << ", worst by " << worst << "); this image: " << actual;
}

Image ReadGolden(const std::string& relative) {
    Image image;
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load((TestSourceDir() / relative).c_str(), &width, &height, &channels, 4);
    // A reference that cannot be loaded gives an empty image, not an error, so the caller has to
    // check for pixels.
    if (!rgba) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] =
            0xFF000000u | uint32_t(rgba[i * 4]) << 16 | uint32_t(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
    stbi_image_free(rgba);
    return image;
}

}  // namespace testsupport
