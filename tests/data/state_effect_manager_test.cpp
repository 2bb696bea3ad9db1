/*
 * Tests how state effects are configured and run: settings read from an ini file into numbered
 * configs, and running effects that pass updates on to their nodes by object id. Fake nodes write
 * each update and release to a log owned by the fixture, so a test checks what ran, and in which
 * order, by comparing that log. Time comes from a manual clock that is installed before an effect
 * is made and taken out after the test. Managers end inside the test bodies, so their nodes are
 * released while the log still exists.
 */
#include "data/state_effect_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "support/temp_dir.h"
#include "v3d/core/vector3.h"
#include "v3d/scene/octree_scene_manager.h"

namespace {

// What the fake nodes saw, shared by every node of a test.
struct NodeLog {
    std::vector<std::string> events;
    // Overwritten by each update, so it shows the last call and stays null until a node has been
    // updated.
    v3d::SceneManager* sceneManager = nullptr;
    v3d::Vector3 position;
};

// Must be created with new, since Release deletes it. The log is held by reference and has to
// outlive the node.
class FakeNode : public StateEffectNode {
public:
    FakeNode(NodeLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Update(v3d::SceneManager* sceneManager, const v3d::Vector3& position, float) override {
        log_.events.push_back("update " + name_);
        log_.sceneManager = sceneManager;
        log_.position = position;
    }
    void Release() override {
        // Logged before the delete, because name_ is gone afterwards.
        log_.events.push_back("release " + name_);
        delete this;
    }

private:
    NodeLog& log_;
    std::string name_;
};

class StateEffectTest : public ::testing::Test {
protected:
    // Tests write and load the ini file by the same relative name, so this directory has to be the
    // working directory.
    testsupport::ScopedTempDir dir;
    platform::ManualClock clock;
    NodeLog log;

    void SetUp() override {
        clock.Set(1'000'000);
        platform::SetClockSource(&clock);
    }
    // The global source points at a member of this fixture and must let go of it before the
    // fixture is destroyed.
    void TearDown() override { platform::SetClockSource(nullptr); }

