#include "windows/ui_helper.h"

namespace {
UIHelper* g_instance = nullptr;
}

UIHelper* UIHelper::GetInstance() {
    if (!g_instance) g_instance = new UIHelper();
    return g_instance;
}

void UIHelper::DestroyInstance() {
    delete GetInstance();
    g_instance = nullptr;
}
