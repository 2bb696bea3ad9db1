#include "peer/peer_settings.h"

#include <cstdlib>
#include <filesystem>

#include "sbase/ini.h"

namespace peer {

namespace {

bool ReadPort(const std::string& text, uint16_t* port) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value <= 0 || value > 65535) return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

void ReadText(sbase::CIni& ini, const char* section, const char* key, std::string* out) {
    std::string value = ini.GetString(section, key);
    if (value != "NULL") *out = value;
}

}  // namespace

bool LoadPeerSettings(const std::string& file, PeerSettings* s, std::string* error) {
    if (!std::filesystem::is_regular_file(file)) {
        *error = "settings file not found: " + file;
        return false;
    }
    sbase::CIni ini(file.c_str(), false);
    ReadText(ini, "ACCOUNT", "NAME", &s->account);
    ReadText(ini, "ACCOUNT", "PASSWORD", &s->password);
    ReadText(ini, "SERVER", "NAME", &s->server.name);
    if (ini.HasSection("SERVER")) {
        std::string id = ini.GetString("SERVER", "ID"), key = ini.GetString("SERVER", "KEY");
        if (id != "NULL") s->server.id = static_cast<uint8_t>(ini.GetInt("SERVER", "ID"));
        if (key != "NULL") s->server.key = ini.GetInt("SERVER", "KEY");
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
    return true;
}

bool ParsePeerArguments(const std::vector<std::string>& args, PeerSettings* s, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size()) {
            *error = "missing value after " + option;
            return false;
        }
        const std::string& value = args[++i];
        if (option == "--login-port" || option == "--game-port") {
            if (!ReadPort(value, option == "--login-port" ? &s->loginPort : &s->gamePort)) {
                *error = "bad port: " + value;
                return false;
            }
        } else if (option == "--settings") {
            if (!LoadPeerSettings(value, s, error)) return false;
        } else if (option == "--account") {
            s->account = value;
        } else if (option == "--password") {
            s->password = value;
        } else {
            *error = "unknown option " + option;
            return false;
        }
    }
    if (s->loginPort == 0 || s->gamePort == 0) {
        *error = "both --login-port and --game-port are needed";
        return false;
    }
    if (s->account.empty() || s->password.empty()) {
        *error = "an account and a password are needed (--account/--password or --settings)";
        return false;
    }
    return true;
}

}  // namespace peer
