/*
 * Gives the process its own temporary folder, made on first use, registered as the data root and
 * removed at normal exit. The file helpers work below that folder, and a folder or file that can't
 * be opened aborts the run. Input splitting is separate and touches no files.
 */
#include "support/scratch_data_root.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "sbase/data_root.h"

namespace fuzzsupport {
namespace {

void RemoveScratchRoot() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchRoot(), ec);
}

std::string MakeScratchRoot() {
    std::error_code ec;
    std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/client-fuzz-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("scratch data root");
        std::abort();
    }
    return pattern;
}

}  // namespace

const std::string& ScratchRoot() {
    static const std::string root = [] {
        std::string made = MakeScratchRoot();
        sbase::SetLocalizationRoot(made);
        return made;
    }();
    // Registered after root is built, so at exit the handler runs before root is destroyed and can
    // still read the path.
    static const bool cleanup = std::atexit(RemoveScratchRoot) == 0;
    (void)cleanup;
    return root;
}

std::string WriteScratchFile(std::string_view relativePath, std::string_view bytes) {
    // The parts are joined as they are, so relativePath needs its leading slash, as in
    // "/fuzz.ini".
    std::string path = ScratchRoot() + std::string(relativePath);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

void RemoveScratchFile(std::string_view relativePath) {
    std::remove((ScratchRoot() + std::string(relativePath)).c_str());
}

std::vector<std::string_view> SplitInput(const uint8_t* data, size_t size, size_t parts) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> out;
    while (out.size() + 1 < parts) {
        size_t at = rest.find(kPartSeparator);
        if (at == std::string_view::npos) break;
        out.push_back(rest.substr(0, at));
        rest.remove_prefix(at + kPartSeparator.size());
    }
    out.push_back(rest);
    // Callers can index every part: with parts 2 and no separator, the second is empty. Separators
    // beyond those needed stay in the last part.
    out.resize(parts);
    return out;
}

}  // namespace fuzzsupport
