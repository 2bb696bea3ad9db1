#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "windows/game_window_base.h"

// The chat window. Its layout, channels and commands come with the window's own work; until
// then it holds only what the game screen calls on it, and the chat log file that the log
// command opens.
class CChatUI : public GameWindowOf<CChatUI> {
public:
    // The game screen's entry sets the window up; notices that go through the chat wait for it.
    bool Init() override {
        ready_ = true;
        return true;
    }
    bool IsReady() const { return ready_; }
    // Enter pressed in the world: sends or focuses the edit line.
    void HandleEditKey() {}
    // Closes the two pop-up menus while they are shown.
    void HidePopupMenus() {}
    // Another window opens a whisper to the named player: kept until the window's own work puts
    // it into the name box. A name without a character among its first 31 opens nothing.
    void BeginWhisper(const std::wstring& name) {
        if (!name.empty()) whisperName_ = name.substr(0, kWhisperNameLength);
    }
    const std::wstring& GetWhisperName() const { return whisperName_; }
    static constexpr size_t kWhisperNameLength = 31;
    // The game ends with the log open: the end-of-game banner goes after the last entry and
    // the file is closed. Nothing happens with the log closed.
    void CloseLogAtGameEnd();

    // A received chat line, kept as the server gave it until the window's own work shows it.
    struct Line {
        std::wstring text;
        int32_t speaker;
        uint8_t firstNameLength;
        uint8_t secondNameLength;
        uint8_t channel;
        uint8_t bubbleStyle;
    };
    // A monster's speech or a monster refresh notice: the five values in message order.
    struct MonsterLine {
        uint16_t first;
        uint16_t second;
        int32_t third;
        int32_t fourth;
        int32_t fifth;
    };
    // The channel of the client's own lines in the chat history.
    static constexpr uint8_t kSystemChannel = 129;
    // The window keeps this many of the newest lines of each list.
    static constexpr size_t kMaxLines = 100;
    // Adds a line of a received channel; past kMaxLines the oldest goes.
    void AddMessage(const std::wstring& text, int32_t speaker, uint8_t firstNameLength,
                    uint8_t secondNameLength, uint8_t channel, uint8_t bubbleStyle);
    // A line of the client's own, in the system channel.
    void AddSystemLine(const std::wstring& text) { AddMessage(text, 0, 0, 0, kSystemChannel, 0); }
    void AddMonsterMessage(uint16_t first, uint16_t second, int32_t third, int32_t fourth, int32_t fifth);
    const std::vector<Line>& GetLines() const { return lines_; }
    const std::vector<MonsterLine>& GetMonsterLines() const { return monsterLines_; }

    // The player's chat log ("./ChatLog/<name>/Histroy.log"), null while closed.
    FILE* chatLogFile = nullptr;
    uint8_t chatLogOn = 0;

private:
    friend class GameWindowOf<CChatUI>;
    CChatUI() = default;
    // A game that ends with the log open closes it with the banner.
    ~CChatUI() override { CloseLogAtGameEnd(); }

    std::vector<Line> lines_;
    std::vector<MonsterLine> monsterLines_;
    std::wstring whisperName_;
    bool ready_ = false;
};
