/*
 * Reads ini files in two ways. CIni parses the whole file once into nested maps and answers
 * look-ups from memory; IniFile keeps just two names and rescans the file on each look-up. They
 * also read values differently: CIni skips leading blanks and cuts at a tab or semicolon, while
 * IniFile copies everything after the equals sign up to the line end.
 */
#include "sbase/ini.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/win/data_file.h"
#include "sbase/log.h"

namespace sbase {
namespace {

// GetFloat passes this text to atof as well, which turns it into 0.
const char kMissing[] = "NULL";

// A name as the stored names were made: formatted strings hold at most 4095 characters.
std::string_view NameView(const char* name) { return std::string_view(name, strnlen(name, 4095)); }

}  // namespace

CIni::CIni(const char* fileName, bool critical) : critical_(critical) {
    if (!Load(fileName) && critical_) ErrorBox("%s open error.", fileName ? fileName : "");
    // Stored even when loading failed, so that later error boxes can still name the file.
    fileName_ = fileName ? fileName : "";
}

// Old sections are dropped first, so a failed reload leaves the reader empty. Only the constructor
// reports a failed load.
bool CIni::Load(const char* pszIniFile) {
    sections_.clear();
    IF_NOT(pszIniFile) return false;
    platform::TextFile file;
    if (!file.Open(pszIniFile)) return false;

    sstring current;
    Section keys;
    // Runs at each new header and once after the last line, as a section is stored only when it
    // ends. A repeated section replaces the earlier one whole; their keys are not merged. The
    // clear gives the moved-from map a known empty state.
    auto store = [&] {
        if (!current.empty()) sections_[current] = std::move(keys);
        keys.clear();
    };
    char line[1024];
    while (file.ReadLine(line, sizeof line)) {
        size_t length = std::strlen(line);
        if (length <= 2) continue;
        if (line[length - 1] == '\n') line[length - 1] = '\0';
        sstring name;
        if (ParseSectionLine(line, name)) {
            store();
            current = name;
            continue;
        }
        // Keys before the first named section are ignored. The length test in IsKeyLine now sees
        // the line without its newline: "a=1" has 3 characters and passes, "a=" has 2 and is
        // skipped.
        if (current.empty() || !IsKeyLine(line)) continue;
        sstring key, value;
        if (ParseKeyLine(line, key, value)) keys[key] = value;
    }
    store();
    fileName_ = pszIniFile;
    return true;
}

// The bracket must be in the first column, and blanks inside the brackets remain part of the name.
bool CIni::ParseSectionLine(const char* line, sstring& name) {
    if (line[0] != '[') return false;
    const char* close = std::strchr(line + 1, ']');
    if (!close) return false;
    name.assign(line + 1, close);
    return true;
}

bool CIni::IsKeyLine(const char* line) {
    if (std::strlen(line) <= 2) return false;
    return !std::strchr("\t\n\r /;=\\", line[0]);
}

// Splits at the first equals sign, so later ones belong to the value. From "size = 12 ; note" the
// key is "size" and the value "12 ", since the cut falls at the semicolon and trailing spaces
// stay.
bool CIni::ParseKeyLine(const char* line, sstring& key, sstring& value) {
    const char* equals = std::strchr(line, '=');
    if (!equals) return false;
    const char* keyEnd = equals;
    while (keyEnd > line && (keyEnd[-1] == ' ' || keyEnd[-1] == '\t')) --keyEnd;
    key.assign(line, keyEnd);
    const char* start = equals + 1;
    while (*start == ' ' || *start == '\t') ++start;
    value.assign(start, start + std::strcspn(start, "\t;\r\n"));
    return true;
}

const sstring* CIni::Find(const char* section, const char* key) {
    auto sec = sections_.find(NameView(section));
    if (sec == sections_.end()) {
        if (critical_) ErrorBox("section[%s] not found in %s!", section, fileName_.c_str());
        return nullptr;
    }
    auto entry = sec->second.find(NameView(key));
    if (entry == sec->second.end()) {
        if (critical_) ErrorBox("section[%s], index[%s] not found in %s!", section, key, fileName_.c_str());
        return nullptr;
    }
    return &entry->second;
}

int CIni::GetInt(const char* pszSection, const char* pszIndex) {
    IF_NOT(pszSection && pszIndex) return 0;
    const sstring* value = Find(pszSection, pszIndex);
    return value ? std::atoi(value->c_str()) : 0;
}

const char* CIni::GetString(const char* pszSection, const char* pszIndex) {
    IF_NOT(pszSection && pszIndex) return kMissing;
    const sstring* value = Find(pszSection, pszIndex);
    return value ? value->c_str() : kMissing;
}

const char* CIni::FindString(const char* section, const char* key) {
    if (!section || !key) return nullptr;
    const sstring* value = Find(section, key);
    return value ? value->c_str() : nullptr;
}

float CIni::GetFloat(const char* section, const char* key) {
    return static_cast<float>(std::atof(GetString(section, key)));
}

bool CIni::HasSection(const char* section) const { return section && sections_.count(NameView(section)) > 0; }

// The sections live in a map, so the names come out sorted, not in file order.
std::vector<std::string> CIni::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    for (const auto& [name, keys] : sections_) names.push_back(name);
    return names;
}

