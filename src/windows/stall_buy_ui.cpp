/*
 * Remembers a stall's seller as an object reference, resolves it through the registry at each
 * request, and hides the window when that object is removed.
 */
#include "windows/stall_buy_ui.h"

#include "core/main_module.h"
#include "world/player.h"

void StallBuyUI::SetSeller(CPlayer* seller) { seller_ = ObjectRef::Of(seller); }

CPlayer* StallBuyUI::GetSeller() const { return GetMainModule().registry.ResolvePlayer(seller_); }

bool StallBuyUI::IsSeller(const CPlayer* player) const {
    return player != nullptr && ObjectRef::Of(player) == seller_;
}

void StallBuyUI::OnObjectRemoved(const ObjectRef& removed) {
    if (removed != seller_) return;
    Close();
    Show(false);
}
