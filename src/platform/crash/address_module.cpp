#include "platform/crash/address_module.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads hexadecimal digits at `at`; false when there are none or more than 64 bits' worth.
bool ReadHex(const char* line, size_t length, size_t& at, uint64_t& value) {
    value = 0;
    size_t digits = 0;
    while (at < length && HexDigit(line[at]) >= 0) {
        if (++digits > 16) return false;
        value = value << 4 | static_cast<uint64_t>(HexDigit(line[at++]));
    }
    return digits > 0;
}

void SkipField(const char* line, size_t length, size_t& at) {
    while (at < length && line[at] == ' ') ++at;
    while (at < length && line[at] != ' ') ++at;
}

class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}
    // The next line without its line feed; a line longer than the buffer is cut to it.
    bool Next(const char*& line, size_t& length) {
        size_t used = 0;
        for (;;) {
            if (at_ == filled_) {
                const ssize_t got = read(fd_, block_, sizeof block_);
                if (got <= 0) {
                    line = line_;
                    length = used;
                    return used > 0;
                }
                filled_ = static_cast<size_t>(got);
                at_ = 0;
            }
            const char c = block_[at_++];
            if (c == '\n') {
                line = line_;
                length = used;
                return true;
            }
            if (used < sizeof line_) line_[used++] = c;
        }
    }

private:
    int fd_;
    char block_[4096];
    size_t filled_ = 0;
    size_t at_ = 0;
    char line_[4096 + 256];
};

}  // namespace

bool ParseMemoryMapping(const char* line, size_t length, MemoryMapping* mapping) {
    size_t at = 0;
    MemoryMapping parsed;
    if (!ReadHex(line, length, at, parsed.start) || at >= length || line[at++] != '-') return false;
    if (!ReadHex(line, length, at, parsed.end) || parsed.end <= parsed.start) return false;
    // Permissions, offset, device and inode come before the path.
    for (int field = 0; field < 4; ++field) SkipField(line, length, at);
    while (at < length && line[at] == ' ') ++at;
    parsed.path = line + at;
    parsed.pathLength = length - at;
    *mapping = parsed;
    return true;
}

bool FindAddressModule(uint64_t address, char* file, size_t fileSize, int* section, uint64_t* offset) {
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    LineReader reader(fd);
    const char* line = nullptr;
    size_t length = 0;
    // The map lists a file's mappings one after another: the count restarts at each new file.
    char previous[4096 + 256];
    size_t previousLength = 0;
    int index = 0;
    bool found = false;
    while (!found && reader.Next(line, length)) {
        MemoryMapping mapping;
        if (!ParseMemoryMapping(line, length, &mapping)) continue;
        const bool sameFile =
            mapping.pathLength == previousLength && std::memcmp(mapping.path, previous, previousLength) == 0;
        index = sameFile ? index + 1 : 1;
        std::memcpy(previous, mapping.path, mapping.pathLength);
        previousLength = mapping.pathLength;
        if (address < mapping.start || address >= mapping.end) continue;
        // A path names a file; the kernel's own areas are bracketed ("[stack]").
        if (mapping.pathLength == 0 || mapping.path[0] != '/') break;
        if (fileSize > 0) {
            const size_t copied = mapping.pathLength < fileSize - 1 ? mapping.pathLength : fileSize - 1;
            std::memcpy(file, mapping.path, copied);
            file[copied] = '\0';
        }
        *section = index;
        *offset = address - mapping.start;
        found = true;
    }
    close(fd);
    return found;
}

}  // namespace platform
