/*
 * Checks how the render manager shares and recycles textures, overlays and fonts, and how a timer
 * catches up. Resources are counted: loading one that is cached raises its count, and the last
 * release takes it out of use and may put its object on a free list. The fake engine records
 * loads, names and removals, which shows when the manager really turns to the engine. The timer
 * test stands apart and runs on a clock set by hand.
 */
#include "ui/gui_render_manager.h"

#include <gtest/gtest.h>

#include "gui_fake_engine.h"
#include "platform/win/clock.h"
#include "ui/free_type_font.h"
#include "ui/gui_timer.h"

namespace {

using uitest::GUIFixture;

class RenderManagerTest : public ::testing::Test, public GUIFixture {
protected:
    UI::GUIRenderManager* resources = UI::GUIRenderManager::Instance();
};

TEST_F(RenderManagerTest, TexturesAreCachedUnderTheLowerCasedNameAndCounted) {
    UI::GUITexture* upper = resources->LoadTexture("/UI/Texture/Main.RVO", "/UI/Texture/Main.RVO");
    UI::GUITexture* lower = resources->LoadTexture("/ui/texture/main.rvo", "/ui/texture/main.rvo");
    EXPECT_EQ(upper, lower);
    // The first call and the cache hit each count one, so two releases are needed before the
    // texture goes.
    EXPECT_EQ(upper->refCount, 2);
    EXPECT_EQ(upper->name, "/ui/texture/main.rvo");
    // The second call was answered from the cache; the engine saw a single load, with both name
    // and file in lower case.
    ASSERT_EQ(engine.loads.size(), 1u);
    EXPECT_EQ(engine.loads[0], "/ui/texture/main.rvo|/ui/texture/main.rvo");

    // The manager's own LoadTexture hands out no reference; the last release frees it.
    upper->Release();
    upper->Release();
    EXPECT_EQ(engine.removedTextures, std::vector<std::string>{"/ui/texture/main.rvo"});
    EXPECT_EQ(resources->CachedTexture("/ui/texture/main.rvo"), nullptr);
    EXPECT_EQ(resources->FreeCount(UI::ResourceTexture), 1u);
}

TEST_F(RenderManagerTest, AFailedLoadStaysCachedWithoutAnEngineTexture) {
    engine.missing.push_back("gone.rvo");
    UI::GUITexture* texture = resources->LoadTexture("gone.rvo", "gone.rvo");
    texture->Release();
    // A loaded texture would leave the cache on its last release. This one stays, and the engine
    // is not asked to remove what it never loaded.
    EXPECT_EQ(resources->CachedTexture("gone.rvo"), texture);
    EXPECT_TRUE(engine.removedTextures.empty());
}

TEST_F(RenderManagerTest, EngineNamesShareOneCounter) {
    resources->LoadTexture("a.rvo", "a.rvo");
    UI::GUIOverlay* overlay = resources->CreateOverlay("A.rvo");
    resources->LoadFont(L"Sans", 12, 400, 0);
    // The overlay takes number 0 and the font 1, while the texture takes none.
    EXPECT_EQ(engine.engineNames, (std::vector<std::string>{"GUIOverlay0", "GUIFont1"}));
    // "A.rvo" finds the texture cached as "a.rvo", since overlay names are lower-cased too.
    EXPECT_EQ(overlay->textureId, resources->CachedTexture("a.rvo")->textureId);
    overlay->Release();
}

TEST_F(RenderManagerTest, FreeListsHandOutTheOldestAndKeepAtMost129) {
    resources->LoadTexture("a.rvo", "a.rvo");
    std::vector<UI::GUIOverlay*> overlays;
    for (int i = 0; i < 131; ++i) overlays.push_back(resources->CreateOverlay("a.rvo"));
    for (UI::GUIOverlay* overlay : overlays) overlay->Release();
    // Two of the 131 find no place. They are the last ones released, not the first, because
    // overlays[0] is still handed out next.
    EXPECT_EQ(resources->FreeCount(UI::ResourceOverlay), 129u);
    // The engine overlay is destroyed whether or not the object fits on the free list.
    EXPECT_EQ(engine.destroyedOverlays, 131);
    UI::GUIOverlay* oldest = resources->CreateOverlay("a.rvo");
    UI::GUIOverlay* next = resources->CreateOverlay("a.rvo");
    EXPECT_EQ(oldest, overlays[0]);
    EXPECT_EQ(next, overlays[1]);
    oldest->Release();
    next->Release();
}

TEST_F(RenderManagerTest, FreeTypeFontsOfOneFileAndSizeShareTheirGlyphTexture) {
    UI::GUIFont* first = resources->LoadFreeTypeFont("First", uitest::kFontFile, 12, 0);
    UI::GUIFont* second = resources->LoadFreeTypeFont("Second", uitest::kFontFile, 12, 0);
    UI::GUIFont* again = resources->LoadFreeTypeFont("First", uitest::kFontFile, 12, 0);
    ASSERT_NE(first, second);
    // Same name, file, size and last argument give the same font with one more reference.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->refCount, 2);
    auto* a = static_cast<UI::V3dFreeTypeFont*>(first);
    auto* b = static_cast<UI::V3dFreeTypeFont*>(second);
    EXPECT_EQ(a->GetGlyphTexture(), b->GetGlyphTexture());
    // There are two fonts but three loads: a font holds one share of the glyph texture however
    // often it is itself referenced.
    EXPECT_EQ(a->GetGlyphTexture()->refCount, 2);
    EXPECT_EQ(a->GetGlyphTexture()->name, std::string("GUIFreeTypeTexture_") + uitest::kFontFile + "_12");
    EXPECT_NE(a->GetOverlay(), b->GetOverlay());
    EXPECT_EQ(resources->FindFont("Second", 12, 0), second);
    // The last argument is part of the match, so 1 does not find the font loaded with 0.
    EXPECT_EQ(resources->FindFont("Second", 12, 1), nullptr);

    // The last release of a font gives back its overlay and its share of the texture.
    second->Release();
    EXPECT_EQ(resources->FindFont("Second", 12, 0), nullptr);
    EXPECT_EQ(a->GetGlyphTexture()->refCount, 1);
}

class TickCounter : public UI::GUITimer {
public:
    void OnTimer() override { ++fired; }
    int fired = 0;
};

TEST(GUITimerTest, ALateTickCatchesUpOneIntervalPerCall) {
    platform::ManualClock clock;
    platform::SetClockSource(&clock);
    TickCounter timer;
    // Starting from 0, a tick at 1600 fires once and moves the last tick to 500, not to 1600. The
    // next tick still sees 1100 elapsed, fires again and moves it to 1000.
    timer.SetInterval(500);
    timer.Start(true);
    clock.Set(500);
    timer.Tick();
    EXPECT_EQ(timer.fired, 0);  // only more than one interval fires
    clock.Set(1600);
    timer.Tick();
    EXPECT_EQ(timer.fired, 1);
    EXPECT_EQ(timer.GetLastTick(), 500);
    timer.Tick();
    EXPECT_EQ(timer.fired, 2);
    EXPECT_EQ(timer.GetLastTick(), 1000);
    // At 1600 another 600 had built up, enough to fire once more, so a stopped timer must ignore
    // what it is owed.
    timer.Start(false);
    clock.Set(5000);
    timer.Tick();
    EXPECT_EQ(timer.fired, 2);
    // The clock is a local, so the global source must let go of it before the test ends.
    platform::SetClockSource(nullptr);
}

}  // namespace
