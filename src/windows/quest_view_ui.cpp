#include "windows/quest_view_ui.h"

namespace {
QuestViewUI* g_instance = nullptr;
}

QuestViewUI* QuestViewUI::GetInstance() {
    if (!g_instance) g_instance = new QuestViewUI();
    return g_instance;
}

void QuestViewUI::DestroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool QuestViewUI::HasInstance() { return g_instance != nullptr; }

void QuestViewUI::Init() {}
