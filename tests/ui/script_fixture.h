#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui_fake_engine.h"
#include "ui/event_info.h"
#include "ui/lua_system.h"
#include "ui/script_game.h"

namespace uitest {

// Game pieces that record what scripts ask of them.
class FakeGame : public UI::IScriptMainPlayer,
                 public UI::IScriptGuildAltars,
                 public UI::IScriptMainModule,
                 public UI::IScriptAutoFightWindow,
                 public UI::IScriptBags,
                 public UI::IScriptWorldMap,
                 public UI::IScriptQueue,
                 public UI::IScriptNotice,
                 public UI::IScriptHelp,
                 public UI::IScriptRequests {
public:
    bool GetMainPlayer(UI::ScriptPlayer& out) override {
        if (!hasPlayer) return false;
        out = player;
        return true;
    }
    bool GetAltar(int32_t index, UI::ScriptAltar& out) override {
        if (index >= static_cast<int32_t>(altars.size())) return false;
        out = altars[static_cast<size_t>(index)];
        return true;
    }
    bool IsAutoFight() override { return autoFight; }
    void SetAutoFight(bool on) override { autoFight = on; }
    void ToggleAutoFight() override {
        autoFight = !autoFight;
        calls.push_back("ToggleAutoFight");
    }
    void SetOption(UI::AutoFightOption option, bool on) override { options[static_cast<int>(option)] = on; }
    int32_t NextSkillSlot() override {
        calls.push_back("NextSkillSlot");
        return usableSlot;
    }
    int32_t FindItemByType(int32_t lower, int32_t upper) override {
        calls.push_back("Find " + std::to_string(lower) + " " + std::to_string(upper));
        for (size_t i = 0; i < itemTypes.size(); ++i)
            if (itemTypes[i] >= lower && itemTypes[i] < upper) return static_cast<int32_t>(i);
        return -1;
    }
    void UseRemedy(int32_t slot) override { calls.push_back("Use " + std::to_string(slot)); }
    void NoteRemedy(int32_t kind, bool found) override {
        calls.push_back("Note " + std::to_string(kind) + (found ? " found" : " none"));
    }
    void Show(bool show) override { calls.push_back(show ? "Map Show" : "Map Hide"); }
    void CreateWorldMap() override { calls.push_back("CreateWorldMap"); }
    void ShowIcon() override { calls.push_back("ShowIcon"); }
    const UI::EventInfo& GetEventInfo() override { return current; }
    void SaveEventInfo(const UI::EventInfo& info) override { saved.push_back(info); }
    void LoadEventInfo() override { calls.push_back("LoadEventInfo"); }
    void SetText(const wchar_t* text) override { calls.push_back("Help SetText " + Narrow(text)); }
    void UpdateLayout() override { calls.push_back("Help UpdateLayout"); }
    void Place(const UI::GUIRect& r) override {
        calls.push_back("Help Place " + std::to_string(static_cast<int>(r.left)) + " " +
                        std::to_string(static_cast<int>(r.top)));
    }
    void SetVisible(bool show) override { calls.push_back(show ? "Help Show" : "Help Hide"); }
    bool Send(const void* record, int32_t length) override {
        const auto* bytes = static_cast<const uint8_t*>(record);
        sent.emplace_back(bytes, bytes + length);
        return acceptSends;
    }

    // Installs every piece; the tables are left to the test.
    void InstallAll();

    static std::string Narrow(const wchar_t* text);

    bool hasPlayer = true;
    UI::ScriptPlayer player;
    std::vector<UI::ScriptAltar> altars;
    bool autoFight = false;
    bool options[4] = {false, false, false, false};
    int32_t usableSlot = -1;
    std::vector<int32_t> itemTypes;  // one per bag slot
    UI::EventInfo current{};
    std::vector<UI::EventInfo> saved;
    std::vector<std::vector<uint8_t>> sent;
    bool acceptSends = true;
    std::vector<std::string> calls;
};

// A GUI on the fake engine running its handlers through the real Lua host, with every script
// table registered as at start-up and the fake game installed.
class ScriptFixture : public GUIFixture {
public:
    ScriptFixture();
    ~ScriptFixture();

    // Runs a chunk; "" when it ran, else the error text.
    std::string Do(const std::string& chunk);
    // The values the expression list answers, written as "1,'a',true,nil,E7" (E and the id
    // for a handle on an element, E- for one without, V for an event, G for game data);
    // the error text when it fails.
    std::string Eval(const std::string& expression);
    // Runs the chunk and answers what it wrote to standard output.
    std::string Output(const std::string& chunk);

    LuaSystem* lua = nullptr;
    FakeGame game;
    std::vector<std::string> errors;
};

}  // namespace uitest
