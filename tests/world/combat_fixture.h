#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace combattest {

// The data a fight reads, as a test writes it: a data root laid over the sample content, whose
// message table shows every fight key as the key itself (so a notice names its key) and whose
// magic table, skill display table and Status.ini are the test's own. The text table is loaded
// from it and the spell manager made anew on its magic table; everything goes again with it.
class CombatData {
public:
    CombatData(const std::filesystem::path& dir, const std::string& magicSections,
               const std::string& skillTable = "", const std::string& statusTable = "");
    ~CombatData();
    CombatData(const CombatData&) = delete;
    CombatData& operator=(const CombatData&) = delete;

private:
    std::string previousRoot_;
};

// One section of an ini table, CR LF as the game's files.
std::string Section(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace combattest
