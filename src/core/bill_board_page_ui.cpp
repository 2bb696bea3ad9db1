/*
 * Keeps the login page as one object built at first call.
 */
#include "core/bill_board_page_ui.h"

CBillBoardPageUI* CBillBoardPageUI::GetInstance() {
    static CBillBoardPageUI instance;
    return &instance;
}
