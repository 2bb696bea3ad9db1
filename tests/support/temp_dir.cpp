/*
 * Gives a test a throwaway working directory and finds the content and test source folders. The
 * constructor notes the old working directory before it enters the new one, and the destructor
 * goes back there before it deletes the tree.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

ScopedTempDir::ScopedTempDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rpgtest-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
    std::error_code ec;
    // The error code overloads keep a failure here from throwing out of the destructor.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void ScopedTempDir::Write(const std::string& relative, const std::string& bytes) const {
    auto target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScopedTempDir::Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

static std::filesystem::path FromEnv(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // Only an unset variable takes the fallback; one set to nothing gives an empty path.
    return value ? std::filesystem::path(value) : std::filesystem::path(fallback);
}

std::filesystem::path ContentDir() { return FromEnv("CLIENT_CONTENT_DIR", CLIENT_CONTENT_DIR_DEFAULT); }
std::filesystem::path TestSourceDir() {
    return FromEnv("CLIENT_TEST_SOURCE_DIR", CLIENT_TEST_SOURCE_DIR_DEFAULT);
}

}  // namespace testsupport
