#include "ui/xml_base.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/win/data_file.h"
#include "sbase/log.h"

namespace {

// The most bytes TinyXML may step past the end of the text: a UTF-8 character's length less one.
constexpr size_t kUtf8Padding = 3;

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

// The file a chain of symbolic links finally names (a dangling link names the file to
// create), so that saving replaces that file and every link stays a link. False for a chain
// that never ends.
bool FollowLinks(std::filesystem::path& path) {
    constexpr int kMaxLinks = 40;  // as the kernel counts before ELOOP
    std::error_code ec;
    for (int hops = 0; std::filesystem::is_symlink(path, ec); ++hops) {
        if (hops == kMaxLinks) return false;
        std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) return false;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return true;
}

// Opens the temporary file with the mode the replaced file has (or the usual one for a new
// file), so that a private file is never readable by others, not even for a moment.
FILE* OpenTemporary(const std::string& temporary, const struct stat* old) {
    mode_t mode = old ? (old->st_mode & 07777) : 0666;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return nullptr;
    // The creation mode passes through the umask and does not apply to a file left over from
    // an earlier attempt; only a plain file is ours to change.
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && old && S_ISREG(info.st_mode)) ok = ::fchmod(fd, mode) == 0;
    FILE* file = ok ? ::fdopen(fd, "w") : nullptr;
    if (!file) ::close(fd);
    return file;
}

// The text as TinyXML's own file loading prepares it: up to its first zero byte, CR LF and a
// lone CR read as LF. TinyXML takes a UTF-8 lead byte's word for the length of its character,
// so a text that ends inside a character would have it step over the terminating zero; the
// text carries zero padding for such a step to land in. False for an empty text.
bool PrepareText(std::string& text) {
    text.resize(std::min(text.size(), text.find('\0')));
    size_t out = 0;
    for (size_t in = 0; in < text.size(); ++in) {
        if (text[in] != '\r') {
            text[out++] = text[in];
            continue;
        }
        text[out++] = '\n';
        if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
    }
    text.resize(out);
    if (text.empty()) return false;
    text.append(kUtf8Padding, '\0');
    return true;
}

// The file's text, prepared as above. False for an empty or unreadable file.
bool ReadText(FILE* file, std::string& text) {
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    return !std::ferror(file) && PrepareText(text);
}

// The bytes Save writes for the document; empty when they could not be gathered.
std::string SavedText(const TiXmlDocument& document) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = ::open_memstream(&buffer, &size);
    if (!memory) return {};
    const bool written = document.SaveFile(memory);
    std::fclose(memory);
    std::string text = written ? std::string(buffer, size) : std::string();
    std::free(buffer);
    return text;
}

// Whether `saved`, the bytes Save writes for a document, load back as a document that saves as
// the same bytes.
bool ReadsBack(const std::string& saved) {
    std::string text = saved;
    if (!PrepareText(text)) return false;
    TiXmlDocument again;
    again.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !again.Error() && SavedText(again) == saved;
}

}  // namespace

XMLBase::XMLBase(AccessCheck accessCheck) : accessCheck_(accessCheck) {}

XMLBase::~XMLBase() = default;

bool XMLBase::Load(const char* fileName) {
    fileName_ = fileName ? fileName : "";
    loaded_ = false;
    // A fresh document also forgets whether the previous file began with a byte-order mark.
    document_ = TiXmlDocument();
    if (FILE* file = platform::OpenDataFile(fileName_, "rb")) {
        // Only a plain file is read: a folder opens too, and reports the largest offset there
        // is as its size.
        struct stat info {};
        std::string text;
        if (::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && ReadText(file, text)) {
            document_.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
            loaded_ = !document_.Error();
        }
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

bool XMLBase::ReadsBackAsSaved() const { return ReadsBack(SavedText(document_)); }

bool XMLBase::Save() {
    if (fileName_.empty()) {
        sbase::LogMsg("XML Save Failed: no file name");
        return false;
    }
    // What is written is checked first: a text that would load otherwise or not at all would
    // replace the old file with one that loses what both held.
    const std::string text = SavedText(document_);
    if (!ReadsBack(text)) {
        sbase::LogMsg("XML Save Failed %s: it would not read back as saved", fileName_.c_str());
        return false;
    }
    std::filesystem::path path(ResolveTarget(fileName_));
    bool followed = FollowLinks(path);
    std::string target = path.string();
    std::string temporary = target + ".tmp";
    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    // The rename would replace a file its owner made read-only; writing it in place would not.
    bool readOnly = exists && accessCheck_(target.c_str(), W_OK) != 0;
    FILE* file = followed && !readOnly ? OpenTemporary(temporary, exists ? &old : nullptr) : nullptr;
    if (!file) {
        sbase::LogMsg("XML Save Failed %s", fileName_.c_str());
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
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
