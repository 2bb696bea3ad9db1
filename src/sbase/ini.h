#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sbase/sstring.h"

namespace sbase {

// An ini file read whole into memory; names are case-sensitive. With the critical flag a
// missing file, section or key is reported in an error box.
class CIni {
public:
    CIni(const char* fileName, bool critical);
    virtual ~CIni() = default;

    bool Load(const char* fileName);
    // The value through atoi; 0 when missing.
    int GetInt(const char* section, const char* key);
    // The stored value, valid until the reader is destroyed or reloaded; "NULL" when missing.
    const char* GetString(const char* section, const char* key);
    // The stored value as GetString gives it, or null when the section or key is missing, so
    // that a value spelt "NULL" is told from a missing one.
    const char* FindString(const char* section, const char* key);
    // The value through atof; 0 when missing.
    float GetFloat(const char* section, const char* key);
    bool HasSection(const char* section) const;
    // Every section's name, in the reader's order.
    std::vector<std::string> SectionNames() const;

private:
    // Found by a view of the name, so that a look-up neither formats nor copies it.
    using Section = std::map<sstring, sstring, std::less<>>;
    const sstring* Find(const char* section, const char* key);
    static bool ParseSectionLine(const char* line, sstring& name);
    static bool IsKeyLine(const char* line);
    static bool ParseKeyLine(const char* line, sstring& key, sstring& value);

    std::map<sstring, Section, std::less<>> sections_;
    bool critical_;
    std::string fileName_;
};

constexpr int kMaxIniSize = 512;

// A file and section name; every lookup scans the file from its start. Names are matched
// case-insensitively.
struct IniFile {
    char file[kMaxIniSize] = {};
    char section[kMaxIniSize] = {};

    void Set(const char* fileName, const char* sectionName);
    bool GetString(const char* key, char* out, int outSize) const;
    int GetInt(const char* key) const;
};

}  // namespace sbase
