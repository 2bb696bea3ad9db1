/*
 * Keeps the mall's catalogue, formats its prices and carries a purchase from the choice of a good
 * to the delivered item. The first Toggle only requests the goods; OnItemPage stores the pages in
 * order and opens the window with the last one. Buy checks the choice, the money and the bag room
 * and then sends a request, while items and balances change in OnBought. Goods are named
 * throughout by page and index into the catalogue, so the stored order must match the pages
 * received. Apart from this, OpenPaymentPage builds a web address from the configuration and the
 * login identity and opens it.
 */
#include "windows/items/mall.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/text_table.h"
#include "platform/win/local_address.h"
#include "platform/win/web_page.h"
#include "protocol/log_print.h"
#include "protocol/mall_requests.h"
#include "sbase/ini.h"
#include "state/login_identity.h"
#include "state/scene_registry.h"
#include "ui/gui_check_box.h"
#include "windows/items/item_bags_ui.h"
#include "windows/items/item_view_ui.h"
#include "windows/social/special_msg_ui.h"
#include "world/player.h"

namespace {

// Turns a null pointer into an empty string, so that the results can be joined without a check at
// each use.
std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }
std::wstring Description(const char* key) { return Text(TextTable::Instance()->GetEquipDescription(key)); }
std::wstring Message(const char* key) { return Text(TextTable::Instance()->GetMessage(key)); }

void PostMallNotice(const std::wstring& text) {
    if (CSpecialMsgUI* notices = CSpecialMsgUI::Find()) notices->AddMessage(PERSONAL_MSG_TRADE, text.c_str());
}

// The prices a record really holds: a count above three holds none.
int32_t PriceCount(const MallItemRecord& record) { return record.priceCount <= 3 ? record.priceCount : 0; }

// The discount as the promotion line writes it: tenths with one decimal, whole tenths without.
std::wstring DiscountText(int32_t discount) {
    // A discount of 85 gives "8.5", 80 gives "8" and 5 gives "0.5".
    wchar_t text[32];
    if (discount % 10 != 0)
        std::swprintf(text, 32, L"%.1f", discount / 10.0);
    else
        std::swprintf(text, 32, L"%d", discount / 10);
    return text;
}

// An item without a base counts as not consumable, so callers may ask before checking the base
// themselves.
bool IsConsumable(const ItemRecord& item) { return item.base && item.base->slotType == EquipSlotConsumeItem; }

}  // namespace

// The discount is applied to one unit and truncated before the count is multiplied in: 15 at 85
// percent is 12, so three cost 36, not the 38 that discounting the total of 45 would give. The
// price lines, CanPay and ChargeGood share this method, so the price shown, checked and deducted
// agree.
int64_t CMall::ChargedBijou(int32_t unitPrice, int32_t discount, int32_t count) {
    const int64_t percent = std::clamp<int64_t>(discount, 0, kNoDiscount);
    // A negative price or count from the server never credits the player.
    return std::max<int64_t>(0, static_cast<int64_t>(unitPrice) * percent / 100 * count);
}

// Both flags together give a red "HOT" followed by a green " NEW". No code resets the colour, so
// text appended after the tag would take it on.
std::wstring CMall::TagText(const MallItemRecord& record) {
    std::wstring text;
    if (record.isHot == 1) text += L"|cffff0000HOT";
    if (record.isNew == 1) text += L"|cff00ff00 NEW";
    return text;
}

// The first bijou price decides the lines and ends the search; other currencies are passed over. A
// record without one gets the stone label with a 0.
CMall::PriceLines CMall::MakePriceLines(const MallItemRecord& record) {
    PriceLines lines;
    for (int32_t j = 0; j < PriceCount(record); ++j) {
        if (record.priceKinds[j] != kBijou) continue;
        const int64_t full = static_cast<int64_t>(record.prices[j]) * record.count;
        // Without a discount only `price` is filled; `promotion` and `newPrice` stay empty.
        if (record.discount >= kNoDiscount) {
            lines.price = Description("Stone") + L" " + std::to_wstring(full);
            return lines;
        }
        lines.promotion =
            Description("Promotions") + L":" + DiscountText(record.discount) + Description("Discount");
        lines.price = Description("OldStone") + L" " + std::to_wstring(full);
        lines.newPrice = Description("NewStone") + L" " +
                         std::to_wstring(ChargedBijou(record.prices[j], record.discount, record.count));
        return lines;
    }
    lines.price = Description("Stone") + L"    0";
    return lines;
}

void CMall::Toggle() {
    // The first call shows nothing, as there are no goods yet; OnItemPage opens the window once
    // the last page is in. Later calls open and close it.
    if (!requested_) {
        SendMallItemDataRequest();
        requested_ = true;
        return;
    }
    // The balance may have changed while the window was closed, so it is renewed just before
    // opening.
    if (!IsShown()) RefreshBalance();
    GameWindowBase::Toggle();
}

void CMall::RefreshBalance() {
    balanceText_ = std::to_wstring(MainPlayer ? MainPlayer->bijou : 0);
    if (UI::IGUIElement* balance = balance_.Get()) balance->SetText(balanceText_.c_str());
    ShowAssociationBalance();
}

