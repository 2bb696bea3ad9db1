// The numbers that rise over an object: which slot a new one takes, how each style reads, and
// how they rise.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "state/engine_handles.h"
#include "ui/gui_text.h"
#include "ui/recording_font.h"
#include "world/combat_fixture.h"
#include "world/creature_fixture.h"
#include "world/monster.h"
#include "world/player.h"

namespace {

// Must match the template names in the global font table, since SetUp finds the entries to replace
// by these strings.
const char* const kNumberFonts[] = {"T_normalattackfont", "T_criticalattackfont", "T_missattackfont",
                                    "T_healHPfont",       "T_healMPfont",         "T_normaldeffont",
                                    "T_crisdeffont",      "T_missdeffont"};

// Puts a recording font in place of each number font, so a test can tell from the font and the
// text how a number was shown. Numbers are added and shown on the wolf or the main player, Update
// ages them, and Drawn renders the object once and collects the result.
class DamageNumbersTest : public creaturetest::CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // Its message table shows each key as itself, which is why a miss is expected to read
        // "Evadable" below.
        data = std::make_unique<combattest::CombatData>(dir_.path(), "");
        text = std::make_unique<UI::GUIText>(-1, nullptr, UI::GUIRect{});
        for (const char* name : kNumberFonts) fonts[name] = std::make_unique<RecordingFont>();
        for (TemplateFontText& entry : g_TemplateFonts) {
            auto font = fonts.find(entry.templateName);
            if (font != fonts.end()) entry = {entry.templateName, text.get(), font->second.get()};
        }
        wolf = CreateMonster("wolf", module(), 10001, 0.0f, 0.0f);
        ASSERT_NE(wolf, nullptr);
    }
    void TearDown() override {
        // The data root lies in the fixture's temporary directory, so it is given up before the
        // base fixture is taken down.
        data.reset();
        CreatureTest::TearDown();
    }

    // Everything drawn in the number fonts by one Render of the object, as (font, text).
    std::multimap<std::string, std::wstring> Drawn(CGameObject* object) {
        // Recorded lines pile up across renders; without clearing them, earlier draws would be
        // counted again.
        for (auto& [name, font] : fonts) font->drawn.clear();
        object->Render();
        std::multimap<std::string, std::wstring> drawn;
        for (auto& [name, font] : fonts)
            for (const RecordingFont::Drawn& line : font->drawn) drawn.emplace(name, line.text);
        return drawn;
    }

    std::unique_ptr<combattest::CombatData> data;
    std::unique_ptr<UI::GUIText> text;
    std::map<std::string, std::unique_ptr<RecordingFont>> fonts;
    CMonster* wolf = nullptr;
};

