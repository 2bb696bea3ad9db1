/*
 * Exercises the item mall's logic by calling its methods directly, without calling its Init. Pages
 * go in through OnItemPage as if they came from the server, Buy leaves its request in a fake
 * client, and OnBought plays the server's answer that moves goods and currency. The price
 * arithmetic and the payment address are checked on their own. The mall is a single shared
 * instance, so each test ends by destroying it.
 */
#include "windows/items/mall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/win/web_page.h"
#include "protocol/fake_net_client.h"
#include "protocol/message_pump.h"
#include "windows/mall_goods.h"
#include "windows/possessions_fixture.h"

namespace {

using namespace possessionstest;

// Expected texts are looked up in the same table the mall reads, so the tests hold whatever the
// wording there is.
std::wstring Description(const char* key) { return TextTable::Instance()->GetEquipDescription(key); }
std::wstring Message(const char* key) { return TextTable::Instance()->GetMessage(key); }

// A good of `count` units priced `price` in one currency, at `discount` percent.
MallItemRecord Good(int32_t itemId, uint8_t count, uint8_t kind, int32_t price, int32_t discount) {
    return worldtest::MallGood(itemId, count, kind, price, discount);
}

class MallTest : public PossessionsTest {
protected:
    void SetUp() override {
        PossessionsTest::SetUp();
        g_pNetClient = &net;
        mall = CMall::GetInstance();
    }
    // The launcher is reset because a test may have installed one that refers to its own local
    // variables.
    void TearDown() override {
        CMall::DestroyInstance();
        g_pNetClient = nullptr;
        platform::SetWebPageLauncher({});
        PossessionsTest::TearDown();
    }
    void Page(int32_t category, int32_t categories, std::vector<MallItemRecord> goods) {
        mall->OnItemPage(category, categories, goods.data(), static_cast<int32_t>(goods.size()));
    }
    std::vector<size_t> PageSizes() const {
        std::vector<size_t> sizes;
        for (const auto& page : mall->GetCatalogue()) sizes.push_back(page.size());
        return sizes;
    }

    FakeNetClient net;
    CMall* mall = nullptr;
};

// Pages have to arrive as 0, 1, 2 and so on; the last one announced opens the window.
TEST_F(MallTest, PagesCountOnlyInOrderAndTheLastOneOpensTheWindow) {
    const MallItemRecord scroll = Good(kTownScroll, 1, CMall::kBijou, 10, 100);
    Page(0, 3, {scroll, scroll});
    Page(1, 3, {scroll});
    EXPECT_FALSE(mall->IsShown()) << "the window waits for the last page";
    Page(2, 3, {scroll, scroll, scroll});
    EXPECT_TRUE(mall->IsShown());
    EXPECT_EQ(PageSizes(), (std::vector<size_t>{2, 1, 3}));

    // Three pages are held, so category 3 would be next. The 17 goods use that category, while the
    // others skip ahead or go back.
    const struct {
        const char* what;
        int32_t category;
        int32_t count;
    } hostile[] = {
        {"an eighth category", 7, 1}, {"17 goods", 3, 17}, {"a page out of order", 5, 1}, {"a repeat", 1, 1}};
    for (const auto& page : hostile) {
        const std::vector<MallItemRecord> goods(static_cast<size_t>(page.count), scroll);
        mall->OnItemPage(page.category, 8, goods.data(), page.count);
        EXPECT_EQ(PageSizes(), (std::vector<size_t>{2, 1, 3})) << page.what;
    }

    // The new catalogue also gets three goods in category 2, so a choice left over from the old
    // one would point at a real good and could be bought by mistake.
    mall->SelectCell(2, 2);
    ASSERT_EQ(mall->GetSelectedPage(), 2);
    Page(0, 4, {scroll});
    EXPECT_EQ(PageSizes(), (std::vector<size_t>{1})) << "category 0 starts anew";
    Page(1, 4, {scroll});
    Page(2, 4, {scroll, scroll, scroll});
    EXPECT_EQ(mall->GetSelectedPage(), -1) << "the new pages' good in the old place was never chosen";
}

// The discount is the percent still to pay, rounded down for one unit before the count is applied:
// 15 at 85 gives 12.75, so 12, and three cost 36, not 38. The promotion line shows a tenth of the
// percent, 85 as 8.5 and 80 as 8. A good priced in money shows 0 and no promotion. The last case,
// 2147483647 x 255, needs more than 32 bits.
TEST_F(MallTest, PriceLinesShowWhatIsCharged) {
    const struct {
        int32_t price, discount;
        uint8_t count, kind;
        std::wstring promotion, price_line, newPrice;
    } cases[] = {
        {100, 85, 2, CMall::kBijou, Description("Promotions") + L":8.5" + Description("Discount"),
         Description("OldStone") + L" 200", Description("NewStone") + L" 170"},
        {15, 85, 3, CMall::kBijou, Description("Promotions") + L":8.5" + Description("Discount"),
         Description("OldStone") + L" 45", Description("NewStone") + L" 36"},
        {50, 80, 1, CMall::kBijou, Description("Promotions") + L":8" + Description("Discount"),
         Description("OldStone") + L" 50", Description("NewStone") + L" 40"},
        {70, 100, 2, CMall::kBijou, L"", Description("Stone") + L" 140", L""},
        {70, 85, 2, CMall::kMoney, L"", Description("Stone") + L"    0", L""},
        {std::numeric_limits<int32_t>::max(), 100, 255, CMall::kBijou, L"",
         Description("Stone") + L" 547608329985", L""},
    };
    for (const auto& c : cases) {
        const CMall::PriceLines lines =
            CMall::MakePriceLines(Good(kTownScroll, c.count, c.kind, c.price, c.discount));
        EXPECT_EQ(lines.promotion, c.promotion) << c.price << " at " << c.discount;
        EXPECT_EQ(lines.price, c.price_line) << c.price << " at " << c.discount;
        EXPECT_EQ(lines.newPrice, c.newPrice) << c.price << " at " << c.discount;
    }
    // The percent is held between 0 and 100 and the charge never falls below 0, so bad values from
    // a page cannot add to the balance.
    EXPECT_EQ(CMall::ChargedBijou(100, -50, 2), 0) << "a negative discount never pays the player";
    EXPECT_EQ(CMall::ChargedBijou(100, 250, 2), 200) << "above 100 is no discount";
    EXPECT_EQ(CMall::ChargedBijou(-100, 100, 2), 0) << "a negative price never pays the player";
}

TEST_F(MallTest, ABuyAsksOnceTheBijouSufficesAndTheAnswerCharges) {
    Page(0, 1, {Good(kSword, 2, CMall::kBijou, 100, 85)});
    mall->SelectCell(0, 0);
    // Two units at 85 cost 170, so 169 is one short: a notice appears and nothing is sent.
    main->bijou = 169;
    EXPECT_FALSE(mall->Buy());
    EXPECT_TRUE(net.sent.empty());
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back(), Message("NotEnoughBijou"));

