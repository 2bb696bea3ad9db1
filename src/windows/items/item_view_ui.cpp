/*
 * Composes the text of the item tooltip from an item record, sizes the window to that text and
 * places it beside a screen point. BuildTooltip has NameLine and AttributeText compose coloured
 * strings, stacks the texts from top to bottom and stretches the window to fit them. ShowAt reads
 * the size this stacking leaves behind, so it has to run after BuildTooltip; ShowBeside calls them
 * in that order. Colours travel inside the strings as codes, and the main player's level, class,
 * sex and faction decide which requirement lines turn red.
 */
#include "windows/items/item_view_ui.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "data/constant_tables.h"
#include "data/item_append.h"
#include "data/item_base.h"
#include "data/item_manager.h"
#include "data/item_record.h"
#include "data/text_table.h"
#include "platform/win/clock.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/scene_registry.h"
#include "ui/gui_button.h"
#include "ui/gui_text.h"
#include "ui/gui_window.h"
#include "ui/igui_manager.h"
#include "windows/skills/skill_view_window_ui.h"
#include "world/player.h"

namespace {

const wchar_t* const kTooltipWhite = L"|cffffffff";
const wchar_t* const kTooltipYellow = L"|cffffff00";
const wchar_t* const kTooltipRed = L"|cffff0000";
// Between class names.
constexpr wchar_t kTooltipClassSeparator = L'\u3001';
// The GUI's text formats: wrapping, centred, right-aligned.
constexpr uint32_t kTooltipWrap = 16;
constexpr uint32_t kTooltipWrapCentred = 17;
constexpr uint32_t kTooltipWrapRight = 18;
// Gaps of a consumable's tooltip: below the name, above the attributes, below the window.
constexpr float kTooltipNameGap = 5.0f;
constexpr float kTooltipAttrGap = 2.0f;
constexpr float kTooltipBottomGap = 10.0f;
// Price kinds of a record's price list.
constexpr uint8_t kTooltipBoundGoldPrice = 1;
constexpr uint8_t kTooltipMoneyPrice = 2;
constexpr uint8_t kTooltipStonePrice = 3;

const wchar_t* TooltipMessage(const char* key) { return TextTable::Instance()->GetMessage(key); }
const wchar_t* TooltipDescription(const char* key) { return TextTable::Instance()->GetEquipDescription(key); }

// Percentages are held as fractions: 0.125 with `percent` set gives "12.5%", while 2.5 without it
// gives "2.5".
std::wstring TooltipDecimal(double value, bool percent) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, percent ? L"%.1f%%" : L"%.1f", percent ? value * 100.0 : value);
    return buffer;
}

bool TooltipIsConsumable(const ItemBase& base) { return base.slotType == EquipSlotConsumeItem; }

// One attribute row of the item table: its text key and the per-level value it shows.
enum class TooltipValueForm { Whole, OneDecimal, Percent };
// Exactly one of the two member pointers is set in each row of the table below.
// TooltipAttributeText tests `whole` first and otherwise follows `decimal` unchecked, so a row
// with neither would dereference a null member pointer.
struct TooltipAttribute {
    const char* key;
    const std::vector<int32_t> ItemBase::*whole;
    const std::vector<float> ItemBase::*decimal;
    // Matters for decimal rows alone, where Percent is told apart from the rest; whole rows are
    // printed as integers without a look at it.
    TooltipValueForm form;
};

