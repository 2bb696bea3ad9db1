#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "sbase/ini.h"
#include "v3d/core/null_engine.h"

class CGameObject;
class SpellManager;
struct SpellInstance;

namespace v3d {
class OctreeSceneManager;
}

namespace spelltest {

// Spells on the null device: the scene "main" as the game's scene, a magic table the test
// writes into the working folder's data root, small effect files under ./Effect, the tick count
// on a manual clock, and a spell manager of its own that goes before the engine.
class SpellTest : public enginetest::NullEngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the magic table: a [parameter] section with MagicCount and the given sections' text.
    void WriteMagicTable(const std::string& sections, int32_t magicCount = 9999);
    // An effect file "./Effect/<name>": a small square whose one track runs `lengthMs`, so that
    // an effect that is not held ends that long (in the animation's own time) after it shows.
    void WriteEffect(const std::string& name, uint32_t lengthMs);
    // The manager on the table written last (made anew).
    SpellManager& Spells();

    // An object the test owns of that kind at (x, z), with a server id.
    CGameObject* NewObject(int32_t kind, float x, float z, int32_t id = 0);
    // Everything written to the log files so far.
    static std::string LoggedText();

    v3d::OctreeSceneManager* scene = nullptr;
    platform::ManualClock clock;
    std::vector<std::unique_ptr<CGameObject>> objects;

private:
    std::unique_ptr<sbase::CIni> table_;
};

// The magic table's text of a skill: its section with the given keys, CR LF as the game's files.
std::string Section(int32_t id, const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace spelltest
