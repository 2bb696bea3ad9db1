#include "windows/quest_info_ui.h"

namespace {
QuestInfoUI* g_instance = nullptr;
}

QuestInfoUI* QuestInfoUI::GetInstance() {
    if (!g_instance) g_instance = new QuestInfoUI();
    return g_instance;
}

void QuestInfoUI::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool QuestInfoUI::HasInstance() { return g_instance != nullptr; }

void QuestInfoUI::Init() {}