void CMall::OnItemPage(int32_t category, int32_t categoryCount, const MallItemRecord* goods, int32_t count) {
    if (category < 0 || category >= kCategories || count < 0 || count > kPageGoods) {
        LogPrint("mall: page %d with %d goods is outside the mall; dropped", category, count);
        return;
    }
    // A catalogue starting anew takes the choice with it: a kept one would name whatever good
    // the new pages put in its place.
    if (category == 0) {
        catalogue_.clear();
        selectedPage_ = -1;
        selectedIndex_ = -1;
    }
    // A page's number is its index in the catalogue, so only the next one in line fits: with pages
    // 0 and 1 stored, 2 is accepted, while a repeated 1 or an early 3 is dropped.
    if (category != static_cast<int32_t>(catalogue_.size())) {
        LogPrint("mall: page %d arrived after %zu pages; dropped", category, catalogue_.size());
        return;
    }
    // A page with no goods is stored too, since leaving it out would shift the numbers of the
    // pages after it.
    std::vector<Good>& page = catalogue_.emplace_back();
    for (int32_t i = 0; i < count; ++i) page.push_back(MakeGood(goods[i]));
    if (category + 1 == categoryCount) {
        RefreshBalance();
        Show(true);
        FillList();
    }
}

// Builds a full item from the server's record through the item manager. The record is kept beside
// it because prices, discount and purchase count are read from there later.
CMall::Good CMall::MakeGood(const MallItemRecord& record) {
    ItemData data;
    data.itemId = record.itemId;
    data.level = static_cast<int8_t>(record.level);
    std::copy(std::begin(record.appendIds), std::end(record.appendIds), data.appendIds);
    data.appendLevel = static_cast<int8_t>(record.appendLevel);
    data.bind = record.bind;
    data.count = static_cast<int8_t>(record.count);
    Good good{ItemRecord(), record};
    ItemManager::Instance()->CreateItem(&data, &good.item);
    return good;
}

// The answer points into the catalogue and is valid only until page 0 of a new catalogue clears
// it. An index out of range, including the -1 of "nothing chosen", gives null.
const CMall::Good* CMall::FindGood(int32_t page, int32_t index) const {
    if (page < 0 || page >= static_cast<int32_t>(catalogue_.size())) return nullptr;
    const std::vector<Good>& goods = catalogue_[static_cast<size_t>(page)];
    if (index < 0 || index >= static_cast<int32_t>(goods.size())) return nullptr;
    return &goods[static_cast<size_t>(index)];
}

void CMall::SelectCell(int32_t page, int32_t index) {
    // A cell without a good leaves the former choice and its check mark in place.
    if (!FindGood(page, index)) return;
    for (auto& cell : cells_)
        if (UI::GUICheckBox* box = cell.Get()) box->SetChecked(false);
    if (UI::GUICheckBox* box = Cell(page, index)) box->SetChecked(true);
    selectedPage_ = page;
    selectedIndex_ = index;
}

bool CMall::CheckMoney(int32_t page, int32_t index) const {
    const Good* good = FindGood(page, index);
    return good && CanPay(*good);
}

// Every listed price must be covered, not just one of them. The first shortfall posts its notice
// and ends the check, so the player sees one message at most.
bool CMall::CanPay(const Good& good) {
    if (!MainPlayer) return false;
    const MallItemRecord& record = good.record;
    for (int32_t j = 0; j < PriceCount(record); ++j) {
        switch (record.priceKinds[j]) {
            case kBindingGold:
                break;
            case kMoney:
                // The product is formed in 64 bits, so a large price times the count cannot wrap
                // and pass as affordable. The discount applies to bijou and not to money.
                if (MainPlayer->money < static_cast<int64_t>(record.prices[j]) * record.count) {
                    PostMallNotice(Message("NotEnoughMoney"));
                    return false;
                }
                break;
            case kBijou:
                if (MainPlayer->bijou < ChargedBijou(record.prices[j], record.discount, record.count)) {
                    PostMallNotice(Message("NotEnoughBijou"));
                    return false;
                }
                break;
            // A currency this client does not know refuses the purchase, without a notice.
            default:
                return false;
        }
    }
    return true;
}

bool CMall::Buy() {
    const Good* good = FindGood(selectedPage_, selectedIndex_);
    // The order matters: CheckMoney fails when there is no main player, and HasRoomFor uses the
    // player without a check.
    if (!good || !CheckMoney(selectedPage_, selectedIndex_) || !HasRoomFor(*good)) return false;
    // Only asks the server; nothing is deducted or added to the bags until OnBought.
    return SendMallSell(selectedPage_, selectedIndex_, good->record.count, good->record.itemId);
}

bool CMall::HasRoomFor(const Good& good) {
    if (MainPlayer->GetBagRoomForItem(&good.item) >= good.record.count) return true;
    PostMallNotice(Message("ItemFull"));
    return false;
}

