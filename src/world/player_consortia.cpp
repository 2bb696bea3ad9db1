#include <algorithm>
#include <cstring>

#include "core/scene_registry.h"
#include "platform/win/code_page.h"
#include "windows/consortia_ui.h"
#include "world/consortia_requests.h"
#include "world/player.h"

namespace {

// The creation record as far as the message holds it; the rest stays zero.
MsgConsortiaCreate ReadCreationRecord(const uint8_t* message, size_t size) {
    MsgConsortiaCreate record;
    std::memset(&record, 0, sizeof record);
    if (message != nullptr) std::memcpy(&record, message, std::min(size, sizeof record));
    return record;
}

template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

}  // namespace

void CPlayer::SetConsortia(const uint8_t* message, size_t size) {
    const MsgConsortiaCreate record = ReadCreationRecord(message, size);
    consortia = std::make_unique<Consortia>();
    if (this == MainPlayer) consortia->FeedWindow();
    platform::CopyAnsiField(consortia->name, sizeof consortia->name, FieldText(record.guildName));
    platform::CopyAnsiField(consortia->proclamation, sizeof consortia->proclamation,
                            FieldText(record.proclamation));
    // The rows of a guild the record replaces go with it.
    if (CConsortiaUI* window = consortia->Window()) {
        window->ClearMemberList();
        window->ShowGuild(*consortia);
    }
    ConsortiaMember leader;
    std::memcpy(&leader, record.leader, sizeof leader);
    leader.SetName(std::string(FieldText(leader.name)));
    consortia->SetMember(leader);
}

void CPlayer::UpdateConsortia(const uint8_t*, size_t) {
    // The message's layout beyond its header is not known: the values stay as they are.
    if (consortia == nullptr) consortia = std::make_unique<Consortia>();
    if (this == MainPlayer) consortia->FeedWindow();
    if (CConsortiaUI* window = consortia->Window()) window->ShowGuild(*consortia);
    guildTitleFlag = 1;
    SetConsortiaTitle(std::string(FieldText(consortia->name)).c_str());
}

void CPlayer::DeleteConsortia() {
    if (consortia == nullptr) return;
    consortia->Leave(*this);
    consortia.reset();
}

const ConsortiaMember* CPlayer::FindConsortiaMember(const std::string& memberName) const {
    return consortia != nullptr ? &consortia->FindMember(memberName) : nullptr;
}

void CPlayer::SetAltarInfo(std::span<const AltarValue> values) {
    altars.clear();
    for (const AltarValue& altar : values) altars[altar.altarId] = altar.value;
}

void RemoveMainPlayerConsortiaMember(const std::string& memberName) {
    if (MainPlayer != nullptr && MainPlayer->consortia != nullptr)
        MainPlayer->consortia->RemoveMember(memberName);
}
