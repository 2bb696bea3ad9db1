#pragma once
#include <array>
#include <ctime>
#include <optional>
#include <string_view>

namespace sbase {

// How many set-aside files of each log stay in ./Log: a benchmark sets aside hundreds of
// megabytes a run, and a player's folder would otherwise grow without end.
constexpr int kKeptSetAsideLogs = 3;

// Moves the full day's file at `path` of the log `name` aside within ./Log, as
// "NAME Y-M-D.T.log" (T: hour * 10000 + minute * 100 + second of `at`); when others were set
// aside in the same second, as "NAME Y-M-D.T.N.log" with N one above theirs, never over a file.
// Then the log's oldest set-aside files beyond `kept` are removed, oldest by the age their names
// carry. Failures are silent, as the log's are.
void SetAsideLog(const char* path, const char* name, const std::tm& at, int kept = kKeptSetAsideLogs);

// The age a set-aside file's name carries, compared in order: year, month, day, time of day and
// the number of the second's file (0 for the first).
using SetAsideAge = std::array<unsigned long, 5>;
// The age of `file` when it is a set-aside file of the log `name`; none for the day's own file,
// another log's or any other name.
std::optional<SetAsideAge> SetAsideAgeOf(std::string_view file, std::string_view name);

}  // namespace sbase
