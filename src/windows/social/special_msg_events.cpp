// The event reminders the player keeps for the scripts: the file they are stored in, their replay
// and the notice window's piece of the script tables.
#include <cstring>

#include "platform/win/code_page.h"
#include "state/engine_handles.h"
#include "ui/igui_manager.h"
#include "ui/script_game.h"
#include "ui/user_settings_file.h"
#include "windows/social/special_msg_ui.h"

namespace {

constexpr int32_t kEventScriptEventType = 4;
// The scripts read the reminder made current just before.
constexpr int32_t kEventReplayScriptEvent = 103;

// A field as it is written: the file is read by the lead bytes' word, so a value ending inside a
// character would swallow its closing quote, and a broken one inside the value the bytes after
// it; the file would no longer read back, and no reminder could be saved into it. The scripts
// cut their texts by bytes: the character cut at the end goes, any other broken one becomes
// U+FFFD.
template <size_t N>
std::string EventFieldText(const char (&field)[N]) {
    return platform::WellFormedUtf8(std::string_view(field, strnlen(field, N)));
}

template <size_t N>
void ReadEventField(const TiXmlElement& element, const char* name, char (&field)[N]) {
    if (const char* value = element.Attribute(name)) platform::CopyUtf8Field(field, N, value);
}

class EventReminderScriptPiece : public UI::IScriptNotice {
public:
    const UI::EventInfo& GetEventInfo() override {
        static const UI::EventInfo none{};
        const CSpecialMsgUI* window = CSpecialMsgUI::Find();
        return window ? window->GetEventInfo() : none;
    }
    void SaveEventInfo(const UI::EventInfo& info) override {
        if (CSpecialMsgUI* window = CSpecialMsgUI::Find()) window->SaveEventInfo(info);
    }
    void LoadEventInfo() override {
        if (CSpecialMsgUI* window = CSpecialMsgUI::Find()) window->LoadEventInfo();
    }
};

}  // namespace

void CSpecialMsgUI::SaveEventInfo(const UI::EventInfo& info) {
    UserSettingsFile file(kEventFileName, "EventInfoSave", 0);
    TiXmlElement* root = file.OpenRootForWriting();
    if (info.Flags == 1 || info.Flags == 3) root->Clear();
    auto* element = new TiXmlElement(info.IsDay != 0 ? "DayInfo" : "WeekInfo");
    element->SetAttribute("Flags", info.Flags);
    element->SetAttribute("IsDay", info.IsDay != 0 ? 1 : 0);
    element->SetAttribute("Time", EventFieldText(info.Time).c_str());
    element->SetAttribute("Name", EventFieldText(info.Name).c_str());
    element->SetAttribute("Link", EventFieldText(info.Link).c_str());
    element->SetAttribute("Content", EventFieldText(info.Content).c_str());
    root->LinkEndChild(element);
    file.Save();
}

void CSpecialMsgUI::LoadEventInfo() {
    UserSettingsFile file(kEventFileName, "EventInfoSave", 0);
    const TiXmlElement* root = file.OpenRootForReading();
    if (!root) return;
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        UI::EventInfo info{};
        int value = 0;
        if (element->QueryIntAttribute("Flags", &value) == TIXML_SUCCESS)
            info.Flags = static_cast<uint8_t>(value);
        value = 0;
        info.IsDay = element->QueryIntAttribute("IsDay", &value) == TIXML_SUCCESS && value != 0 ? 1 : 0;
        ReadEventField(*element, "Time", info.Time);
        ReadEventField(*element, "Name", info.Name);
        ReadEventField(*element, "Link", info.Link);
        ReadEventField(*element, "Content", info.Content);
        eventInfo_ = info;
        if (!g_pGUIManager) continue;
        UI::GUIEvent event;
        event.type = kEventScriptEventType;
        event.scriptEvent = kEventReplayScriptEvent;
        g_pGUIManager->BroadcastScriptEvent(&event);
    }
}

UI::IScriptNotice* NoticeScriptPiece() {
    static EventReminderScriptPiece piece;
    return &piece;
}
