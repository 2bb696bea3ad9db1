// The event reminders file over any bytes: every replayed record holds terminated texts, and a
// reminder saved afterwards (over what a bad file left) is the one the next replay ends on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::WriteScratchFile("/Settings/User/EventInfoSave.xml",
                                  std::string_view(reinterpret_cast<const char*>(data), size));
    CSpecialMsgUI* notices = CSpecialMsgUI::GetInstance();
    notices->LoadEventInfo();
    if (!EventFuzzWhole(notices->GetEventInfo())) __builtin_trap();

    UI::EventInfo saved{};
    saved.Flags = 2;
    saved.IsDay = 1;
    std::strcpy(saved.Time, "20:00");
    std::strcpy(saved.Name, "\xE5\x9F\x8E\xE6\x88\x98");
    std::strcpy(saved.Link, "a&b<c>\"d\"");
    std::strcpy(saved.Content, "x");
    notices->SaveEventInfo(saved);
    notices->LoadEventInfo();
    if (std::memcmp(&notices->GetEventInfo(), &saved, sizeof saved) != 0) __builtin_trap();
    CSpecialMsgUI::DestroyInstance();
    return 0;
}
