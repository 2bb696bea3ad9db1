/*
 * Turns one section of the status file into a StateInfo. The record starts with its defaults and
 * each helper overwrites a field only with what it could read, so a partly filled section still
 * gives a usable record.
 */
#include "windows/status/state_info.h"

#include <cmath>
#include <cstdio>

#include "sbase/ini.h"

namespace {

uint64_t g_stateInfoReads = 0;

// Leading digits are enough: "12abc" reads as 12, while "abc" leaves the value alone.
void ReadStateNumber(sbase::CIni& file, const char* section, const char* key, int32_t& value) {
    const char* text = file.FindString(section, key);
    int parsed = 0;
    if (text && std::sscanf(text, "%d", &parsed) == 1) value = parsed;
}

// Two numbers "x,y": each one that parses to a finite value is taken (a texture cell at infinity
// places nothing).
void ReadStatePair(sbase::CIni& file, const char* section, const char* key, float (&value)[2]) {
    const char* text = file.FindString(section, key);
    float parsed[2] = {value[0], value[1]};
    if (!text) return;
    // "32,x" replaces only the first number. An empty text makes sscanf return a negative count,
    // so the loop does not run.
    const int count = std::sscanf(text, "%f,%f", &parsed[0], &parsed[1]);
    for (int i = 0; i < count && i < 2; ++i)
        if (std::isfinite(parsed[i])) value[i] = parsed[i];
}

std::string ReadStateText(sbase::CIni& file, const char* section, const char* key) {
    const char* text = file.FindString(section, key);
    return text ? text : "";
}

}  // namespace

StateInfo ReadStateInfo(sbase::CIni* file, int32_t id) {
    // Counted before the checks, so a call with a null file or an unknown id counts too.
    ++g_stateInfoReads;
    StateInfo info;
    if (!file) return info;
    // Sixteen characters hold the longest 32-bit number, eleven with its sign, and the terminator.
    char section[16];
    std::snprintf(section, sizeof section, "%d", id);
    if (!file->HasSection(section)) return info;
    info.name = ReadStateText(*file, section, "Name");
    ReadStateNumber(*file, section, "Style", info.style);
    ReadStateNumber(*file, section, "Time", info.seconds);
    ReadStateNumber(*file, section, "Kind", info.kind);
    ReadStateNumber(*file, section, "priority", info.priority);
    ReadStatePair(*file, section, "IconPos", info.iconPos);
    ReadStatePair(*file, section, "IconSize", info.iconSize);
    info.note = ReadStateText(*file, section, "Note");
    return info;
}

uint64_t StateInfoReads() { return g_stateInfoReads; }
