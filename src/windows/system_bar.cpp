/*
 * Fades the request button step by step: three waiting steps after a first empty one leave alpha
 * near 0.7.
 */
#include "windows/system_bar.h"

void SystemBar::SetRequestButton(bool on) {
    if (!requestSeen_) {
        requestSeen_ = true;
        firstRequestValue_ = on;
    } else if (on && on != firstRequestValue_) {
        requestAlpha_ -= 0.1f;
    } else if (!on) {
        requestAlpha_ = 1.0f;
    }
    requestShown_ = on;
}
