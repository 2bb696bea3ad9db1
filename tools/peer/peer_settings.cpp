/*
 * Builds the peer's settings from command-line arguments and an optional INI file. The arguments
 * are taken in pairs of option and value; the settings file is loaded at the point where it is
 * named, and both sources pass their scenario options through the same function, which checks a
 * value before storing it. Later settings replace earlier ones, so order matters, above all for
 * the world preset, which overwrites many fields at once. Failures return false with a message in
 * the error string, and whatever was applied before the failure stays applied.
 */
#include "peer/peer_settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "sbase/ini.h"

namespace peer {

namespace {

// The whole text as a decimal number within [lowest, highest].
bool ReadNumber(const std::string& text, long long lowest, long long highest, long long* out) {
    // strtoll would skip leading blanks by itself, so they are refused here; an empty text would
    // otherwise read as 0.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale value would make a good
    // number fail.
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The end must be reached: "12x" stops at the x and is refused, not read as 12.
    if (errno != 0 || *end != '\0' || value < lowest || value > highest) return false;
    *out = value;
    return true;
}

// Zero is refused, because ParsePeerArguments takes a port of 0 to mean that none was given.
bool ReadPort(const std::string& text, uint16_t* port) {
    long long value = 0;
    if (!ReadNumber(text, 1, 65535, &value)) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

void ReadText(sbase::CIni& ini, const char* section, const char* key, std::string* out) {
    std::string value = ini.GetString(section, key);
    // The text NULL stands for a key without a value, so the setting keeps what it had, and a file
    // cannot set that word itself.
    if (value != "NULL") *out = value;
}

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The
// callers rely on this to refuse stray separators and empty values.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// "ID:KEY:STATUS:NAME,..." with ids and statuses of a byte and a name that fits its 31 bytes.
bool ReadServers(const std::string& text, std::vector<ServerEntry>* servers) {
    // Collected aside, so one bad item leaves the caller's list as it was.
    std::vector<ServerEntry> list;
    // An empty text still yields one item, which fails the field count. A successful read
    // therefore never leaves the list empty, which LoadPeerSettings needs when it takes the first
    // entry.
    for (const std::string& item : Split(text, ',')) {
        std::vector<std::string> fields = Split(item, ':');
        long long id = 0, key = 0, status = 0;
        // Exactly four fields are required, so a name can hold neither a colon nor a comma.
        if (fields.size() != 4 || !ReadNumber(fields[0], 0, 255, &id) ||
            !ReadNumber(fields[1], INT32_MIN, INT32_MAX, &key) || !ReadNumber(fields[2], 0, 255, &status) ||
            fields[3].empty() || fields[3].size() > 31)
            return false;
        // The entry has the name before the status, unlike the text: "1:7:2:Alpha" becomes id 1,
        // key 7, name Alpha, status 2.
        list.push_back(ServerEntry{static_cast<uint8_t>(id), static_cast<int32_t>(key), fields[3],
                                   static_cast<uint8_t>(status)});
    }
    *servers = std::move(list);
    return true;
}

// The settings file's [SCENARIO] keys and the options they stand for.
constexpr const char* kScenarioOptions[] = {
    "login-result",  "version",        "queue",      "note",          "servers",     "hand-over",
    "roles",         "manage-result",  "record",     "objects",       "map",         "scene-changes",
    "hang-up-after", "monster-leaves", "fight",      "npc-quests",    "map-markers", "late-pings",
    "items",         "skills",         "status",     "chat",          "guild",       "mall",
    "dial",          "enter-game",     "athens-map", "late-deletions"};

// Turns an option's name into its key in the file: "hand-over" becomes "HAND_OVER". It changes its
// own copy, as the parameter is taken by value.
std::string IniKey(std::string option) {
    for (char& c : option)
        c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return option;
}

}  // namespace

// Every field follows from the index, so the same count gives the same roles each time. Index 13
// gives Hero14 with camp 1, profession 1, level 23, sex 0, hair 10 * 5 + 3 = 53 and face 3.
std::vector<RoleRecord> SampleRoles(size_t count) {
    std::vector<RoleRecord> roles(count);
    for (size_t i = 0; i < count; ++i) {
        RoleRecord& r = roles[i];
        r.name = "Hero" + std::to_string(i + 1);
        r.camp = static_cast<uint8_t>(i % 2);
        r.profession = static_cast<uint8_t>(i % 4);
        // Runs from 10 to 99 and starts again at index 90.
        r.level = static_cast<uint8_t>(10 + i % 90);
        r.sex = static_cast<uint8_t>((i + 1) % 2);
        r.hair = static_cast<uint8_t>(10 * (i % 8) + i % 5);
        r.face = static_cast<uint8_t>(i % 5);
    }
    // With a count of 0 there is no first role to equip.
    if (count > 0) {
        roles[0].equipment[0] = 2500;
        roles[0].equipment[3] = 2190;
    }
    return roles;
}

// Takes the name without its leading dashes. A refused value changes no setting; the error text is
// written only on failure.
bool ApplyScenarioOption(const std::string& name, const std::string& value, PeerSettings* s,
                         std::string* error) {
    long long number = 0;
    // Starts true, so a branch that matches a fixed word need not touch it; only the last test of
    // a chain has to set it. For enter-game, "answer" leaves it true, while "foo" falls through to
    // the comparison with "hang-up" and makes it false.
    bool ok = true;
    if (name == "login-result") {
        if (value == "silent") {
            // Silence and a forced result exclude each other, so each clears the other and the
            // last one given holds.
            s->loginSilent = true;
            s->loginResult.reset();
        } else if ((ok = ReadNumber(value, 0, 255, &number) && number != 1)) {
            // 1 is the answer to the right account; forcing it would accept any password.
            s->loginSilent = false;
            s->loginResult = static_cast<uint8_t>(number);
        }
    } else if (name == "version") {
        // The assignment inside the condition keeps the outcome for the shared check at the end,
        // and the setting is stored only if the number was in range.
        if ((ok = ReadNumber(value, 0, UINT32_MAX, &number))) s->version = static_cast<uint32_t>(number);
    } else if (name == "queue") {
        if ((ok = ReadNumber(value, 0, UINT32_MAX, &number)))
            s->queuePosition = static_cast<uint32_t>(number);
    } else if (name == "note") {
        // Length is counted in bytes, from 1 to 63; an empty note is refused.
        if ((ok = !value.empty() && value.size() <= 63)) s->note = value;
    } else if (name == "servers") {
        ok = ReadServers(value, &s->servers);
    } else if (name == "hand-over") {
        static const std::pair<const char*, HandOver> kModes[] = {{"ready", HandOver::kReady},
                                                                  {"busy", HandOver::kBusy},
                                                                  {"unlisted", HandOver::kUnlisted},
                                                                  {"dead-port", HandOver::kDeadPort}};
        auto mode =
            std::find_if(std::begin(kModes), std::end(kModes), [&](auto& m) { return value == m.first; });
        // An unknown word leaves the search at the end of the table, which must not be
        // dereferenced.
        if ((ok = mode != std::end(kModes))) s->handOver = mode->second;
    } else if (name == "roles") {
        // "none" is not the same as 0: it turns the role list off, while 0 keeps it on with no
        // roles in it.
        if (value == "none") {
            s->sendRoleList = false;
        } else if ((ok = ReadNumber(value, 0, 255, &number))) {
            // Switches the list back on in case an earlier "none" turned it off.
            s->sendRoleList = true;
            s->roles = SampleRoles(static_cast<size_t>(number));
        }
    } else if (name == "manage-result") {
        if ((ok = ReadNumber(value, INT32_MIN, INT32_MAX, &number)))
            s->manageResult = static_cast<int32_t>(number);
    } else if (name == "enter-game") {
        if (value == "answer")
            s->enterGame = EnterGameAnswer::kAnswer;
        else if (value == "silent")
            s->enterGame = EnterGameAnswer::kSilent;
        else if ((ok = value == "hang-up"))
            s->enterGame = EnterGameAnswer::kHangUp;
    } else if (name == "record") {
        if ((ok = !value.empty())) s->recordFile = value;
    } else if (name == "objects") {
        // Read into a local first, so a scenario that fails halfway does not reach the settings.
        ObjectsScenario objects;
        if ((ok = ReadObjectsScenario(value, &objects))) s->objects = objects;
    } else if (name == "map") {
        if ((ok = ReadNumber(value, 0, UINT16_MAX, &number))) s->mapIndex = static_cast<uint16_t>(number);
    } else if (name == "athens-map") {
        if ((ok = ReadNumber(value, 0, UINT16_MAX, &number))) s->athensMap = static_cast<uint16_t>(number);
    } else if (name == "scene-changes") {
        // The maps are collected aside and stored only if all are good: "3,5,x" stops at the third
        // item and leaves the former list. An empty value is refused too, as it splits into one
        // empty item.
        std::vector<uint16_t> maps;
        for (const std::string& item : Split(value, ',')) {
            if (!(ok = ReadNumber(item, 0, UINT16_MAX, &number))) break;
            maps.push_back(static_cast<uint16_t>(number));
        }
        if (ok) s->sceneChanges = std::move(maps);
    } else if (name == "hang-up-after") {
        if ((ok = ReadNumber(value, 0, 1000, &number))) s->hangUpAfter = static_cast<int>(number);
    } else if (name == "monster-leaves") {
        if (value == "never")
            s->monsterLeave = MonsterLeave::kNever;
        else if ((ok = value == "talk"))
            s->monsterLeave = MonsterLeave::kOnTalk;
    } else if (name == "fight") {
        FightScript script;
        // "off" removes the script altogether; any other text must read as a whole script.
        if (value == "off")
            s->fight.reset();
        else if ((ok = ReadFightScript(value, &script)))
            s->fight = script;
    } else if (name == "npc-quests") {
        // The word is checked first, so the comparison that is stored can only mean on or off; the
        // other switches work the same way.
        if ((ok = value == "on" || value == "off")) s->npcQuests = value == "on";
    } else if (name == "map-markers") {
        if ((ok = value == "on" || value == "off")) s->mapMarkers = value == "on";
    } else if (name == "late-pings") {
        if ((ok = value == "on" || value == "off")) s->latePings = value == "on";
    } else if (name == "late-deletions") {
        if ((ok = value == "on" || value == "off")) s->lateDeletions = value == "on";
    } else if (name == "items") {
        if (value == "off")
            s->items = ItemPlay::kOff;
        else if (value == "forge-works")
            s->items = ItemPlay::kForgeWorks;
        else if (value == "forge-fails")
            s->items = ItemPlay::kForgeFails;
        else if ((ok = value == "uses-refused"))
            s->items = ItemPlay::kUsesRefused;
    } else if (name == "skills") {
        if ((ok = value == "on" || value == "off")) s->skills = value == "on";
    } else if (name == "status") {
        if ((ok = value == "on" || value == "off")) s->statusPlay = value == "on";
    } else if (name == "trade") {
        if ((ok = value == "on" || value == "off")) s->tradePlay = value == "on";
    } else if (name == "chat") {
        if ((ok = value == "on" || value == "off")) s->chat = value == "on";
    } else if (name == "guild") {
        if ((ok = value == "on" || value == "off")) s->guild = value == "on";
    } else if (name == "mall") {
        if (value == "off")
            s->mall = MallPlay::kOff;
        else if (value == "on")
            s->mall = MallPlay::kOn;
        else if ((ok = value == "hostile"))
            s->mall = MallPlay::kHostile;
    } else if (name == "world") {
        // Returns directly because the preset writes its own error message.
        return ApplyWorldPreset(value, s, error);
    } else if (name == "dial") {
        if (value == "off")
            s->dial = DialPlay::kOff;
        else if (value == "on")
            s->dial = DialPlay::kOn;
        else if ((ok = value == "hostile"))
            s->dial = DialPlay::kHostile;
    } else {
        *error = "unknown option --" + name;
        // Leaves before the shared check, which would replace this message with one about the
        // value.
        return false;
    }
    // One message serves every branch above that found the value bad.
    if (!ok) *error = "bad value for --" + name + ": " + value;
    return ok;
}

// Overwrites its fields whatever they held, so options given before the preset are lost where they
// overlap, and those given after it adjust it. The login settings, the servers and the roles are
// not touched.
bool ApplyWorldPreset(const std::string& value, PeerSettings* s, std::string* error) {
    if (value != "full") {
        *error = "bad value for --world: " + value;
        return false;
    }
    s->mapIndex = 1;
    s->athensMap = 0;
    s->monsterName = "wolf";
    s->npcName = "npc_smith";
    // The Trader's scene with a boar, a wolf king and the guards' captain, who has nothing to say: one smith.
    s->objects = ObjectsScenario{.monsterName = "boar",
                                 .secondMonsterName = "wolf_king",
                                 .npcName = "npc_captain",
                                 .monsterHp = kWorldBoarHp,
                                 .secondMonsterHp = kWorldWolfKingHp};
    // Likewise a new script in full, so nothing of an earlier fight option survives.
    s->fight = FightScript{.monsterHp = 200,
                           .returnMs = kWorldMonsterReturnMs,
                           .corpseMs = kWorldCorpseFadeMs,
                           .levelUps = true};
    s->objectsFought = true;
    s->npcQuests = true;
    s->items = ItemPlay::kForgeWorks;
    s->skills = true;
    s->statusPlay = true;
    s->tradePlay = true;
    s->chat = true;
    s->guild = true;
    s->mall = MallPlay::kOn;
    s->dial = DialPlay::kOn;
    // Automatic fighting's foes cannot be fought: they would stand about as wolves that never fall.
    s->autoFightFoes = false;
    s->potionsHeal = true;
    s->prizeBox = true;
    s->npcQuestsHeldOnly = true;
    s->traderStallKept = true;
    return true;
}

bool LoadPeerSettings(const std::string& file, PeerSettings* s, std::string* error) {
    // Checked first so that a mistyped path, or one that names a directory, ends with a clear
    // message.
    if (!std::filesystem::is_regular_file(file)) {
        *error = "settings file not found: " + file;
        return false;
    }
    sbase::CIni ini(file.c_str(), false);
    ReadText(ini, "ACCOUNT", "NAME", &s->account);
    ReadText(ini, "ACCOUNT", "PASSWORD", &s->password);
    // Needs at least one server in the settings. The section changes only this first entry, and a
    // SERVERS option further down replaces the whole list, this entry included.
    ServerEntry& first = s->servers.front();
    ReadText(ini, "SERVER", "NAME", &first.name);
    if (ini.HasSection("SERVER")) {
        std::string id = ini.GetString("SERVER", "ID"), key = ini.GetString("SERVER", "KEY");
        // The text is looked at before the number is taken, so a section that leaves out a key
        // keeps the value already there.
        if (id != "NULL") first.id = static_cast<uint8_t>(ini.GetInt("SERVER", "ID"));
        if (key != "NULL") first.key = ini.GetInt("SERVER", "KEY");
    }
    if (ini.HasSection("WORLD")) {
        std::string map = ini.GetString("WORLD", "MAP");
        if (map != "NULL") s->mapIndex = static_cast<uint16_t>(ini.GetInt("WORLD", "MAP"));
        s->x = ini.GetFloat("WORLD", "X");
        s->y = ini.GetFloat("WORLD", "Y");
        s->z = ini.GetFloat("WORLD", "Z");
        ReadText(ini, "WORLD", "MONSTER", &s->monsterName);
        ReadText(ini, "WORLD", "NPC", &s->npcName);
    }
    // The world preset first, so that the file's other options bend it.
    const std::string world = ini.GetString("SCENARIO", "WORLD");
    if (world != "NULL" && !ApplyWorldPreset(world, s, error)) {
        *error = file + ": " + *error;
        return false;
    }
    // The options apply in the order of the table, not in the order the file lists them.
    for (const char* option : kScenarioOptions) {
        std::string value = ini.GetString("SCENARIO", IniKey(option).c_str());
        // The message names the option in its command-line form, so the file's name is put in
        // front to show where the value came from.
        if (value != "NULL" && !ApplyScenarioOption(option, value, s, error)) {
            *error = file + ": " + *error;
            return false;
        }
    }
    return true;
}

// Expects the error string to be empty on entry, as its emptiness is tested below to see whether a
// message was already written.
bool ParsePeerArguments(const std::vector<std::string>& args, PeerSettings* s, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Every option takes a value, so one that stands last is incomplete.
        if (i + 1 >= args.size()) {
            *error = "missing value after " + option;
            return false;
        }
        // Steps over the value, and the loop's own step then reaches the next option. The value is
        // taken as it stands, even if it begins with dashes.
        const std::string& value = args[++i];
        if (option == "--login-port" || option == "--game-port") {
            if (!ReadPort(value, option == "--login-port" ? &s->loginPort : &s->gamePort)) {
                *error = "bad port: " + value;
                return false;
            }
        } else if (option == "--settings") {
            // Loaded at its place among the arguments: those after it override the file, and the
            // file overrides those before it.
            if (!LoadPeerSettings(value, s, error)) return false;
        } else if (option == "--account") {
            s->account = value;
        } else if (option == "--password") {
            s->password = value;
        } else if (option == "--walk-map") {
            s->walkMapFile = value;
        } else if (option == "--athens-walk-map") {
            // The prefix test comes first, so substr runs only on names of at least two
            // characters.
            s->athensWalkMapFile = value;
        } else if (option.rfind("--", 0) != 0 || !ApplyScenarioOption(option.substr(2), value, s, error)) {
            // Still empty only when the option lacked its dashes; otherwise ApplyScenarioOption
            // has already said what was wrong.
            if (error->empty()) *error = "unknown option " + option;
            return false;
        }
    }
    // Checked after all arguments, so their order is free. The settings file supplies no ports, so
    // these have to come from the arguments.
    if (s->loginPort == 0 || s->gamePort == 0) {
        *error = "both --login-port and --game-port are needed";
        return false;
    }
    // Either source may have given these, which is why the check waits until both have been read.
    if (s->account.empty() || s->password.empty()) {
        *error = "an account and a password are needed (--account/--password or --settings)";
        return false;
    }
    return true;
}

}  // namespace peer
