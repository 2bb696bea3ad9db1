/*
 * Opens and reads files whose paths may use backslashes or a letter case other than the disk's.
 * ResolveDataPath finds the real name, OpenDataFile opens it, and both ReadDataFile and TextFile
 * go through OpenDataFile. TextFile owns its stream and closes it when reopened or destroyed.
 */
#include "platform/win/data_file.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Finds `name` in `dir` ignoring letter case; empty when nothing matches.
std::string FindCaseInsensitive(const fs::path& dir, const std::string& name) {
    // With an error code, a directory that can't be listed ends the search with no match instead
    // of throwing.
    std::error_code ec;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (strcasecmp(entry.c_str(), name.c_str()) == 0) return entry;
    }
    return {};
}

}  // namespace

std::string ResolveDataPath(const std::string& path) {
    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    std::error_code ec;
    if (normal.empty() || fs::exists(normal, ec)) return normal;

    // Walk the components, fixing the case of each one that is missing as spelt.
    fs::path built;
    bool absolute = normal[0] == '/';
    if (absolute) built = "/";
    size_t start = absolute ? 1 : 0;
    // After a trailing slash `start` equals the length, where substr still gives an empty part;
    // empty parts, also from doubled slashes, are skipped. With data/ui.cur on disk, Data\UI.cur
    // becomes first data, then data/ui.cur.
    while (start <= normal.size()) {
        size_t slash = normal.find('/', start);
        std::string part =
            normal.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            fs::path candidate = built / part;
            if (part != "." && part != ".." && !fs::exists(candidate, ec)) {
                std::string found = FindCaseInsensitive(built, part);
                if (found.empty()) return normal;
                candidate = built / found;
            }
            built = candidate;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return built.string();
}

FILE* OpenDataFile(const std::string& path, const char* mode) {
    return std::fopen(ResolveDataPath(path).c_str(), mode);
}

bool ReadDataFile(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    FILE* file = OpenDataFile(path, "rb");
    if (!file) return false;
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + got);
    // fread answers 0 both at the end and on an error, so only ferror tells them apart. After an
    // error `out` keeps the bytes read so far.
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool CreateDirectoryPath(const std::string& path) {
    std::string normal = path;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    std::error_code ec;
    fs::create_directory(normal, ec);
    // Asking afterwards makes a directory that already existed count as success, while a plain
    // file of that name gives false.
    return fs::is_directory(normal, ec);
}

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const std::string& path) {
    Close();
    file_ = OpenDataFile(path, "rb");
    return file_ != nullptr;
}

void TextFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool TextFile::ReadLine(char* buffer, int size) {
    if (!file_ || !buffer || size <= 0) return false;
    int used = 0;
    // One byte is kept for the terminator, and a longer line carries on in the next call: with a
    // size of 4, "abcde\n" comes as "abc", then "de\n".
    while (used < size - 1) {
        int c = std::fgetc(file_);
        if (c == EOF) break;
        if (c == '\r') {
            // CR LF reads as LF; a lone CR stays.
            int next = std::fgetc(file_);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                // The byte after a lone CR goes back to the stream so that the next read gets it.
                std::ungetc(next, file_);
            }
        }
        buffer[used++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[used] = '\0';
    return used > 0;
}

}  // namespace platform
