/*
 * Load fills the tables from the files under the localization root. The getters pass one of those
 * tables to a Find overload, which answers the stored text, or logs the key and goes on to
 * Fallback. The pointers handed out lead into strings held by the maps, so Load belongs before the
 * look-ups: a second run replaces texts that callers may still point to. Some look-ups write as
 * well, since GetMessageAnsi fills a cache and Fallback sets a flag, and nothing here takes a
 * lock.
 */
#include "data/text_table.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/win/code_page.h"
#include "platform/win/data_file.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"

namespace {

TextTable* g_instance = nullptr;

// Sought in the message table alone, whichever table the missing key belonged to.
constexpr const char* kFallbackKey = "WStringNull";

// The table is touched only after the file was read, so a file that does not open leaves it as it
// was. Entries are added over those already there; the reader does not clear the table.
bool LoadStringTable(const char* file, textfile::StringKeyTable& table) {
    std::u16string units;
    if (!textfile::ReadUtf16Text(sbase::GetLocalizationRoot() + file, units)) return false;
    textfile::ReadStringKeyTable(units, table);
    return true;
}

// Takes the whole path, unlike LoadStringTable, so that the monster speech can pass paths built
// from its own folder.
bool LoadIntTable(const std::string& path, textfile::IntKeyTable& table) {
    std::u16string units;
    if (!textfile::ReadUtf16Text(path, units)) return false;
    textfile::ReadIntKeyTable(units, table);
    return true;
}

// Finds the member that a section of a quest file fills. Names must match exactly, case included;
// an unknown one gives null, and the caller drops that block.
std::wstring* QuestField(QuestText& text, std::u16string_view name) {
    struct Section {
        std::u16string_view name;
        std::wstring QuestText::*field;
    };
    static const Section kSections[] = {
        {u"Title", &QuestText::title},
        {u"Details", &QuestText::details},
        {u"Objectives", &QuestText::objectives},
        {u"QuestText", &QuestText::questText},
        {u"Append", &QuestText::append},
        {u"CompletionText", &QuestText::completionText},
        {u"IncompleteText", &QuestText::incompleteText},
        {u"EndText", &QuestText::endText},
    };
    for (const Section& section : kSections)
        if (section.name == name) return &(text.*section.field);
    static const std::u16string_view kExplorer[] = {u"Explorer1Status", u"Explorer2Status",
                                                    u"Explorer3Status", u"Explorer4Status"};
    // The names count from 1 and the array from 0: "Explorer1Status" fills explorerStatus[0].
    for (size_t i = 0; i < 4; ++i)
        if (kExplorer[i] == name) return &text.explorerStatus[i];
    return nullptr;
}

// The C library's atoi on the leading digits of a file name.
int32_t LeadingNumber(const std::string& name) {
    // Widening byte by byte is enough here, because WideAtoi stops at the first character that is
    // no digit: "12_a.dat" gives 12, and a name without leading digits gives 0.
    std::u16string units(name.begin(), name.end());
    return textfile::WideAtoi(units);
}

bool HasDatExtension(const std::string& name) {
    // The name must be longer than the extension, so a file called just ".dat" does not count.
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".dat") == 0;
}

}  // namespace

TextTable* TextTable::Instance() {
    if (!g_instance) g_instance = new TextTable();
    return g_instance;
}

TextTable::~TextTable() {
    // Clearing the pointer lets a later Instance() build a new, empty table instead of answering
    // the deleted one.
    if (g_instance == this) g_instance = nullptr;
}

