/*
 * Lays a temporary data root over the sample content and makes the fight's global tables read from
 * it. Directories holding a test's own files are created for real and everything else in them is
 * linked, after which the files are written, the localization root is switched and the tables are
 * loaded anew. The order matters: the files must exist and the root must be set before anything
 * loads. Destruction releases the tables and then puts the earlier root back.
 */
#include <fstream>
#include <set>

#include "data/text_table.h"
#include "effects/spell_manager.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "state/engine_handles.h"
#include "support/temp_dir.h"
#include "world/combat.h"
#include "world/combat_fixture.h"
#include "world/player_skills.h"

namespace combattest {

namespace {

namespace fs = std::filesystem;

const char* const kFightKeys[] = {"Skill00", "Skill01",       "Skill02",  "Skill03",    "Skill04",
                                  "Skill05", "Skill06",       "Skill07",  "Skill08",    "Skill09",
                                  "Skill12", "AttackError01", "Evadable", "WStringNull"};

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the CR LF and UTF-16 bytes as given. The stream is a temporary, so the
    // file is flushed and closed before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Widens each character with a zero high byte after a little-endian byte order mark, so "A"
// becomes 41 00. This holds for ASCII only.
std::string Utf16Table(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// Links every entry of `from` into `to` but those named in `own`, which the test writes.
void Overlay(const fs::path& from, const fs::path& to, const std::set<std::string>& own) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        // The link target must be absolute, since a relative one would be resolved from the link's
        // own directory.
        if (own.count(name) == 0) fs::create_symlink(fs::absolute(entry.path()), to / name);
    }
}

}  // namespace

CombatData::CombatData(const fs::path& dir, const std::string& magicSections, const std::string& skillTable,
                       const std::string& statusTable)
    : previousRoot_(sbase::GetLocalizationRoot()) {
    const fs::path content = testsupport::ContentDir() / "Localization/zh_cn";
    const fs::path root = dir / "combat_root";
    // A directory that receives a test's file must be left out here and made by its own Overlay
    // call. Were it linked, the writes below would land in the sample content.
    Overlay(content, root, {"Text", "Settings"});
    Overlay(content / "Text", root / "Text", {"Message.dat", "SkillInfo.dat"});
    Overlay(content / "Settings", root / "Settings", {"Sys"});
    Overlay(content / "Settings/Sys", root / "Settings/Sys", {"magic.ini", "skill.ini", "Status.ini"});
    std::string messages;
    for (const char* key : kFightKeys) messages += std::string(key) + "\t" + key + "\r\n";
    WriteFile(root / "Text/Message.dat", Utf16Table(messages));
    WriteFile(root / "Text/SkillInfo.dat", Utf16Table("1001\tA bolt of light\r\n"));
    WriteFile(root / "Settings/Sys/magic.ini", Section("parameter", {{"MagicCount", "9999"}}) +
                                                   Section("4901", {{"Name", "Cast"}, {"CtrlType", "3"}}) +
                                                   magicSections);
    WriteFile(root / "Settings/Sys/skill.ini", skillTable);
    WriteFile(root / "Settings/Sys/Status.ini", statusTable);
    sbase::SetLocalizationRoot(root.string());

    delete TextTable::Instance();
    TextTable::Instance()->Load();
    // The manager goes before the table it was made on, and is made again only once the new table
    // is in place.
    SpellManager::Release();
    delete g_pMagicIni;
    g_pMagicIni = new sbase::CIni((root / "Settings/Sys/magic.ini").c_str(), false);
    SpellManager::Instance();
}

CombatData::~CombatData() {
    SpellManager::Release();
    delete g_pMagicIni;
    g_pMagicIni = nullptr;
    delete TextTable::Instance();
    // These caches may hold data read from this root, so they are dropped before the next test
    // sets up another.
    ReleaseSkillTables();
    ReleaseStatusEffectCache();
    sbase::SetLocalizationRoot(previousRoot_);
}

// Keys keep the order given: name "4901" with Name=Cast yields "[4901]", "Name=Cast" and an empty
// line, so sections can be joined by plain concatenation.
std::string Section(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string text = "[" + name + "]\r\n";
    for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    return text + "\r\n";
}

}  // namespace combattest