// Names must be shorter than 512 characters to leave room for the terminator. A file name that is
// too long leaves both fields empty, and GetString then fails at once.
void IniFile::Set(const char* fileName, const char* sectionName) {
    file[0] = '\0';
    section[0] = '\0';
    if (!fileName || std::strlen(fileName) >= kMaxIniSize) return;
    std::strcpy(file, fileName);
    if (sectionName && std::strlen(sectionName) < kMaxIniSize) std::strcpy(section, sectionName);
}

namespace {

bool IsComment(const char* line) {
    while (*line == ' ' || *line == '\t') ++line;
    return *line == ';';
}

// Spaces are skipped only after the opening bracket: "[ Main]" matches "main", "[Main ]" does not.
// The closing bracket must follow directly, so that "Main" does not match "[Main2]".
bool IsWantedHeader(const char* line, const char* section) {
    const char* open = std::strchr(line, '[');
    if (!open) return false;
    const char* name = open + 1;
    while (*name == ' ') ++name;
    size_t length = std::strlen(section);
    return strncasecmp(name, section, length) == 0 && name[length] == ']';
}

}  // namespace

bool IniFile::GetString(const char* key, char* out, int outSize) const {
    if (!out) return false;
    if (outSize > 0) out[0] = '\0';
    size_t keyLength = key ? std::strlen(key) : 0;
    ASSERT(keyLength > 0);
    ASSERT(keyLength < static_cast<size_t>(kMaxIniSize));
    if (!key || file[0] == '\0') return false;

    platform::TextFile reader;
    if (!reader.Open(file)) return false;
    char line[1023];
    bool inSection = false;
    while (reader.ReadLine(line, sizeof line)) {
        if (IsComment(line)) continue;
        if (!inSection) {
            inSection = IsWantedHeader(line, section);
            continue;
        }
        // A bracket anywhere in a line ends the search, so only the first matching section is
        // read, whereas CIni keeps the last.
        if (std::strchr(line, '[')) return false;
        const char* equals = std::strchr(line, '=');
        if (!equals) continue;
        const char* nameEnd = equals;
        while (nameEnd > line && nameEnd[-1] == ' ') --nameEnd;
        if (keyLength == 0 || static_cast<size_t>(nameEnd - line) < keyLength) continue;
        if (strncasecmp(nameEnd - keyLength, key, keyLength) != 0) continue;
        if (outSize > 0) {
            size_t valueLength = std::strcspn(equals + 1, "\r\n");
            // Keeps one byte for the terminator: with outSize 4, "12345" is returned as "123", and
            // the result is still true.
            valueLength = std::min(valueLength, static_cast<size_t>(outSize - 1));
            std::memcpy(out, equals + 1, valueLength);
            out[valueLength] = '\0';
        }
        return true;
    }
    return false;
}

// A missing key and a value that does not start with a number both give 0.
int IniFile::GetInt(const char* key) const {
    char value[kMaxIniSize];
    return GetString(key, value, sizeof value) ? std::atoi(value) : 0;
}

}  // namespace sbase
