/*
 * Supplies the defaults modules inherit: entering and releasing just flip the ready flag, and
 * events count as handled.
 */
#include "app/manage_base.h"

bool IManageBase::OnEvent(UI::GUIEvent*) { return true; }

void IManageBase::Enter() { ready = true; }

void IManageBase::Release() { ready = false; }

bool IManageBase::IsReady() { return ready; }

void IManageBase::OnKeyDown(int32_t) {}

void IManageBase::OnReserved(int32_t) {}
