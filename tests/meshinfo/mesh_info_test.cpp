/*
 * Runs the mesh summary on sample models and on unusable input. On success Describe returns 0 and
 * puts the counts, then the animation sets, on the first stream; on failure it returns 1, leaves
 * that stream empty and puts one line on the second.
 */
#include "meshinfo/mesh_info.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.h"

namespace {

TEST(MeshInfo, SummarisesTheCharacter) {
    std::ostringstream out, err;
    const auto path = testsupport::ContentDir() / "Characters" / "sample" / "character_bzip.tms";
    EXPECT_EQ(meshinfo::Describe(path.string(), out, err), 0);
    EXPECT_EQ(out.str(),
              "frames 3\nmeshes 1\ntriangles 20\nvertices 32\nbones 2\nanimation_sets 2\n"
              "animation_set Wave period 1\nanimation_set Walk period 2\n");
    EXPECT_EQ(err.str(), "");
}

TEST(MeshInfo, SummarisesStaticAndRigidProps) {
    std::ostringstream out, err;
    EXPECT_EQ(
        meshinfo::Describe((testsupport::ContentDir() / "Map" / "props" / "rigid.tms").string(), out, err),
        0);
    EXPECT_EQ(out.str(),
              "frames 2\nmeshes 2\ntriangles 24\nvertices 16\nbones 0\nanimation_sets 1\n"
              "animation_set Open period 1\n");
}

TEST(MeshInfo, RefusesWithOneLine) {
    testsupport::ScopedTempDir directory;
    directory.Write("empty.x", "");
    directory.Write("frames.x", "xof 0303txt 0032\nFrame A { }\n");
    // The first has no header, the second has a header and a frame but no mesh, and the third is
    // never written.
    for (const char* name : {"empty.x", "frames.x", "absent.x"}) {
        std::ostringstream out, err;
        EXPECT_EQ(meshinfo::Describe((directory.path() / name).string(), out, err), 1) << name;
        EXPECT_EQ(out.str(), "") << name;
        const std::string line = err.str();
        // An empty string would pass the check below, because find gives npos and size() - 1 wraps
        // to the same value.
        ASSERT_FALSE(line.empty()) << name;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    }
}

}  // namespace
