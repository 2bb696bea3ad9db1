#include "windows/pickup_drops_ui.h"

#include "world/monster.h"

void PickupDropsUI::Fill(CMonster* monster) {
    monster_ = monster;
    Show(monster && monster->dropCount > 0);
}
