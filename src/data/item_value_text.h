#pragma once
#include <cstdint>
#include <vector>

// How the static data tables read their attribute texts: numbers the way the C library's
// atoi and atof read them (no range check; text without digits reads 0), comma lists split
// at every comma with an empty piece reading 0.
namespace itemtext {

int32_t ReadInt(const char* text);
float ReadFloat(const char* text);
// A number read as a float and cut toward zero; out-of-range values stop at the int limits.
int32_t ReadTruncated(const char* text);

std::vector<int32_t> ReadIntList(const char* text);
std::vector<float> ReadFloatList(const char* text);
std::vector<int32_t> ReadTruncatedList(const char* text);

// Two integers split at the first comma; a text without a comma gives the second as 0.
void ReadIntPair(const char* text, int32_t& first, int32_t& second);

// A float cut toward zero into the int range (NaN reads 0).
int32_t TruncateToInt(double value);
// The whole seconds of a table's time in milliseconds, held to what the int range holds.
int32_t WholeSecondsInMs(double seconds);

}  // namespace itemtext
