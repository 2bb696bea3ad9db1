/*
 * Makes the instance on demand; nulling the pointer after deletion lets a later GetInstance build
 * a fresh one.
 */
#include "windows/ui_helper.h"

UIHelper* UIHelper::instance_ = nullptr;

UIHelper* UIHelper::GetInstance() {
    if (!instance_) instance_ = new UIHelper();
    return instance_;
}

void UIHelper::DestroyInstance() {
    delete GetInstance();
    instance_ = nullptr;
}
