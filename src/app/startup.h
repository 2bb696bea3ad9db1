#pragma once
#include <string>

// How start-up ends when it cannot go on: one line on standard error and in the log that says
// what failed and what to do, the error box where one can be shown, and an exit status that
// is not 0.

// The client's exit statuses.
constexpr int kExitQuit = 0;           // the player quit
constexpr int kExitCrash = 1;          // a fatal fault; the report is in ./Error.log
constexpr int kExitStartupFailed = 2;  // start-up failed; standard error says why

// The GUI's main font, in the data tree: a link to the installed font that configuring the
// build makes.
constexpr const char* kMainFontFile = "./Fonts/MainFont.ttf";

// Records why start-up failed (the first reason given wins) and answers false, so that a
// failing step can `return FailStartup(...)`.
bool FailStartup(const std::string& line);

// The files the client cannot start without, looked for in the working directory, which must
// be the data tree; false (and the failure recorded) when one is missing, or when the main
// font is not a font that can be read: without it no text at all would show.
bool CheckDataTree();
// A display to show the window on (see platform::ChooseVideoDriver); false (and the failure
// recorded) when there is none.
bool CheckDisplay();

// Writes the recorded failure (a general one when none was recorded) and answers the exit
// status. The record is cleared, for a later start in the same process (tests).
int ReportStartupFailure();

// The start-up of the client process: the data tree, the display, then InitApplication. When
// one fails, the failure is reported, whatever was made is released, and false comes back with
// the exit status to end with.
bool StartApplication(int* failureStatus);
