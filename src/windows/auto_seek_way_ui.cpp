/*
 * Builds the single window on first request; Init does nothing.
 */
#include "windows/auto_seek_way_ui.h"

CAutoSeekWayUI* CAutoSeekWayUI::GetInstance() {
    static CAutoSeekWayUI instance;
    return &instance;
}

void CAutoSeekWayUI::Init() {}
