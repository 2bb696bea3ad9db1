/*
 * Supplies the social handlers with texts, names and the in-game test; a key without a text yields
 * an empty string, so callers need no null check.
 */
#include "handlers/social_notice.h"

#include "data/text_table.h"
#include "platform/win/code_page.h"
#include "protocol/message_reader.h"
#include "state/module_request.h"

const wchar_t* SocialText(const char* key) {
    const wchar_t* text = TextTable::Instance()->GetMessage(key);
    return text != nullptr ? text : L"";
}

std::wstring SocialName(const MessageReader& m, size_t offset, size_t width) {
    char name[128];
    // A width of 64 gives a limit of 65 bytes; widths of 0 or from 128 up get the whole buffer.
    m.Text(offset, width, name, width != 0 && width < sizeof name ? width + 1 : sizeof name);
    return platform::AnsiToWideText(name);
}

bool SocialInGame() { return g_nCurModuleID == MODULE_MAIN; }
