/*
 * Saves the rendered frame as a bitmap file. TakeScreenshot finds the device and the screen size,
 * SaveScreenshot reads the pixels back, has EncodeScreenshotBmp build the whole file in memory,
 * and writes it to the path ScreenshotPath names. The first step that fails shows a message box
 * and ends the run with false, so the chat line appears only after a complete write.
 */
#include "windows/status/screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/text_table.h"
#include "platform/win/clock.h"
#include "platform/win/data_file.h"
#include "platform/win/message_box.h"
#include "state/engine_handles.h"
#include "state/module_request.h"
#include "ui/igui_manager.h"
#include "v3d/core/vela3d_lib.h"
#include "v3d/d3d9/d3d9_render_system.h"
#include "windows/social/chat_ui.h"

namespace {

#pragma pack(push, 1)
// The one-byte packing matters here: with normal alignment the 32-bit size would move from offset
// 2 to 4 and the header would grow from 14 to 16 bytes.
struct BmpFileHeader {
    uint16_t type = 0x4D42;  // "BM"
    uint32_t size = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t pixelOffset = 0;
};
// The defaults describe one plane of uncompressed 24-bit colour without a palette; the encoder
// fills in only the dimensions and the image size.
struct BmpInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;  // positive: the bottom row comes first
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPixelsPerMetre = 0;
    int32_t yPixelsPerMetre = 0;
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;
};
#pragma pack(pop)
// Both headers are copied into the file byte for byte, so their sizes in memory must equal those
// in the format.
static_assert(sizeof(BmpFileHeader) == 14);
static_assert(sizeof(BmpInfoHeader) == 40);

// A larger screen than any display gives is a broken GUI rectangle, not a picture to allocate.
constexpr int32_t kLargestSide = 16384;

void ShowError(const char* text) { platform::MessageBoxAnsi(text, "Error", platform::MB_OK); }

}  // namespace

std::vector<uint8_t> EncodeScreenshotBmp(const platform::d3d9::RenderTargetPixels& frame, int32_t width,
                                         int32_t height) {
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return {};
    // Rounds the row up to a multiple of four: a width of 5 needs 15 bytes and gets 16, while a
    // width of 4 needs 12 and stays at 12.
    const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    const size_t imageBytes = rowBytes * size_t(height);
    BmpFileHeader file;
    file.pixelOffset = sizeof(BmpFileHeader) + sizeof(BmpInfoHeader);
    // The side limit keeps this within 32 bits: 16384 x 16384 pixels take 805306368 bytes plus 54
    // for the headers.
    file.size = static_cast<uint32_t>(file.pixelOffset + imageBytes);
    BmpInfoHeader info;
    info.width = width;
    info.height = height;
    info.imageSize = static_cast<uint32_t>(imageBytes);

    // The zero fill supplies both the row padding and the black of the area outside the frame.
    std::vector<uint8_t> bytes(file.pixelOffset + imageBytes, 0);
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    // A frame whose pixel count does not match its own dimensions is not read at all; the picture
    // then stays black.
    const bool whole = frame.pixels.size() == size_t(frame.width) * size_t(frame.height);
    const int32_t coveredWidth = whole ? std::min(width, frame.width) : 0;
    const int32_t coveredHeight = whole ? std::min(height, frame.height) : 0;
    for (int32_t y = 0; y < coveredHeight; ++y) {
        // Turns the rows over: with a height of 600, frame row 0 lands in file row 599.
        uint8_t* row = bytes.data() + file.pixelOffset + size_t(height - 1 - y) * rowBytes;
        for (int32_t x = 0; x < coveredWidth; ++x) {
            const uint32_t pixel = frame.At(x, y);
            // The file wants blue, green, red, which are the pixel's bytes from the lowest up:
            // 0xFF102030 is stored as 30 20 10, and the top byte is dropped.
            row[x * 3 + 0] = static_cast<uint8_t>(pixel);
            row[x * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(pixel >> 16);
        }
    }
    return bytes;
}

std::string ScreenshotPath(int64_t calendarTime) {
    const auto seconds = static_cast<std::time_t>(calendarTime);
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[128];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024 and 01.
    std::snprintf(name, sizeof name, "./ScreensHot/%4d-%02d-%02d-%02d-%02d-%02d.bmp", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return name;
}

bool TakeScreenshot() {
    v3d::vela3DLib* root = v3d::get_root();
    // Without an engine root, or with another kind of render system, the device passed on is null.
    auto* system = root ? dynamic_cast<v3d::D3D9RenderSystem*>(root->get_render_system()) : nullptr;
    // The picture has the GUI screen's size; the frame fills it from the top left.
    const UI::GUIRect screen = g_pGUIManager ? g_pGUIManager->GetRect() : UI::GUIRect{};
    if (!SaveScreenshot(system ? system->get_device() : nullptr,
                        static_cast<int32_t>(std::lround(screen.Width())),
                        static_cast<int32_t>(std::lround(screen.Height()))))
        return false;
    // In the game the chat history says where the picture went.
    if (CChatUI* chat = CChatUI::Find(); chat && g_nCurModuleID == MODULE_MAIN)
        chat->AddMessage(TextTable::Instance()->GetMessage("ScreensHotText"), -1, 0, 0, CHAT_SYSTEM, 0);
    return true;
}

bool SaveScreenshot(IDirect3DDevice9* device, int32_t width, int32_t height) {
    const platform::d3d9::RenderTargetPixels frame = platform::d3d9::ReadRenderTarget(device);
    // No pixels means that the read-back failed; stopping here keeps an all-black picture from
    // being saved in its place.
    if (frame.pixels.empty()) {
        ShowError("GetDIBits");
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeScreenshotBmp(frame, width, height);
    if (bytes.empty()) {
        ShowError("hbmScreen");
        return false;
    }
    // fopen creates no folders, so the folder has to be made first.
    platform::CreateDirectoryPath("./ScreensHot");
    const std::string path = ScreenshotPath(platform::CalendarTime());
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        ShowError("CreateFile");
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so its result counts as well. It is
    // tested first so that the file is closed even after a short write.
    if (std::fclose(out) != 0 || !written) {
        ShowError("error");
        return false;
    }
    return true;
}