bool TextTable::Load() {
    bool all = true;
    // The kept conversions were made from the old message texts, so they go before those are read
    // again. References from GetMessageAnsi to kept texts end here.
    messageAnsi_.clear();
    // The &= runs its right side even when `all` is already false, so one missing file does not
    // keep the later ones from loading; && would stop at the first failure.
    all &= LoadStringTable("/Text/EquipName.dat", equipName_);
    all &= LoadStringTable("/Text/EquipDescription.dat", equipDescription_);
    all &= LoadStringTable("/Text/Message.dat", message_);
    all &= LoadStringTable("/Text/ErrorMessage.dat", errorMessage_);
    all &= LoadStringTable("/Text/NPCName.dat", npcName_);
    all &= LoadStringTable("/Text/NPCDescription.dat", npcDescription_);
    all &= LoadStringTable("/Text/BillboardInfo.dat", billboardInfo_);
    all &= LoadStringTable("/Text/SkillInfo.dat", skillInfo_);
    const std::string& root = sbase::GetLocalizationRoot();
    all &= LoadIntTable(root + "/Text/DesigName.dat", desigName_);
    all &= LoadIntTable(root + "/Text/DesigInfo.dat", desigInfo_);
    all &= LoadIntTable(root + "/Text/QuestItem.dat", questItem_);
    all &= LoadIntTable(root + "/Text/QuestMonster.dat", questMonster_);
    all &= LoadIntTable(root + "/Text/QuestRegion.dat", questRegion_);
    LoadMonsterText();
    LoadQuestTexts();
    return all;
}

void TextTable::LoadMonsterText() {
    const std::string folder = sbase::GetLocalizationRoot() + "/Text/MonsterMsg/";
    sbase::CIni config((folder + "Config.ini").c_str(), false);
    int count = config.GetInt("MonsterTextNum", "Num");
    for (int group = 1; group <= count; ++group) {
        // The entry is made before its file is read, so the group whose file is missing stays
        // behind as an empty table with a count of 0.
        textfile::IntKeyTable& table = monsterText_[group];
        // Groups are expected without gaps: with Num=5 and no MonsterText3.dat, groups 1 and 2
        // load, and 4 and 5 are not tried.
        if (!LoadIntTable(folder + "MonsterText" + std::to_string(group) + ".dat", table)) break;
    }
}

void TextTable::LoadQuestTexts() {
    // Each file is opened in the folder it was listed in, whatever case the data tree uses.
    std::filesystem::path folder(platform::ResolveDataPath(sbase::GetLocalizationRoot() + "/Text/Quest"));
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads do not throw: a missing folder gives the end iterator at once and
    // no quest texts. An error from is_regular_file leaves out that entry alone, as increment sets
    // ec anew before the loop tests it.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (HasDatExtension(name) && it->is_regular_file(ec)) names.push_back(name);
    }
    // Listed in name order, so that of two files for one quest ("5.dat", "05.dat") the same
    // one wins on every machine.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::u16string units;
        if (!textfile::ReadUtf16Text((folder / name).string(), units)) continue;
        QuestText text;
        // The body is a view into the reader's buffer, so it is converted into a string of its own
        // here. A section that appears twice keeps its later text.
        textfile::ReadQuestBlocks(units, [&text](std::u16string_view section, std::u16string_view body) {
            if (std::wstring* field = QuestField(text, section)) *field = textfile::ToWide(body);
        });
        // A later file replaces the whole entry, not single fields: "05.dat" sorts before "5.dat",
        // so quest 5 ends up with the texts of "5.dat" alone.
        questTexts_[LeadingNumber(name)] = std::move(text);
    }
}

const wchar_t* TextTable::Fallback() {
    // Searches the map directly, because Find comes back here on a miss and the two would call
    // each other without end.
    auto found = message_.find(kFallbackKey);
    if (found != message_.end()) return found->second.c_str();
    // Without its own fallback text the message table answers a fixed one, and says so once.
    if (!fallbackMissLogged_) {
        fallbackMissLogged_ = true;
        sbase::LogMsg("GetMessage()WStringNull:%s", kFallbackKey);
    }
    return kMissingText;
}

const wchar_t* TextTable::Find(const textfile::StringKeyTable& table, const char* key,
                               const char* logFormat) {
    // A null key is looked up as the empty key, which can succeed: the reader stores a line
    // without TAB under it.
    const char* safeKey = key ? key : "";
    auto found = table.find(std::string_view(safeKey));
    if (found != table.end()) return found->second.c_str();
    sbase::LogMsg(logFormat, safeKey);
    return Fallback();
}

