#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/render_target_pixels.h"

// The Print Screen hot key: the game window's picture saved as a 24-bit Windows bitmap under
// "./ScreensHot/" of the working folder, named after the local time to the second (a second
// picture within the same second replaces the first).

// A picture of the GUI's screen size (width x height) from the frame's pixels, top left first;
// what the frame does not cover is black. Rows go bottom up, each padded to four bytes. Empty
// for a size of 0 or less.
std::vector<uint8_t> EncodeScreenshotBmp(const platform::d3d9::RenderTargetPixels& frame, int32_t width,
                                         int32_t height);
// "./ScreensHot/<year>-<month>-<day>-<hour>-<minute>-<second>.bmp" of the calendar time in
// local time.
std::string ScreenshotPath(int64_t calendarTime);
// Reads the current frame back from the device and writes it at the given size. A step that
// fails tells the player in a message box and abandons the picture; false then.
bool SaveScreenshot(IDirect3DDevice9* device, int32_t width, int32_t height);
// The hot key's picture: SaveScreenshot of the engine's device at the GUI screen's size.
bool TakeScreenshot();