    // Nodes run and are released in the order of the names. The result is an owning raw pointer: a
    // test hands it to a manager or ends it with Release itself.
    StateEffect* MakeEffect(std::initializer_list<const char*> names) {
        auto* effect = new StateEffect();
        for (const char* name : names) effect->AddNode(new FakeNode(log, name));
        return effect;
    }
    // The engine's own scene manager; nothing here draws, so it needs no device.
    v3d::OctreeSceneManager scene;
    v3d::SceneManager* Scene() { return &scene; }
};

TEST_F(StateEffectTest, SectionsLoadInNumberOrderSkippingThoseWithoutEffects) {
    dir.Write("Status.ini",
              "[parameter]\nCount=2\n"
              "[0]\nEffectFile=fire.rvm smoke.rvm\nTextureFile=fire.rvo\nEffectType=1,2,3,4\n"
              "DspStyle=5,6\nEnableZBuffer=1,0,1,0\n"
              "[1]\nEffectDisplay=1\n"
              "[2]\nEffectFile=ice.rvm\n"
              "[3]\nEffectFile=late.rvm\n");
    CStateEffectManager manager;
    manager.Init("Status.ini", Scene());
    // Count=2 counts the sections that have effects, not section numbers. Section 1 has no
    // EffectFile and uses up nothing, so 0 and 2 fill the count and 3 is not reached.
    EXPECT_EQ(manager.ConfigCount(), 2u);
    EXPECT_EQ(manager.FindConfig(1), nullptr);
    EXPECT_EQ(manager.FindConfig(3), nullptr);
    ASSERT_NE(manager.FindConfig(2), nullptr);

    const StateEffectConfig& first = *manager.FindConfig(0);
    EXPECT_STREQ(first.effectFiles[0], "./Effect/fire.rvm");
    EXPECT_STREQ(first.effectFiles[1], "./Effect/smoke.rvm");
    EXPECT_STREQ(first.effectFiles[2], "");
    EXPECT_STREQ(first.textureFiles[0], "./Effect/fire.rvo");
    EXPECT_STREQ(first.textureFiles[1], "./Effect/") << "a slot with an effect but no texture";
    // Slot 1 has an effect and gets the bare folder as its texture; slot 2 has neither and stays
    // empty.
    EXPECT_STREQ(first.textureFiles[2], "");
    EXPECT_EQ(first.effectTypes[3], 4);
    EXPECT_EQ(first.displayStyles[1], 6);
    // DspStyle lists only two values, so the remaining slots stay 0.
    EXPECT_EQ(first.displayStyles[2], 0);
    const int32_t flags[] = {1, 0, 1, 0};
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(first.zBufferFlags[slot], flags[slot]);
}

TEST_F(StateEffectTest, FewerSectionsThanCountEndTheWalk) {
    dir.Write(
        "Status.ini",
        "[parameter]\nCount=50\n[0]\nEffectFile=a.rvm\n[07]\nEffectFile=b.rvm\n[9]\nEffectFile=c.rvm\n");
    CStateEffectManager manager;
    manager.Load("Status.ini");
    // Sections 0 and 9 are found across the gap between them; the promised 50 are not needed for
    // the load to end.
    EXPECT_EQ(manager.ConfigCount(), 2u);
    EXPECT_NE(manager.FindConfig(9), nullptr);
    EXPECT_EQ(manager.FindConfig(7), nullptr) << "the section is named 07, not 7";
}

TEST_F(StateEffectTest, NoCountOrNoFileGivesNoSettings) {
    // Each text has a usable section 0, so the empty result comes from the count alone: absent,
    // zero or negative.
    for (const char* text : {"[0]\nEffectFile=a.rvm\n", "[parameter]\nCount=0\n[0]\nEffectFile=a.rvm\n",
                             "[parameter]\nCount=-3\n[0]\nEffectFile=a.rvm\n"}) {
        dir.Write("Status.ini", text);
        CStateEffectManager manager;
        manager.Load("Status.ini");
        EXPECT_EQ(manager.ConfigCount(), 0u) << text;
    }
    CStateEffectManager manager;
    manager.Load("missing.ini");
    EXPECT_EQ(manager.ConfigCount(), 0u);
}

TEST_F(StateEffectTest, OverlongNamesAreCutToTheField) {
    std::string name(300, 'n');
    dir.Write("Status.ini", "[parameter]\nCount=1\n[0]\nEffectFile=" + name + "\n");
    CStateEffectManager manager;
    manager.Load("Status.ini");
    ASSERT_NE(manager.FindConfig(0), nullptr);
    std::string stored = manager.FindConfig(0)->effectFiles[0];
    // The folder prefix counts towards the limit: 9 characters of "./Effect/" leave room for 250
    // of the 300.
    EXPECT_EQ(stored.size(), 259u);
    EXPECT_EQ(stored.rfind("./Effect/nnn", 0), 0u);
}

TEST_F(StateEffectTest, SampleSettingsLoad) {
    CStateEffectManager manager;
    manager.Load((testsupport::ContentDir() / "Localization/zh_cn/Settings/Sys/Status.ini").c_str());
    EXPECT_EQ(manager.ConfigCount(), 3u);
    // Lookup goes by section number, not position: with three configs loaded, 3 is still a valid
    // number.
    ASSERT_NE(manager.FindConfig(3), nullptr);
    EXPECT_STREQ(manager.FindConfig(3)->effectFiles[3], "./Effect/glow.rvm");
}

TEST_F(StateEffectTest, RunningEffectsFollowTheirObjects) {
    CStateEffectManager manager;
    // The ini file is missing, yet Init must still keep the scene manager, which the nodes receive
    // further down.
    manager.Init("missing.ini", Scene());
    manager.UpdateStateEffect(7, v3d::Vector3(1, 2, 3));
    manager.StopStateEffect(7);
    EXPECT_TRUE(log.events.empty()) << "nothing runs for an object without an effect";

    manager.AddStateEffect(7, MakeEffect({"a", "b"}));
    manager.UpdateStateEffect(7, v3d::Vector3(1, 2, 3));
    // Object 8 has no effect, so this call must not reach the nodes of object 7: the logged z
    // stays 3, not 6.
    manager.UpdateStateEffect(8, v3d::Vector3(4, 5, 6));
    EXPECT_EQ(log.events, (std::vector<std::string>{"update a", "update b"}));
    EXPECT_EQ(log.sceneManager, Scene());
    EXPECT_EQ(log.position.z, 3.0f);

    log.events.clear();
    manager.StopStateEffect(7);
    // The nodes have deleted themselves by now, so an update that still reached them would use
    // freed memory.
    manager.UpdateStateEffect(7, v3d::Vector3(1, 2, 3));
    EXPECT_EQ(log.events, (std::vector<std::string>{"release a", "release b"}));

    log.events.clear();
    manager.AddStateEffect(7, MakeEffect({"c"}));
    manager.AddStateEffect(9, MakeEffect({"d"}));
    EXPECT_TRUE(log.events.empty());
    // An object has one effect at a time: adding a second releases the first, while object 7 keeps
    // its own.
    manager.AddStateEffect(9, MakeEffect({"e"}));
    EXPECT_EQ(log.events, (std::vector<std::string>{"release d"}));
}

TEST_F(StateEffectTest, EffectsEndAfterFiftyWholeSeconds) {
    StateEffect* effect = MakeEffect({"a"});
    // 50.9 seconds count as 50 whole ones, which is not yet past the limit. The 100 ms added below
    // make it 51.
    clock.Advance(50'900);
    effect->Update(nullptr, v3d::Vector3());
    EXPECT_EQ(effect->NodeCount(), 1);
    clock.Advance(100);
    effect->Update(nullptr, v3d::Vector3());
    EXPECT_EQ(effect->NodeCount(), 0);
    // The update that ends the effect still updates the node once before releasing it.
    EXPECT_EQ(log.events, (std::vector<std::string>{"update a", "update a", "release a"}));
    EXPECT_EQ(effect->StartTime(), platform::timeGetTime()) << "the clock restarts";
    effect->Release();
}

TEST_F(StateEffectTest, LifetimeSurvivesTheClockWrapping) {
    clock.Set(0xFFFFFFFFull - 1000);
    StateEffect* effect = MakeEffect({"a"});
    // In 32 bits the clock now reads 8,999, far below the start time; only an unsigned difference
    // still gives 10,000 ms.
    clock.Advance(10'000);
    effect->Update(nullptr, v3d::Vector3());
    EXPECT_EQ(effect->NodeCount(), 1);
    // 52,000 ms have passed since the start, although the wrapped clock itself reads just 50,999.
    clock.Advance(42'000);
    effect->Update(nullptr, v3d::Vector3());
    EXPECT_EQ(effect->NodeCount(), 0);
    effect->Release();
}

TEST_F(StateEffectTest, DestroyingTheManagerReleasesEveryEffect) {
    EXPECT_EQ(CStateEffectManager::GetSingleton(), nullptr);
    // Made with new so that the test can look at the singleton after the manager's destruction.
    auto* manager = new CStateEffectManager();
    EXPECT_EQ(CStateEffectManager::GetSingleton(), manager);
    manager->AddStateEffect(1, MakeEffect({"a"}));
    manager->AddStateEffect(2, MakeEffect({"b"}));
    delete manager;
    EXPECT_EQ(CStateEffectManager::GetSingleton(), nullptr);
    EXPECT_EQ(log.events, (std::vector<std::string>{"release a", "release b"}));
}

}  // namespace
