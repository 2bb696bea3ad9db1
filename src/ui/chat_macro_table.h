#pragma once
#include <map>
#include <string>

namespace UI {

// The text replacements scripts set up for chat lines: a line in which a macro's key occurs
// becomes a Lua chunk (its start replaced by the macro's value) and is run.
class ChatMacroTable {
public:
    static ChatMacroTable& Instance();

    void Set(const std::string& key, const std::string& value) { macros_[key] = value; }
    // One chunk for every macro whose key occurs in the text, in key order. The start of the
    // text, as long as the key, is what the value replaces, wherever the key was found.
    void Run(const std::string& text);

private:
    std::map<std::string, std::string> macros_;
};

}  // namespace UI
