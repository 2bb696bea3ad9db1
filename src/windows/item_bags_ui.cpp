#include "windows/item_bags_ui.h"

#include "core/scene_registry.h"
#include "msg/appearance_show_request.h"
#include "msg/message_id.h"
#include "msg/request.h"
#include "world/player.h"

void ItemBagsUI::SendAppearanceFlag() {
    // Without a worn appearance item there is nothing to hide, whatever the check box says.
    const ItemRecord* worn = MainPlayer ? MainPlayer->GetEquipment(EQUIP_STYLISH) : nullptr;
    const bool wearing = worn && worn->base;
    MsgAppearanceShow request = MakeRequest<MsgAppearanceShow>(MSG_APPEARANCE_SHOW);
    request.show = wearing && appearanceHidden_ ? 0 : 1;
    SendRequest(request);
}