    main->bijou = 170;
    ASSERT_TRUE(mall->Buy());
    ASSERT_EQ(net.sent.size(), 1u);
    // The layout is the length 20, the type 10147, then 32-bit values, low byte first: category 0,
    // index 0, count 2 and the item id.
    const std::vector<unsigned char> expected = {
        20, 0, 10147 & 0xFF,  10147 >> 8,  0, 0, 0, 0, 0, 0, 0, 0, 2, 0,
        0,  0, kSword & 0xFF, kSword >> 8, 0, 0};
    EXPECT_EQ(net.sent[0], expected);
    EXPECT_EQ(main->bijou, 170) << "nothing is charged before the answer";

    // The first answer names an index past the end of page 0, the second a category that was never
    // sent.
    mall->OnBought(0, 1, 2);
    mall->OnBought(3, 0, 2);
    EXPECT_EQ(main->bijou, 170) << "an answer naming no good charges nothing";
    EXPECT_EQ(main->CountItemById(kSword), 0);

    mall->OnBought(0, 0, 2);
    EXPECT_EQ(main->bijou, 0);
    EXPECT_EQ(main->CountItemById(kSword), 2);
    EXPECT_EQ(mall->GetBalanceText(), L"0");
    EXPECT_NE(Notices().back().find(L"170 " + Message("Bijou")), std::wstring::npos)
        << "the notice names the charge";
}

TEST_F(MallTest, AConsumableComesOnceWithTheAnswersCountAndFullBagsRefuse) {
    Page(0, 1, {Good(kTownScroll, 5, CMall::kMoney, 10, 100)});
    main->money = 100;
    // No request came first: the answer alone adds the goods and takes 5 x 10 = 50 money.
    mall->OnBought(0, 0, 5);
    EXPECT_EQ(main->CountItemById(kTownScroll), 5);
    EXPECT_EQ(main->money, 50);

    // The 50 money left is exactly the price, so the full bags are what stops this purchase, and
    // it stops before anything is sent.
    FillBags(*main);
    mall->SelectCell(0, 0);
    EXPECT_FALSE(mall->Buy());
    EXPECT_EQ(Notices().back(), Message("ItemFull"));
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(MallTest, ThePaymentAddressIsEncodedAndBoundedAndNeedsAHost) {
    // The base address may end in a slash or not; either way one slash stands before pay.php. The
    // space and the ampersand in the name are escaped, so the name cannot start a new parameter.
    const std::optional<std::string> url =
        CMall::MakePaymentAddress("https://pay.example/", "20260102030405", "a b&c", "10.0.0.7", 12, 5);
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, "https://pay.example/pay.php?t=20260102030405&n=a%20b%26c&ip=10.0.0.7&r=1010012005&h=5");
    const std::string prefix = "https://pay.example/pay.php?t=20260102030405&n=&ip=10.0.0.7&r=1010012005&h=5";
    // The name is padded until the address is exactly the longest allowed. The letter x needs no
    // escaping, so each one adds a single character.
    const std::string fits(CMall::kMaxPaymentAddress - prefix.size(), 'x');
    EXPECT_TRUE(CMall::MakePaymentAddress("https://pay.example", "20260102030405", fits, "10.0.0.7", 12, 5));
    EXPECT_FALSE(
        CMall::MakePaymentAddress("https://pay.example", "20260102030405", fits + "x", "10.0.0.7", 12, 5))
        << "one character over is refused, never cut";

    std::vector<std::string> opened;
    platform::SetWebPageLauncher([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    EXPECT_FALSE(mall->OpenPaymentPage());
    EXPECT_TRUE(opened.empty()) << "without a host nothing opens";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // mall reads it.
    std::ofstream("config.ini") << "[SERVER]\nPAYMENT=http://pay.example\n";
    EXPECT_TRUE(mall->OpenPaymentPage());
    ASSERT_EQ(opened.size(), 1u);
    // Finding the text at position 0 means the address starts with it. The rest is not compared,
    // since the time stamp changes from run to run.
    EXPECT_EQ(opened[0].rfind("http://pay.example/pay.php?t=", 0), 0u) << opened[0];
    EXPECT_EQ(CMall::TimeStamp().size(), 14u);
}

}  // namespace
