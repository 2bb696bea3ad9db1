#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Data paths are written Windows-style in the data tree and in code ("\\", any letter case);
// every file the game opens passes through here so that they resolve on a case-sensitive
// file system.
namespace platform {

// Turns backslashes into slashes and, where the exact name is missing, finds each component
// case-insensitively. Answers the path to use (unchanged components when nothing matches).
std::string ResolveDataPath(const std::string& path);

// fopen on the resolved path. Binary modes only; text reading goes through TextFile.
FILE* OpenDataFile(const std::string& path, const char* mode);

// Reads a whole file in binary. False when it can't be opened or read.
bool ReadDataFile(const std::string& path, std::vector<unsigned char>& out);

// Creates a directory (one level); true when it exists afterwards.
bool CreateDirectoryPath(const std::string& path);

// A file read in the Windows C library's text mode: CR LF reads as LF.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // fgets semantics: reads at most size - 1 bytes, stopping after a line feed; the buffer
    // is always terminated. False at end of file with nothing read.
    bool ReadLine(char* buffer, int size);

private:
    FILE* file_ = nullptr;
};

}  // namespace platform