const wchar_t* TextTable::Find(const textfile::IntKeyTable& table, int32_t key) {
    auto found = table.find(key);
    if (found != table.end()) return found->second.c_str();
    sbase::LogMsg("GetQuestItem()WStringNull:%d", key);
    return Fallback();
}

const wchar_t* TextTable::GetMessage(const char* key) {
    return Find(message_, key, "GetMessage()WStringNull:%s");
}

const std::string& TextTable::GetMessageAnsi(const char* key) {
    const std::string_view safeKey = key ? key : "";
    // Only texts of the table are kept converted, so a kept one answers at once.
    if (auto cached = messageAnsi_.find(safeKey); cached != messageAnsi_.end()) return cached->second;
    // Checked before converting, because GetMessage would answer the fallback text. Were that kept
    // under the key, later calls would find it in the cache and no longer log the miss.
    if (message_.find(safeKey) == message_.end()) {
        // All missing keys share this one string, so the next miss overwrites the text that an
        // earlier reference shows.
        missingAnsi_ = platform::WideToAnsiText(GetMessage(key));
        return missingAnsi_;
    }
    // References to elements of an unordered_map survive its growth, so answers given earlier stay
    // valid while more keys are added.
    return messageAnsi_.emplace(std::string(safeKey), platform::WideToAnsiText(GetMessage(key)))
        .first->second;
}

const wchar_t* TextTable::GetErrorMessage(const char* key) {
    return Find(errorMessage_, key, "GetErrorMessage()WStringNull:%s");
}

const wchar_t* TextTable::GetEquipName(const char* key) {
    return Find(equipName_, key, "GetEquipName()WStringNull:%s");
}

const wchar_t* TextTable::GetEquipDescription(const char* key) {
    return Find(equipDescription_, key, "GetEquipDescription()WStringNull:%s");
}

const wchar_t* TextTable::GetNPCName(const char* key) {
    return Find(npcName_, key, "GetNPCName()WStringNull:%s");
}

const wchar_t* TextTable::GetNPCDescription(const char* key) {
    return Find(npcDescription_, key, "GetNPCDescription()WStringNull:%s");
}

const wchar_t* TextTable::GetSkillInfo(const char* key) {
    return Find(skillInfo_, key, "GetSkillInfo()WStringNull:%s");
}

const wchar_t* TextTable::GetBillboardMessage() {
    return Find(billboardInfo_, "BillboardInfo", "GetBillboardMessage()WStringNull:%s");
}

const wchar_t* TextTable::GetQuestItem(int32_t key) { return Find(questItem_, key); }
const wchar_t* TextTable::GetQuestMonster(int32_t key) { return Find(questMonster_, key); }
const wchar_t* TextTable::GetDesigName(int32_t key) { return Find(desigName_, key); }
const wchar_t* TextTable::GetDesigInfo(int32_t key) { return Find(desigInfo_, key); }
const wchar_t* TextTable::GetQuestRegion(int32_t key) { return Find(questRegion_, key); }

const wchar_t* TextTable::GetMonsterText(int32_t group, int32_t id) {
    // An unknown group is searched in this empty table, so it takes the same path of log line and
    // fallback as an unknown id.
    static const textfile::IntKeyTable kNone;
    auto found = monsterText_.find(group);
    return Find(found != monsterText_.end() ? found->second : kNone, id);
}

int32_t TextTable::GetMonsterTextCount(int32_t group) const {
    auto found = monsterText_.find(group);
    // Counts map entries, so lines with the same key count once, and a text the reader filed under
    // -1 counts too.
    return found != monsterText_.end() ? static_cast<int32_t>(found->second.size()) : 0;
}

const QuestText* TextTable::GetQuestText(int32_t questId) const {
    auto found = questTexts_.find(questId);
    return found != questTexts_.end() ? &found->second : nullptr;
}

std::wstring MessageText(const char* key) {
    TextTable* table = TextTable::Instance();
    const wchar_t* text = table ? table->GetMessage(key) : nullptr;
    return text ? text : L"";
}
