// The event reminders file over any bytes, and a reminder saved into it with any content, as the
// scripts may cut or break one. The input is the file, then (after the part separator) the
// content. Every replayed record holds terminated texts; every save writes the file, which
// replays to the saved reminder with its content made well-formed (a character cut at its end
// dropped, any other broken sequence replaced) and cut to the field as every read value is.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/code_page.h"
#include "support/scratch_data_root.h"
#include "windows/social/special_msg_ui.h"

namespace {

template <size_t N>
bool EventFuzzTerminated(const char (&field)[N]) {
    return strnlen(field, N) < N;
}

bool EventFuzzWhole(const UI::EventInfo& info) {
    return EventFuzzTerminated(info.Time) && EventFuzzTerminated(info.Name) &&
           EventFuzzTerminated(info.Link) && EventFuzzTerminated(info.Content);
}

std::string EventFuzzRead(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
        std::fclose(file);
    }
    return text;
}

// Whether every lead byte of the text is followed by the continuation bytes it announces, and
// no continuation byte stands alone.
bool EventFuzzWholeCharacters(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF8 ? 0
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC2 ? 2
                                             : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
        at += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzzsupport::SplitInput(data, size, 2);
    const std::string path = fuzzsupport::WriteScratchFile("/Settings/User/EventInfoSave.xml", parts[0]);
    CSpecialMsgUI* notices = CSpecialMsgUI::GetInstance();
    notices->LoadEventInfo();
    if (!EventFuzzWhole(notices->GetEventInfo())) __builtin_trap();

    UI::EventInfo saved{};
    saved.Flags = 2;
    saved.IsDay = 1;
    std::strcpy(saved.Time, "20:00");
    std::strcpy(saved.Name, "\xE5\x9F\x8E\xE6\x88\x98");
    std::strcpy(saved.Link, "a&b<c>\"d\"");
    platform::CopyUtf8Field(saved.Content, sizeof saved.Content, parts[1]);
    const std::string before = EventFuzzRead(path);
    notices->SaveEventInfo(saved);
    const std::string_view content(saved.Content, strnlen(saved.Content, sizeof saved.Content));
    const std::string written = platform::WellFormedUtf8(content);
    if (!EventFuzzWholeCharacters(written) || platform::WellFormedUtf8(written) != written) __builtin_trap();
    if (EventFuzzRead(path) == before) __builtin_trap();
    UI::EventInfo expected = saved;
    std::memset(expected.Content, 0, sizeof expected.Content);
    platform::CopyUtf8Field(expected.Content, sizeof expected.Content, written);
    notices->LoadEventInfo();
    if (std::memcmp(&notices->GetEventInfo(), &expected, sizeof expected) != 0) __builtin_trap();
    CSpecialMsgUI::DestroyInstance();
    return 0;
}
