// The floating numbers over an object: hits, misses and heals, rising for 4.4 seconds.
#include <algorithm>
#include <climits>
#include <string>

#include "data/text_convert.h"
#include "data/text_table.h"
#include "state/scene_registry.h"
#include "world/name_text.h"
#include "world/player.h"

namespace {

// The counter slot 0 counts with when every slot runs, and the most the slot before a newly
// taken one keeps.
constexpr int32_t kPreviousSlotTicks = 90;
// Where a number stands from the screen position.
constexpr int kNumberLeft = 20;
constexpr int kNumberRise = 100;

// How one style is drawn; both pointers refer to string literals, so a copy stays valid.
struct NumberLook {
    const char* format;  // null: the text of "Evadable"
    const char* font;
};

// Hits and misses use one font over the main player and another over everyone else; heals look the
// same over both. An unknown style is drawn as a normal hit.
NumberLook DamageNumberLook(int32_t style, bool overMainPlayer) {
    switch (style) {
        case CGameObject::kDamageCritical:
            return {"%d", overMainPlayer ? "T_criticalattackfont" : "T_crisdeffont"};
        case CGameObject::kDamageMiss:
            return {nullptr, overMainPlayer ? "T_missattackfont" : "T_missdeffont"};
        case CGameObject::kDamageHealHP:
            return {"+%d", "T_healHPfont"};
        case CGameObject::kDamageHealMP:
            return {"+%d", "T_healMPfont"};
        default:
            return {"%d", overMainPlayer ? "T_normalattackfont" : "T_normaldeffont"};
    }
}

}  // namespace

// Takes the first slot that has run out, or else the one with the fewest ticks left, the lower
// slot on a tie: 40, 25, 25 gives slot 1. The value waits as pending until ShowDamageNumber starts
// it, and a second call before that gets the same slot. The style starts as normal, so a caller
// wanting another sets it after this call.
int32_t CGameObject::AddDamageNumber(int32_t value) {
    int32_t slot = -1;
    for (int32_t n = 0; n < kDamageSlots && slot == -1; ++n)
        if (damageTicks[n] <= 0) slot = n;
    if (slot == -1) {
        slot = 0;
        int32_t least = std::min(damageTicks[0], kDamageNumberTicks);
        for (int32_t n = 1; n < kDamageSlots; ++n) {
            if (damageTicks[n] < least) {
                least = damageTicks[n];
                slot = n;
            }
        }
    }
    damagePending[slot] = value;
    damageStyles[slot] = kDamageNormal;
    // The neighbour is cut short to make room: at 120 ticks it drops to 90, which moves it 30
    // pixels up and ends it sooner.
    if (slot > 0 && damageTicks[slot - 1] > kPreviousSlotTicks) damageTicks[slot - 1] = kPreviousSlotTicks;
    return slot;
}

// Starts the slot's full run with the pending value. The pending value is then zeroed, so showing
// the slot again without a new add shows 0.
void CGameObject::ShowDamageNumber(int32_t slot) {
    if (slot < 0 || slot >= kDamageSlots) return;
    damageTicks[slot] = kDamageNumberTicks;
    damageShown[slot] = damagePending[slot];
    damagePending[slot] = 0;
}

void CGameObject::ClearDamageNumbers() {
    for (int32_t n = 0; n < kDamageSlots; ++n) {
        damageStyles[n] = kDamageMiss;
        damageShown[n] = 0;
        damagePending[n] = 0;
        // Zero ticks is what keeps a slot from being drawn and makes it free for AddDamageNumber.
        damageTicks[n] = 0;
    }
}

void CGameObject::DrawDamageNumbers() {
    const bool overMainPlayer = this == static_cast<CGameObject*>(MainPlayer);
    const int left = LabelPixel(screenPosition[0]) - kNumberLeft;
    const int top = LabelPixel(screenPosition[1]) - kNumberRise;
    for (int32_t n = 0; n < kDamageSlots; ++n) {
        if (damageTicks[n] <= 0) continue;
        const NumberLook look = DamageNumberLook(damageStyles[n], overMainPlayer);
        const TemplateFontText* font = FindTemplateFont(look.font);
        if (font == nullptr) continue;
        // The ticks left are the distance still to rise: with top at 300, a number at 90 ticks
        // stands at 390 and reaches 300 as they run out.
        const int y = top + damageTicks[n];
        // The number shows negated: a hit of 120 reads -120, a heal sent as -50 reads +50.
        const int32_t shown = damageShown[n] == INT32_MIN ? INT32_MAX : -damageShown[n];
        if (look.format == nullptr) {
            const std::string text = WideToAnsi(TextTable::Instance()->GetMessage("Evadable"));
            // The text goes through "%s" so that a percent sign in it is not read as a format.
            DrawNameText(*font, left, y, "%s", text.c_str());
        } else {
            // The heal formats write the plus themselves. INT32_MIN has no positive counterpart,
            // so it is shown as INT32_MAX.
            DrawNameText(*font, left, y, look.format, shown);
        }
    }
}