// The order here is the order of the lines in the tooltip. AttributeText walks the whole table, so
// a new attribute needs a row here and a text for its key, but no other code.
const TooltipAttribute kTooltipAttributes[] = {
    {"MaxHPD", &ItemBase::maxHP, nullptr, TooltipValueForm::Whole},
    {"MaxMPD", &ItemBase::maxMP, nullptr, TooltipValueForm::Whole},
    {"Attack", &ItemBase::attack, nullptr, TooltipValueForm::Whole},
    {"AttackRadius", nullptr, &ItemBase::attackRadius, TooltipValueForm::OneDecimal},
    {"AttackSpeed", nullptr, &ItemBase::attackSpeed, TooltipValueForm::OneDecimal},
    {"Defence", &ItemBase::defence, nullptr, TooltipValueForm::Whole},
    {"HitD", &ItemBase::hit, nullptr, TooltipValueForm::Whole},
    {"MissD", &ItemBase::miss, nullptr, TooltipValueForm::Whole},
    {"PhysicalDamageD", nullptr, &ItemBase::physicalDamage, TooltipValueForm::Percent},
    {"MagicDamage", nullptr, &ItemBase::magicDamage, TooltipValueForm::Percent},
    {"AcceptCure", nullptr, &ItemBase::acceptCure, TooltipValueForm::Percent},
    {"Cure", nullptr, &ItemBase::cure, TooltipValueForm::Percent},
    {"MagicAk", &ItemBase::magicAk, nullptr, TooltipValueForm::Whole},
    {"MagicRec", &ItemBase::magicRec, nullptr, TooltipValueForm::Whole},
    {"StateD", &ItemBase::state, nullptr, TooltipValueForm::Whole},
    {"StateImmunityD", &ItemBase::stateImmunity, nullptr, TooltipValueForm::Whole},
    {"InjureImbibe", &ItemBase::injureImbibe, nullptr, TooltipValueForm::Whole},
    {"FuryAddAk", &ItemBase::furyAddAk, nullptr, TooltipValueForm::Whole},
    {"FuryAddRec", &ItemBase::furyAddRec, nullptr, TooltipValueForm::Whole},
};

// The value of a level's row, or nothing when the level lies beyond the data's list.
bool TooltipAttributeText(const ItemBase& base, const TooltipAttribute& row, size_t index,
                          std::wstring& out) {
    // A zero counts as "does not have this attribute" and gives no line, the same as a level past
    // the end of the list. `out` is written only when the answer is true.
    if (row.whole) {
        const std::vector<int32_t>& values = base.*row.whole;
        if (index >= values.size() || values[index] == 0) return false;
        out = std::to_wstring(values[index]);
        return true;
    }
    const std::vector<float>& values = base.*row.decimal;
    if (index >= values.size() || values[index] == 0.0f) return false;
    out = TooltipDecimal(values[index], row.form == TooltipValueForm::Percent);
    return true;
}

// The line "<description of key> <value>" in the attribute text's own colour.
std::wstring TooltipValueLine(const std::wstring& colour, const char* key, const std::wstring& value) {
    // The closing white code ends the attribute colour, so that it does not run on into the next
    // line of the same text.
    return colour + TooltipDescription(key) + L" " + value + kTooltipWhite;
}

// How long until the expiry, borrowing across minutes, hours and days; nothing when it has passed.
std::wstring TooltipTimeLine(const ItemExpiryTime& expiry) {
    const time_t now = static_cast<time_t>(platform::CalendarTime());
    std::tm current{};
    // Without a readable current time there is nothing to subtract from, and the caller leaves out
    // the line when it gets an empty string.
    if (!localtime_r(&now, &current)) return {};
    std::tm until{};
    until.tm_sec = expiry.second;
    until.tm_min = expiry.minute;
    until.tm_hour = expiry.hour;
    until.tm_mday = expiry.monthDay;
    until.tm_mon = expiry.month;
    until.tm_year = expiry.year;
    // A negative flag lets mktime work out for itself whether daylight saving applies at that
    // moment.
    until.tm_isdst = -1;
    // The converted time only decides whether the expiry still lies ahead; the figures shown come
    // from the separate fields below.
    const time_t end = mktime(&until);
    if (end == static_cast<time_t>(-1) || end <= now) return {};

    // Worked through: from day 10, 23:50 to day 12, 01:10 the differences are -40 minutes, -22
    // hours and 2 days. Borrowing an hour gives 20 minutes and -23 hours, borrowing a day gives 1
    // hour and 1 day. Minutes must be settled before hours and hours before days, since each
    // borrow lowers the next unit.
    int32_t minutes = expiry.minute - current.tm_min;
    int32_t hours = expiry.hour - current.tm_hour;
    int32_t days = expiry.yearDay - current.tm_yday;
    if (minutes < 0) {
        minutes += 60;
        --hours;
    }
    if (hours < 0) {
        hours += 24;
        --days;
    }
    // A negative day count means the expiry falls in the next year, so the length of the current
    // year is added. In a year of 365 days, going from day 364 to day 1 gives -363 + 365 = 2.
    if (days < 0) {
        const int32_t year = current.tm_year + 1900;
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        days += leap ? 366 : 365;
    }
    return std::wstring(TooltipMessage("ThisItem")) + std::to_wstring(days) + TooltipMessage("Day") +
           std::to_wstring(hours) + TooltipMessage("Hour") + std::to_wstring(minutes) +
           TooltipMessage("Minute") + TooltipMessage("AutoDisappear");
}

