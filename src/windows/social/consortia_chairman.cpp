/*
 * Sends the chairman duty for chairCandidate; an empty candidate sends nothing.
 */
#include "windows/social/consortia_ui.h"
#include "world/consortia.h"
#include "world/consortia_requests.h"

void CConsortiaUI::SendChangeChairman() {
    if (!chairCandidate.empty()) SendConsortiaDuty(chairCandidate, ConsortiaMember::kChairman);
}
