#pragma once
#include <memory>
#include <string>
#include <vector>

#include "world/avatar_fixture.h"
#include "world/avatar_skin_rects.h"

class CGameObject;
class CPlayer;

namespace v3d {
class Skeleton;
}  // namespace v3d

namespace objecttest {

// Game objects on the null device: the avatar fixture's scene and parts, the shared skin
// layout, the shadow mesh, an empty Log folder, and no main player.
class ObjectTest : public avatartest::AvatarTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A created player of that sex with a server id, owned by the test.
    CPlayer* NewPlayer(int32_t id, uint8_t sex = 1);
    // An object the test owns, deleted before the engine goes.
    template <class T>
    T* Keep(T* object) {
        objects_.emplace_back(object);
        return object;
    }
    // The name of the animation set that plays on a skeleton; empty without one.
    static std::string CurrentAnimation(v3d::Skeleton* skeleton);
    static v3d::Skeleton* SkeletonOf(CGameObject* object, bool second = false);
    // Everything written to the log files so far.
    static std::string LoggedText();

    std::unique_ptr<AvatarSkinRects> rects_;
    std::vector<std::unique_ptr<CGameObject>> objects_;
};

}  // namespace objecttest
