#pragma once
#include <cstddef>

// The conversions between the GUI's wide texts and the UTF-8 that scripts exchange, through
// two shared static buffers: a result stays valid until the next conversion into the same
// buffer, so every user copies it at once. One thread only.

constexpr size_t kScriptTextUnits = 4096;

// At most 4095 units, the terminating 0 included, are written; longer input is cut.
const wchar_t* Utf8ToWide(const char* text);
// At most 4095 bytes, the terminating 0 included, cut on a character boundary.
const char* WideToUtf8(const wchar_t* text);

// The buffers themselves, for the script functions that fill them directly.
wchar_t* ScriptWideBuffer();
char* ScriptNarrowBuffer();