// The break goes before a line and not after it, so the text never ends in a stray one. Appending
// an empty line to a text that has content therefore makes a blank row, which AttributeText uses
// to separate its sections.
void TooltipAppendLine(std::wstring& text, const std::wstring& line) {
    if (!text.empty()) text += L'\n';
    text += line;
}

float TooltipTextHeight(UI::GUIText* text) { return static_cast<float>(text->GetHeight()); }

// Puts the text's top at `top`, its height its text's; answers where it ends.
float TooltipPlace(UI::GUIText* text, float top) {
    UI::GUIRect rect = text->GetRelativeRect();
    rect.top = top;
    rect.bottom = top + TooltipTextHeight(text);
    // The placed size is the text's design size too: a later rescale of the screen must not read
    // the grown height as a stretch and draw the text off its place.
    text->SetBaseRect(rect);
    text->SetRect(rect);
    return rect.bottom;
}

}  // namespace

std::wstring ItemViewUI::FormatColor(const Color& colour) {
    // Each byte is the float times 255 truncated: the floats are what the GUI draws with.
    auto byte = [](float component) { return Color(component, 0.0f, 0.0f, 0.0f).r; };
    // "|c", eight digits and the terminator take 11 characters. A component of 0.5 becomes 127 and
    // is written as "7f".
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"|c%2x%2x%2x%2x", byte(colour.fa), byte(colour.fr), byte(colour.fg),
                  byte(colour.fb));
    return buffer;
}

bool ItemViewUI::Init() {
    // Item names in notices need the colours even when the tooltip itself cannot show.
    LoadItemColor(sbase::GetLocalizationRoot() + "/Settings/Sys/ItemColor.xml");
    // The window is a top-level element of a layout loaded before; its texts lie inside it.
    UI::IGUIElement* window = g_pGUIManager ? g_pGUIManager->GetElementById(kWindowId, false) : nullptr;
    if (!window) {
        sbase::LogMsg("ItemViewUI: window %d is missing", kWindowId);
        return false;
    }
    SetFrame(window);
    window->SetVisible(false);
    UI::GUIText* texts[] = {Require(nameText_, kNameTextId), Require(descText_, kDescTextId),
                            Require(groupText_, kGroupTextId), Require(sideText_, kSideTextId),
                            Require(attrText_, kAttrTextId)};
    // The lines below use all five pointers without a check, so an inert window has to stop here.
    // Init still answers true, and BuildTooltip tests IsInert again before it touches the texts.
    if (IsInert()) return true;
    texts[0]->textFormat = kTooltipWrapCentred;
    texts[1]->textFormat = kTooltipWrap;
    texts[3]->textFormat = kTooltipWrapRight;
    texts[4]->textFormat = kTooltipWrap;
    window->SetIgnoreMouse(true);
    window->SetTexture(nullptr);
    for (UI::GUIText* text : texts) {
        text->SetIgnoreMouse(true);
        text->SetTexture(nullptr);
    }
    // The cast gives null when the layout's element is not a GUIWindow, and such an element has no
    // close button to hide.
    if (auto* framed = dynamic_cast<UI::GUIWindow*>(window); framed && framed->GetCloseButton())
        framed->GetCloseButton()->SetVisible(false);
    return true;
}

