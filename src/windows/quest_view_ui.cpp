/*
 * Creates the single quest view on first request; after DestroyInstance the next GetInstance makes
 * a new one.
 */
#include "windows/quest_view_ui.h"

QuestViewUI* QuestViewUI::instance_ = nullptr;

QuestViewUI* QuestViewUI::GetInstance() {
    if (!instance_) instance_ = new QuestViewUI();
    return instance_;
}

void QuestViewUI::DestroyInstance() {
    delete instance_;
    instance_ = nullptr;
}

bool QuestViewUI::HasInstance() { return instance_ != nullptr; }

void QuestViewUI::Init() {}