TEST_F(DamageNumbersTest, ANewNumberTakesAFreeSlotElseTheOneClosestToItsEnd) {
    using Ticks = std::array<int32_t, CGameObject::kDamageSlots>;
    struct Row {
        const char* name;
        Ticks before;
        int32_t slot;
        Ticks after;  // the slot taken keeps its counter until it is shown
    };
    // Taking a slot also cuts the slot before it to 90 if it stood higher. In the first row slot 1
    // is free, so slot 0 drops from 110 to 90. In the last, slot 4 has the least at 20 and slot 3
    // drops from 95 to 90. Slot 0 has no slot before it, so nothing is cut.
    const Row rows[] = {
        {"the first free slot", {110, 0, 50, 0, 0}, 1, {90, 0, 50, 0, 0}},
        {"a counter below 0 is free", {-3, 20, 0, 0, 0}, 0, {-3, 20, 0, 0, 0}},
        {"all running: the least", {110, 95, 40, 100, 60}, 2, {110, 90, 40, 100, 60}},
        {"a slot before at 90 or less keeps it", {110, 90, 40, 100, 60}, 2, {110, 90, 40, 100, 60}},
        {"equal counters: the lower slot", {100, 100, 50, 50, 100}, 2, {100, 90, 50, 50, 100}},
        {"slot 0 counts as at most 110", {500, 110, 110, 110, 110}, 0, {500, 110, 110, 110, 110}},
        {"the last slot", {30, 40, 50, 95, 20}, 4, {30, 40, 50, 90, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::memcpy(wolf->damageTicks, row.before.data(), sizeof wolf->damageTicks);
        // Set to another style beforehand, so that the return to the normal style is seen to be
        // AddDamageNumber's doing.
        wolf->damageStyles[row.slot] = CGameObject::kDamageMiss;
        ASSERT_EQ(wolf->AddDamageNumber(77), row.slot);
        EXPECT_EQ(wolf->damagePending[row.slot], 77);
        EXPECT_EQ(wolf->damageStyles[row.slot], CGameObject::kDamageNormal);
        for (int32_t n = 0; n < CGameObject::kDamageSlots; ++n)
            EXPECT_EQ(wolf->damageTicks[n], row.after[n]) << n;
    }

    // Shown, the value moves from pending and the slot lives its full time.
    wolf->ShowDamageNumber(4);
    EXPECT_EQ(wolf->damageShown[4], 77);
    EXPECT_EQ(wolf->damagePending[4], 0);
    EXPECT_EQ(wolf->damageTicks[4], CGameObject::kDamageNumberTicks);
    wolf->ShowDamageNumber(5);  // no such slot
    wolf->ShowDamageNumber(-1);

    // The sixth number while five run, as a fight fills them one step apart.
    wolf->ClearDamageNumbers();
    // A number starts at 110 and loses 1 per Update. Slot 0 is at 100 when the second number
    // arrives, is cut to 90, and ends at 50 after four more rounds of 10. The newest has had one
    // round only and stands at 100.
    for (int32_t n = 0; n < 5; ++n) {
        wolf->ShowDamageNumber(wolf->AddDamageNumber(n));
        for (int step = 0; step < 10; ++step) wolf->Update();
    }
    // Each number cut its older neighbour to 90 as it came: 50, 60, 70, 80 and the newest 100.
    EXPECT_EQ(std::memcmp(wolf->damageTicks, Ticks{50, 60, 70, 80, 100}.data(), sizeof wolf->damageTicks), 0);
    // No slot is free, so the least counter, the 50 in slot 0, gives way.
    EXPECT_EQ(wolf->AddDamageNumber(5), 0);
}

TEST_F(DamageNumbersTest, EachStyleReadsInItsTextAndFont) {
    struct Row {
        int32_t style;
        int32_t value;
        const char* overMain;
        const char* overOther;
        const wchar_t* text;
    };
    // Healing is passed as a negative amount and reads with a plus, so -50 becomes "+50", while
    // damage of 300 reads "-300". Heals use one font over any object; the other styles differ
    // between the main player and a monster. Style 5, not among the named ones, reads as a normal
    // hit.
    const Row rows[] = {
        {CGameObject::kDamageCritical, 300, "T_criticalattackfont", "T_crisdeffont", L"-300"},
        {CGameObject::kDamageNormal, 120, "T_normalattackfont", "T_normaldeffont", L"-120"},
        {CGameObject::kDamageMiss, 0, "T_missattackfont", "T_missdeffont", L"Evadable"},
        {CGameObject::kDamageHealHP, -50, "T_healHPfont", "T_healHPfont", L"+50"},
        {CGameObject::kDamageHealMP, -35, "T_healMPfont", "T_healMPfont", L"+35"},
        {5, 7, "T_normalattackfont", "T_normaldeffont", L"-7"},
    };
    for (const Row& row : rows) {
        for (CGameObject* object : {static_cast<CGameObject*>(main), static_cast<CGameObject*>(wolf)}) {
            SCOPED_TRACE(std::to_string(row.style) +
                         (object == main ? " over the main player" : " over a monster"));
            // Leaves the new number as the only one running, so exactly one line is expected from
            // the render.
            object->ClearDamageNumbers();
            const int32_t slot = object->AddDamageNumber(row.value);
            object->ShowDamageNumber(slot);
            // Has to follow AddDamageNumber, which sets the slot's style back to normal.
            object->damageStyles[slot] = row.style;
            const auto drawn = Drawn(object);
            // Stops the test here if nothing was drawn, since begin() of an empty map must not be
            // read.
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn.begin()->first, object == main ? row.overMain : row.overOther);
            EXPECT_EQ(drawn.begin()->second, row.text);
        }
    }
}

TEST_F(DamageNumbersTest, ANumberRisesAPixelEveryStepForItsLife) {
    wolf->ShowDamageNumber(wolf->AddDamageNumber(42));
    // The name must be one of kNumberFonts: operator[] would insert a null pointer for an unknown
    // one. The reference stays good while Drawn clears the font's list between renders.
    RecordingFont& font = *fonts["T_normaldeffont"];
    Drawn(wolf);
    ASSERT_EQ(font.drawn.size(), 1u);
    const int x = static_cast<int>(wolf->screenPosition[0]) - 20;
    // With its full 110 ticks left the number starts 10 pixels below the object's screen position,
    // and each tick gone lifts it by one.
    const int y = static_cast<int>(wolf->screenPosition[1]) + 110 - 100;
    EXPECT_EQ(font.drawn[0].rect.left, static_cast<float>(x));
    EXPECT_EQ(font.drawn[0].rect.top, static_cast<float>(y));
    // Covers updates 1 to 109, after each of which the number is still drawn; at step 109 its top
    // is 109 pixels above where it began.
    for (int step = 1; step < CGameObject::kDamageNumberTicks; ++step) {
        wolf->Update();
        Drawn(wolf);
        ASSERT_EQ(font.drawn.size(), 1u) << step;
        ASSERT_EQ(font.drawn[0].rect.top, static_cast<float>(y - step)) << step;
    }
    // The 110th update uses up the last tick, and the slot draws nothing from then on.
    wolf->Update();
    EXPECT_TRUE(Drawn(wolf).empty());
}

}  // namespace