void CMall::OnBought(int32_t page, int32_t index, int32_t count) {
    const Good* good = FindGood(page, index);
    if (!good || !MainPlayer) {
        LogPrint("mall: a purchase of good %d on page %d names no good of the catalogue; nothing charged",
                 index, page);
        return;
    }
    Deliver(*good, count);
    Charge(page, index);
    // Comes last so that the balance shown already has the charge taken off.
    RefreshBalance();
}

void CMall::Deliver(const Good& good, int32_t count) {
    // Works on a copy, because the count is changed below and the catalogue's item must stay as it
    // is.
    ItemRecord item = good.item;
    // A purchase of 3 consumables is added as one record with a count of 3; other goods are added
    // in 3 separate calls, each with the base's `overlap` as its count.
    if (IsConsumable(item)) {
        item.count = count;
        MainPlayer->AddItemToBags(item);
    } else {
        item.count = item.base ? item.base->overlap : 1;
        // Full bags end the delivery: the rest has nowhere to go.
        for (int32_t i = 0; i < count; ++i)
            if (!MainPlayer->AddItemToBags(item)) break;
    }
}

void CMall::Charge(int32_t page, int32_t index) {
    if (const Good* good = FindGood(page, index)) ChargeGood(*good);
}

// Takes each money and bijou price off the player's local balance and posts one notice per price.
// The name in the notice carries the level prefix only if the item is not consumable and the
// tooltip's colour table has that level.
void CMall::ChargeGood(const Good& good) {
    const MallItemRecord& record = good.record;
    std::wstring name = L"[";
    if (!IsConsumable(good.item)) {
        const ItemViewUI* view = ItemViewUI::Find();
        if (const BaseColorEntry* level = view ? view->GetBaseColor(good.item.level) : nullptr)
            name += level->BaseName + L" ";
    }
    if (good.item.base) name += Text(TextTable::Instance()->GetEquipName(good.item.base->nameKey.c_str()));
    name += L"]";
    for (int32_t j = 0; j < PriceCount(record); ++j) {
        int64_t charged = 0;
        const char* currency = nullptr;
        if (record.priceKinds[j] == kMoney) {
            charged = std::max<int64_t>(0, static_cast<int64_t>(record.prices[j]) * record.count);
            // The balance stops at zero: 50 less a charge of 80 leaves 0, not -30.
            MainPlayer->money = static_cast<int32_t>(std::max<int64_t>(0, MainPlayer->money - charged));
            currency = "Money";
        } else if (record.priceKinds[j] == kBijou) {
            charged = ChargedBijou(record.prices[j], record.discount, record.count);
            MainPlayer->bijou = static_cast<int32_t>(std::max<int64_t>(0, MainPlayer->bijou - charged));
            currency = "Bijou";
        } else {
            // Other kinds are neither deducted here nor mentioned in a notice.
            continue;
        }
        PostMallNotice(Message("BuyFormMall") + name + L"x " + std::to_wstring(record.count) + L"\uFF0C" +
                       Message("Consume") + L" " + std::to_wstring(charged) + L" " + Message(currency));
    }
}

// Local time as 14 digits, from year to second, each part padded with zeros so that the length
// stays fixed. The C calendar counts years from 1900 and months from 0, hence the two additions.
std::string CMall::TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::optional<std::string> CMall::MakePaymentAddress(const std::string& host, const std::string& timeStamp,
                                                     const std::string& account, const std::string& address,
                                                     int32_t serverKey, int32_t serverId) {
    // Slashes at the end of the configured host are removed, so that joining the path does not
    // double them.
    std::string base = host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    char tail[64];
    // The widths are minimums: key 12 and id 5 give "&r=1010012005&h=5", and larger numbers simply
    // take more digits.
    std::snprintf(tail, sizeof tail, "&r=101%04d%03d&h=%d", serverKey, serverId, serverId);
    std::string url = base + "/pay.php?t=" + platform::PercentEncode(timeStamp) +
                      "&n=" + platform::PercentEncode(account) + "&ip=" + platform::PercentEncode(address) +
                      tail;
    // An address that is too long is refused and not cut, since cutting would lose the parameters
    // at its end.
    if (url.size() > kMaxPaymentAddress) return std::nullopt;
    return url;
}

bool CMall::OpenPaymentPage() {
    // The file is read anew at each call, relative to the working directory. An empty value and
    // the literal word "NULL" both count as not configured.
    sbase::CIni config("./config.ini", false);
    const std::string host = config.GetString("SERVER", "PAYMENT");
    if (host.empty() || host == "NULL") {
        LogPrint("mall: no [SERVER] PAYMENT address is configured");
        return false;
    }
    // The address found last time is handed in, and the result is kept for the next call.
    localAddress_ = platform::LocalAddress(localAddress_);
    const LoginIdentity identity = CurrentLoginIdentity();
    const std::optional<std::string> url = MakePaymentAddress(
        host, TimeStamp(), identity.account, localAddress_, identity.serverKey, identity.serverId);
    if (!url) {
        LogPrint("mall: the payment address is longer than %zu characters; not opened", kMaxPaymentAddress);
        return false;
    }
    if (!platform::OpenWebPage(*url)) {
        LogPrint("mall: the payment page could not be opened");
        return false;
    }
    return true;
}