// Dereferences `item.base` unchecked; BuildTooltip has made sure of it. A consumable takes its
// colour from the record, other items take theirs from the level table, and a level of 0 or one
// without an entry gives an empty name.
std::wstring ItemViewUI::NameLine(const ItemRecord& item) const {
    const ItemBase& base = *item.base;
    const std::wstring name = TextTable::Instance()->GetEquipName(base.nameKey.c_str());
    if (TooltipIsConsumable(base)) return FormatColor(item.GetNameColor()) + name + kTooltipWhite;
    const BaseColorEntry* entry = GetBaseColor(item.level);
    if (!entry || item.level == 0) return {};
    // Level 1 with an empty first append slot shows the bare name; a higher level, or level 1 with
    // a first append, puts the level's BaseName in front.
    const bool plain = item.level == 1 && item.appends[0] == nullptr;
    return FormatColor(entry->BaseColor) + (plain ? name : entry->BaseName + L" " + name) + kTooltipWhite;
}

// Builds the whole attribute block as one string: binding, class and level, sex, camp, attributes,
// prices, appends, split hint, expiry. It needs a non-null `item.base` and attrText_, both checked
// by BuildTooltip. It is not const because it uses up the split hint.
std::wstring ItemViewUI::AttributeText(const ItemRecord& item, bool sellPrices, int32_t priceMode) {
    const ItemBase& base = *item.base;
    const CPlayer* player = MainPlayer;
    const std::wstring colour = FormatColor(attrText_.Get()->fontColor);
    const bool consumable = TooltipIsConsumable(base);
    std::wstring text;

    if (item.bind)
        TooltipAppendLine(text, std::wstring(kTooltipYellow) + TooltipDescription("Binding") + kTooltipWhite);
    else
        TooltipAppendLine(text, TooltipDescription("UnBinding"));

    if (!base.classes.empty()) {
        // Without a main player there is nothing to compare with, so this requirement and the ones
        // below are never red.
        const bool tooLow = player && static_cast<int32_t>(player->level) < base.playLevel;
        const CSkillViewWindowUI* skills = CSkillViewWindowUI::Find();
        const size_t pages =
            static_cast<size_t>(skills ? skills->GetPageCount() : CSkillViewWindowUI::kClassPages);
        std::wstring line;
        bool red = tooLow;
        // A class list as long as the number of skill pages is taken to name every class, so no
        // names are listed and only the level can turn the line red.
        if (base.classes.size() == pages) {
            line = TooltipDescription("AllClass");
        } else {
            bool listed = false;
            for (int32_t id : base.classes) {
                // An entry of -1 names no class and adds nothing to the line, though it did count
                // towards the size compared above.
                if (id == -1) continue;
                if (player && id == player->playerClass) listed = true;
                if (!line.empty()) line += kTooltipClassSeparator;
                line += id >= 0 && id < kClassNameCount ? TooltipDescription(ClassNames[id])
                                                        : TextTable::Instance()->GetMessage("WStringNull");
            }
            red = red || (player && !listed);
        }
        line += L" ";
        line += TooltipMessage("Level1");
        line += std::to_wstring(base.playLevel);
        TooltipAppendLine(text, red ? kTooltipRed + line + kTooltipWhite : line);
    }
    TooltipAppendLine(text, L"");
    // A negative value means the item has no such restriction, so no line appears; the same holds
    // for the camp below.
    if (base.sexBind >= 0) {
        std::wstring line = TooltipDescription(base.sexBind == 0 ? "SexBind0" : "SexBind1");
        const bool red = player && base.sexBind != player->sex;
        TooltipAppendLine(text, red ? kTooltipRed + line + kTooltipWhite : line);
    }
    if (base.camp >= 0) {
        std::wstring line = TooltipDescription(base.camp == 0 ? "Camp0" : "Camp1");
        const bool red = player && base.camp != player->faction;
        TooltipAppendLine(text, red ? kTooltipRed + line + kTooltipWhite : line);
    }

    if (consumable) {
        const ForgeRecord* forge = ItemManager::Instance()->FindForge(base.id);
        if (forge && forge->materialRate != 0)
            TooltipAppendLine(
                text, TooltipDescription("AddProbability") + std::to_wstring(forge->materialRate) + L"%");
    } else if (item.level > 0) {
        // Levels start at 1 and the value lists at 0. The test for a level above 0 matters,
        // because level 0 would turn into a huge unsigned index.
        const auto index = static_cast<size_t>(item.level - 1);
        for (const TooltipAttribute& row : kTooltipAttributes) {
            std::wstring value;
            if (TooltipAttributeText(base, row, index, value))
                TooltipAppendLine(text, TooltipValueLine(colour, row.key, value));
        }
    }

    // Prices. A stack of many costly items passes 32 bits.
    if (priceMode == BasePrices) {
        const struct {
            const char* key;
            int32_t price;
        } prices[] = {{"Money", base.money}, {"BiJou", base.bijou}};
        for (const auto& price : prices) {
            // The count is multiplied in before the division, so rounding happens once for the
            // stack: price 7 and count 3 sell for 21 / 5 = 4, not for 3 times 1.
            int64_t value = static_cast<int64_t>(price.price) * item.count;
            // An NPC buys at a fifth of the price, truncated: whole division gives the same.
            if (sellPrices) value /= 5;
            if (value != 0)
                TooltipAppendLine(text, TooltipValueLine(colour, price.key, std::to_wstring(value)));
        }
    } else {
        // At most three entries are read, and a kind that matches none of the three constants is
        // passed over without a line.
        const int32_t entries = std::min<int32_t>(item.shopPriceCount, 3);
        for (int32_t i = 0; i < entries; ++i) {
            const uint8_t kind = item.shopPriceKinds[i];
            const char* key = kind == kTooltipBoundGoldPrice ? "BindingGold"
                              : kind == kTooltipMoneyPrice   ? "Money"
                              : kind == kTooltipStonePrice   ? "Stone"
                                                             : nullptr;
            if (!key) continue;
            const int64_t price = item.shopPrices[i];
            std::wstring line = std::wstring(TooltipDescription("Need")) + TooltipDescription(key) + L" " +
                                std::to_wstring(price);
            if (kind == kTooltipStonePrice && priceMode >= DiscountPrices && item.shopDiscount < 100) {
                line += consumable && priceMode == DiscountPrices ? L" " : L"  ";
                line += TooltipDescription("NewStone");
                // `price` is 64 bits wide, so the product cannot overflow, and the division
                // truncates: 250 at a discount of 85 gives 21250 / 100 = 212.
                line += std::to_wstring(price * item.shopDiscount / 100);
            }
            TooltipAppendLine(text, line);
        }
    }

    if (!consumable) {
        // A null entry means the table has no colours for this append level; both the star line
        // and the append lines are then left out.
        const AppendColorEntry* entry = GetAppendColor(item.appendLevel);
        if (item.appends[0] && entry) {
            TooltipAppendLine(text, L"");
            TooltipAppendLine(text, FormatColor(entry->AppendColor) + TooltipDescription("AppendStar") +
                                        L" " + entry->AppendStar + kTooltipWhite);
        }
        if (item.appendLevel > 0 && entry) {
            TooltipAppendLine(text, L"");
            const auto index = static_cast<size_t>(item.appendLevel - 1);
            for (const ItemAppend* append : item.appends) {
                // Empty append slots may lie between filled ones, so the loop skips them and goes
                // on. An append whose list does not reach this level is skipped as well.
                if (!append || index >= append->values.size()) continue;
                const float value = append->values[index];
                // Flag 1 marks a fraction shown as a percentage, 0.25 as "25.0%"; other values
                // lose their decimals, 3.9 becoming "3".
                const std::wstring shown = append->flag == 1 ? TooltipDecimal(value, true)
                                                             : std::to_wstring(static_cast<int64_t>(value));
                TooltipAppendLine(text, FormatColor(entry->AppAttributeColor) +
                                            TooltipDescription(append->nameKey) + L" " + shown +
                                            kTooltipWhite);
            }
            TooltipAppendLine(text, L"");
        }
    }
    // The request stays pending through tooltips of single items and is cleared by the first stack
    // that shows it.
    if (item.count > 1 && splitHint_) {
        TooltipAppendLine(text, TooltipMessage("CaiFenText"));
        splitHint_ = 0;
    }
    if (!consumable) {
        const std::wstring time = TooltipTimeLine(item.expiry);
        if (!time.empty()) TooltipAppendLine(text, time);
    }
    return text;
}

