/*
 * Loads the main player's title list, records which title is worn and tells the player about both
 * identified and changed titles. List and worn title live in the player's titleList, which is
 * updated before the events go out, so listeners read the new state. Notices are built through a
 * callback and cost nothing when nobody listens.
 */
#include "handlers/title_cases.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/text_table.h"
#include "handlers/notice_text.h"
#include "handlers/social_notice.h"
#include "protocol/log_print.h"
#include "protocol/message_reader.h"
#include "sbase/log.h"
#include "state/module_request.h"
#include "state/scene_registry.h"
#include "world/player.h"
#include "world/title_list.h"
#include "world/world_events.h"

namespace {

constexpr size_t kTitleCount = 8;
constexpr size_t kTitleEntries = 12;
// A title's notice keeps at most this many characters.
constexpr size_t kNoticeLimit = 260;

bool InTitleScreen() { return g_nCurModuleID == MODULE_MAIN; }

// `text` builds the notice only while someone listens for notices.
template <class Text>
void TellTitleNotice(const Text& text) {
    // Declared outside the callback because the callback returns a pointer into it; the string has
    // to live until the event has been raised.
    std::wstring line;
    PostSocialNotice(PERSONAL_MSG_OTHER, [&] {
        line = text();
        if (line.size() > kNoticeLimit) line.resize(kNoticeLimit);
        return line.c_str();
    });
}

}  // namespace

void OnDesignateInfo(const NetPacket& packet) {
    LogPrint("_MSG_DESIGNATE_INFO");
    if (!InTitleScreen() || MainPlayer == nullptr) return;
    MessageReader m(packet);
    const int32_t count = m.I32(kTitleCount);
    // Yields the number of entries the message can back, so a claim that differs from it, such as
    // 10 titles with bytes for 6, drops the list whole.
    const size_t held = m.BoundCount(count, kTitleEntries, sizeof(TitleEntry), SIZE_MAX);
    if (count < 0 || static_cast<size_t>(count) != held) {
        sbase::LogMsg("_MSG_DESIGNATE_INFO of %zu bytes claims %d titles; dropped", m.Size(), count);
        return;
    }
    std::vector<TitleEntry> entries(held);
    // An empty list skips the copy but is still loaded, with a count of 0.
    if (held > 0) m.Bytes(kTitleEntries, held * sizeof(TitleEntry), entries.data());
    MainPlayer->titleList.Load(m.I32(4), entries.size(), entries.data());
    WorldEvents().Raise(TitlesListed{});
}

void OnIdentifyDesig(const NetPacket& packet) {
    LogPrint("_MSG_IDENTIFY_DESIG");
    if (!InTitleScreen()) return;
    const int32_t titleId = MessageReader(packet).I32(4);
    TellTitleNotice([titleId] {
        const wchar_t* name = TextTable::Instance()->GetDesigName(titleId);
        // A title without a name leaves the brackets empty instead of passing null to JoinText.
        return JoinText({SocialText("Success_Identify"), L"[", name != nullptr ? name : L"", L"]",
                         SocialText("Designation")});
    });
}

void OnChangeDesig(const NetPacket& packet) {
    LogPrint("_MSG_CHANGE_DESIG");
    const int32_t titleId = MessageReader(packet).I32(4);
    if (InTitleScreen() && MainPlayer != nullptr) {
        // Id 0 means no title is worn, and the notice then uses the "HideDesigSuccess" text.
        MainPlayer->titleList.Wear(titleId);
        TellTitleNotice(
            [titleId] { return SocialText(titleId != 0 ? "ChangeDesigSuccess" : "HideDesigSuccess"); });
    }
    // Stands outside the test above, so it is raised even when there is no main player.
    WorldEvents().Raise(ValuesChanged{});
}
