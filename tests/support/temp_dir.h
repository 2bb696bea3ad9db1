#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// A fresh directory that becomes the working directory for the test's lifetime, so that
// code writing beside the executable (./Log, ./Error.log, settings) writes here instead.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the directory, creating parent folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    std::string Read(const std::string& relative) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The content tree the client runs on.
std::filesystem::path ContentDir();
// The tests' source folder (fixtures, reference pictures).
std::filesystem::path TestSourceDir();

}  // namespace testsupport
