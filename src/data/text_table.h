#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "data/text_table_file.h"

// The texts of one quest, by the section names of its file.
struct QuestText {
    std::wstring title;
    std::wstring details;
    std::wstring objectives;
    std::wstring questText;
    std::wstring append;
    std::wstring completionText;
    std::wstring incompleteText;
    std::wstring endText;
    std::wstring explorerStatus[4];
};

// Every text shown to the player, fetched by key from the localised tables under "/Text/" of
// the data root. A look-up never fails towards its caller: a missing key is logged and
// answered with the text of "WStringNull" from the message table, so the screen always shows
// something. Loaded once at start-up, read-only afterwards, deleted at shutdown.
class TextTable {
public:
    // The one instance, created empty on the first call.
    static TextTable* Instance();
    ~TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

    // Loads the thirteen tables, monster speech and quest texts. True when every one of the
    // thirteen tables opened; a missing one stays empty and the others still load.
    bool Load();

    // Every answer stays valid until the instance is deleted.
    const wchar_t* GetMessage(const char* key);
    // GetMessage's text in the system code page, converted once per key and kept, since notices
    // built in that code page use the same few texts again and again. A missing key is logged
    // and answered as GetMessage answers it, every time.
    const std::string& GetMessageAnsi(const char* key);
    const wchar_t* GetErrorMessage(const char* key);
    const wchar_t* GetEquipName(const char* key);
    const wchar_t* GetEquipDescription(const char* key);
    const wchar_t* GetNPCName(const char* key);
    const wchar_t* GetNPCDescription(const char* key);
    const wchar_t* GetSkillInfo(const char* key);
    // Whether the skill texts hold the key; a skill without one shows no text.
    bool HasSkillInfo(const char* key) const {
        return key != nullptr && skillInfo_.count(std::string_view(key)) != 0;
    }
    const wchar_t* GetBillboardMessage();
    const wchar_t* GetQuestItem(int32_t key);
    const wchar_t* GetQuestMonster(int32_t key);
    const wchar_t* GetDesigName(int32_t key);
    const wchar_t* GetDesigInfo(int32_t key);
    const wchar_t* GetQuestRegion(int32_t key);
    const wchar_t* GetMonsterText(int32_t group, int32_t id);
    // How many phrases the monster speech group holds; 0 for a group without a file.
    int32_t GetMonsterTextCount(int32_t group) const;
    // Null when the quest has no text file.
    const QuestText* GetQuestText(int32_t questId) const;

    // Answered when even "WStringNull" is missing from the message table.
    static constexpr const wchar_t* kMissingText = L"???";

private:
    TextTable() = default;

    const wchar_t* Find(const textfile::StringKeyTable& table, const char* key, const char* logFormat);
    const wchar_t* Find(const textfile::IntKeyTable& table, int32_t key);
    const wchar_t* Fallback();
    void LoadMonsterText();
    void LoadQuestTexts();

    textfile::StringKeyTable equipName_;
    textfile::StringKeyTable equipDescription_;
    textfile::StringKeyTable message_;
    textfile::StringKeyTable errorMessage_;
    textfile::StringKeyTable npcName_;
    textfile::StringKeyTable npcDescription_;
    textfile::StringKeyTable billboardInfo_;
    textfile::StringKeyTable skillInfo_;
    textfile::IntKeyTable desigName_;
    textfile::IntKeyTable desigInfo_;
    textfile::IntKeyTable questItem_;
    textfile::IntKeyTable questMonster_;
    textfile::IntKeyTable questRegion_;
    std::map<int32_t, textfile::IntKeyTable> monsterText_;
    std::map<int32_t, QuestText> questTexts_;
    std::unordered_map<std::string, std::string, textfile::KeyHash, std::equal_to<>> messageAnsi_;
    std::string missingAnsi_;
    bool fallbackMissLogged_ = false;
};

// The message of `key` as a string of its own, for texts built from several pieces; empty when
// there is no text table.
std::wstring MessageText(const char* key);