// Needs the window and all five texts; if one is missing it returns before changing anything,
// leaving a tooltip that is already up as it was.
void ItemViewUI::BuildTooltip(const ItemRecord* item, bool sellPrices, int32_t priceMode) {
    UI::GUIText* name = nameText_.Get();
    UI::GUIText* desc = descText_.Get();
    UI::GUIText* group = groupText_.Get();
    UI::GUIText* side = sideText_.Get();
    UI::GUIText* attr = attrText_.Get();
    if (!item || !item->base || IsInert() || !name || !desc || !group || !side || !attr || !GetFrame())
        return;
    const ItemBase& base = *item->base;
    name->Clear();
    name->SetText(NameLine(*item).c_str());
    desc->Clear();
    // The added line break leaves an empty row between the description and the text below it.
    desc->SetText((std::wstring(TooltipDescription(base.nameKey.c_str())) + L"\n").c_str());
    group->Clear();
    group->SetText(TooltipDescription(base.groupKey.c_str()));
    attr->Clear();
    attr->SetText(AttributeText(*item, sellPrices, priceMode).c_str());

    // Each text starts where the one above it ends.
    float bottom = TooltipPlace(name, name->GetRelativeRect().top);
    // Consumables get small gaps between their texts and a margin at the bottom: a name ending at
    // 30 puts the description at 35. Other items are stacked without gaps and include the side
    // text.
    if (TooltipIsConsumable(base)) {
        bottom = TooltipPlace(desc, bottom + kTooltipNameGap);
        bottom = TooltipPlace(group, bottom);
        bottom = TooltipPlace(attr, bottom + kTooltipAttrGap) + kTooltipBottomGap;
    } else {
        for (UI::GUIText* text : {desc, group, side, attr}) bottom = TooltipPlace(text, bottom);
    }
    UI::IGUIElement* window = GetFrame();
    UI::GUIRect rect = window->GetRelativeRect();
    // `bottom` is measured from the window's own top, so it equals the needed height: a top of 100
    // and a stack ending at 260 put the window's bottom at 360.
    rect.bottom = rect.top + bottom;
    window->SetBaseRect(rect);
    window->SetRect(rect);
    Show(true);
}

