// The textures the hand-written layouts name against the content tree. The layout reader puts
// the localisation folder before a "LocalTexture" only; every other texture attribute is a path
// from the client's folder as it stands, so a "/UI/..." there names no file and its elements
// draw nothing (the quest log's scroll thumbs stayed blank so).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::vector<std::filesystem::path> Layouts() {
    const std::filesystem::path ui = testsupport::ContentDir() / "Localization/zh_cn/UI";
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"XML", "Base"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ui / folder))
            if (entry.path().extension() == ".xml") files.push_back(entry.path());
    return files;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// How many columns of the 20-pixel-high picture at (x, y) of a PNG are drawn: the opaque run along
// its middle row; 0 when the file can't be read.
int PictureWidth(const std::filesystem::path& png, int x, int y) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load(png.c_str(), &width, &height, &channels, 4);
    if (!rgba) return 0;
    int run = 0;
    const int row = y + 10;
    while (row < height && x + run < width && rgba[(static_cast<size_t>(row) * width + x + run) * 4 + 3] != 0)
        ++run;
    stbi_image_free(rgba);
    return run;
}

TEST(LayoutTextureContent, EveryTextureALayoutNamesIsAFileOfTheContentTree) {
    const std::filesystem::path content = testsupport::ContentDir();
    const std::regex attribute(R"(\b(\w*Texture)=\"([^\"]+)\")");
    int checked = 0;
    for (const auto& layout : Layouts()) {
        const std::string xml = ReadText(layout);
        for (std::sregex_iterator it(xml.begin(), xml.end(), attribute), end; it != end; ++it) {
            const std::string name = (*it)[1];
            const std::string value = (*it)[2];
            const std::string path = name == "LocalTexture" ? "./Localization/zh_cn" + value : value;
            EXPECT_TRUE(std::filesystem::is_regular_file(content / path))
                << layout.filename() << ": " << name << "=\"" << value << "\"";
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// An edit box lays its text over its whole rectangle: one wider than the picture it draws shows
// its text running on past the picture's right edge, over the window behind.
TEST(LayoutTextureContent, EveryEditBoxOfTheTemplateIsNoWiderThanItsPicture) {
    const std::filesystem::path ui = testsupport::ContentDir() / "Localization/zh_cn/UI";
    const std::string templates = ReadText(ui / "Base/template.xml");
    std::smatch editTemplate;
    ASSERT_TRUE(std::regex_search(
        templates, editTemplate,
        std::regex(R"re(<T_EditBox [^>]*LocalTexture="([^"]+)" TexturePos="(\d+),(\d+)")re")));
    const int pictureWidth =
        PictureWidth(testsupport::ContentDir() / ("Localization/zh_cn" + editTemplate.str(1)),
                     std::stoi(editTemplate.str(2)), std::stoi(editTemplate.str(3)));
    ASSERT_GT(pictureWidth, 0);
    const std::regex box(R"re(<(\w+) ([^>]*)Template="T_EditBox"([^>]*)>)re");
    const std::regex rectangle(R"re(Rectangle="(-?\d+),(-?\d+),(-?\d+),(-?\d+)")re");
    int checked = 0;
    for (const auto& layout : Layouts()) {
        const std::string xml = ReadText(layout);
        for (std::sregex_iterator it(xml.begin(), xml.end(), box), end; it != end; ++it) {
            const std::string attributes = (*it)[2].str() + (*it)[3].str();
            // A box with a picture of its own is not drawn on the template's.
            if (attributes.find("TexturePos=") != std::string::npos) continue;
            std::smatch r;
            if (!std::regex_search(attributes, r, rectangle)) continue;
            EXPECT_LE(std::stoi(r.str(3)) - std::stoi(r.str(1)), pictureWidth)
                << layout.filename() << ": " << (*it)[1] << " " << r.str(0);
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
