#include "windows/quest_info_ui.h"

QuestInfoUI* QuestInfoUI::instance_ = nullptr;

QuestInfoUI* QuestInfoUI::GetInstance() {
    if (!instance_) instance_ = new QuestInfoUI();
    return instance_;
}

void QuestInfoUI::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

bool QuestInfoUI::HasInstance() { return instance_ != nullptr; }

void QuestInfoUI::Init() {}