void ItemViewUI::ShowBeside(const ItemRecord* item, bool sellPrices, int32_t priceMode,
                            const UI::IGUIElement& element) {
    if (!item || !item->base) return;
    // Building comes first because ShowAt works out the position from the window's finished width
    // and height.
    BuildTooltip(item, sellPrices, priceMode);
    const UI::GUIRect at = element.GetAbsoluteRect();
    ShowAt(static_cast<int32_t>(at.left), static_cast<int32_t>(at.top));
}

// Moves the window without resizing it; the size is taken from its current rectangle. On a screen
// of 1024 by 768, a point at (100, 100) puts the top left corner at (142, 142), while (900, 700)
// with a tooltip of 200 by 300 puts it at (700, 400).
void ItemViewUI::ShowAt(int32_t x, int32_t y) {
    UI::IGUIElement* window = GetFrame();
    if (!window || !g_pGUIManager) return;
    const UI::GUIRect screen = g_pGUIManager->GetRect();
    const float halfWidth = screen.Width() / 2.0f;
    const float halfHeight = screen.Height() / 2.0f;
    UI::GUIRect rect = window->GetRelativeRect();
    const float w = rect.Width();
    const float h = rect.Height();
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const bool left = fx < halfWidth;
    const bool upper = fy < halfHeight;
    if (left && upper) {
        rect.left = fx + kOffset;
        rect.top = fy + kOffset;
    } else if (fx > halfWidth && upper) {
        rect.left = fx - w;
        rect.top = fy + kOffset;
    } else if (left && fy > halfHeight) {
        rect.left = fx + kOffset;
        rect.top = fy - h;
    } else {
        rect.left = fx - w;
        rect.top = fy - h;
    }
    // Right and bottom follow from the saved width and height, since the branches above moved only
    // the left and top.
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
    window->SetBaseRect(rect);
    window->SetRect(rect);
}

void HideItemTooltip() {
    if (ItemViewUI* tooltip = ItemViewUI::Find()) tooltip->Show(false);
}
