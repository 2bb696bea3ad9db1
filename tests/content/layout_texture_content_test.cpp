// The textures the hand-written layouts name against the content tree. The layout reader puts
// the localisation folder before a "LocalTexture" only; every other texture attribute is a path
// from the client's folder as it stands, so a "/UI/..." there names no file and its elements
// draw nothing (the quest log's scroll thumbs stayed blank so).
#include <gtest/gtest.h>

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

TEST(LayoutTextureContent, EveryTextureALayoutNamesIsAFileOfTheContentTree) {
    const std::filesystem::path content = testsupport::ContentDir();
    const std::regex attribute(R"(\b(\w*Texture)=\"([^\"]+)\")");
    int checked = 0;
    for (const auto& layout : Layouts()) {
        std::ifstream in(layout);
        std::stringstream text;
        text << in.rdbuf();
        const std::string xml = text.str();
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

}  // namespace
