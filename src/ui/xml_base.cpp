#include "ui/xml_base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/win/data_file.h"
#include "sbase/log.h"

namespace {

// The path to write: the existing file in whatever case it is spelt, else the name in the
// existing folder found the same way.
std::string ResolveTarget(const std::string& fileName) {
    std::string resolved = platform::ResolveDataPath(fileName);
    std::error_code ec;
    if (std::filesystem::exists(resolved, ec)) return resolved;
    std::filesystem::path path(resolved);
    if (!path.has_parent_path()) return resolved;
    std::filesystem::path folder(platform::ResolveDataPath(path.parent_path().string()));
    return (folder / path.filename()).string();
}

}  // namespace

XMLBase::XMLBase() = default;

XMLBase::~XMLBase() = default;

bool XMLBase::Load(const char* fileName) {
    fileName_ = fileName ? fileName : "";
    loaded_ = false;
    // A fresh document also forgets whether the previous file began with a byte-order mark.
    document_ = TiXmlDocument();
    if (FILE* file = platform::OpenDataFile(fileName_, "rb")) {
        // TinyXML sizes its buffer from the end position, which a folder reports as the
        // largest offset there is; only a plain file is handed to it.
        struct stat info {};
        if (::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) loaded_ = document_.LoadFile(file);
        std::fclose(file);
    }
    if (!loaded_) {
        // A half-parsed document must not be walked or written back.
        document_ = TiXmlDocument();
        std::printf("XML Load Failed %s", fileName_.c_str());
        std::fflush(stdout);
    }
    return loaded_;
}

TiXmlElement* XMLBase::RootElement() { return document_.RootElement(); }

bool XMLBase::Save() {
    if (fileName_.empty()) {
        sbase::LogMsg("XML Save Failed: no file name");
        return false;
    }
    std::string target = ResolveTarget(fileName_);
    std::string temporary = target + ".tmp";
    // The rename would replace a file its owner made read-only; writing it in place would not.
    bool readOnly = ::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0;
    FILE* file = readOnly ? nullptr : std::fopen(temporary.c_str(), "w");
    if (!file) {
        sbase::LogMsg("XML Save Failed %s", fileName_.c_str());
        return false;
    }
    bool written = document_.SaveFile(file);
    written = std::fflush(file) == 0 && written;
    written = ::fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        sbase::LogMsg("XML Save Failed %s", fileName_.c_str());
        return false;
    }
    return true;
}
