#pragma once
#include "app/manage_base.h"

// A screen that waits for the server's scene switch. Nothing asks for it yet; it keeps its
// place among the modules.
class CWaittingModule : public IManageBase {
public:
    // The waiting line in blue.
    void Render() override;
    // The message pump; a lost connection switches to the disconnect box.
    void TickUI() override;
};
