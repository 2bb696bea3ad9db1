// Name labels of objects whose label point projects to no usable screen point: at the camera's
// eye, beside it in its plane, or just behind it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "state/engine_handles.h"
#include "ui/recording_font.h"
#include "v3d/core/camera.h"
#include "v3d/scene/octree_scene_manager.h"
#include "world/creature_fixture.h"
#include "world/monster.h"
#include "world/npc.h"
#include "world/player.h"

namespace {

class NameLabelTest : public creaturetest::CreatureTest {};

// Whether a projected coordinate would not fit an int as it stands.
bool BeyondAnInt(float value) { return !(std::fabs(value) < static_cast<float>(INT_MAX)); }

TEST_F(NameLabelTest, ALabelPointWithoutAScreenPointIsDrawnOffTheScreen) {
    g_bShiftDown = true;  // monsters are labelled only then
    struct Kind {
        const char* name;
        std::function<CGameObject*()> make;
        RecordingFont* font;
    };
    const Kind kinds[] = {
        {"player", [&] { return NewPlayer(2); }, friendlyFont.get()},
        {"monster", [&] { return CreateMonster("wolf", module(), 10001, 0.0f, 0.0f); }, friendlyFont.get()},
        {"NPC", [&] { return CreateNPC("npc_smith", module(), 5001, 0.0f, 0.0f); }, neutralFont.get()},
    };
    // Where the camera's eye stands, from the label point.
    struct Eye {
        const char* name;
        v3d::Vector3 fromLabel;
    };
    const Eye eyes[] = {
        {"at the label point", v3d::Vector3(0.0f, 0.0f, 0.0f)},
        {"beside it in its plane", v3d::Vector3(-3.0f, 0.0f, 0.0f)},
        {"a hair past it, so that it lies just behind", v3d::Vector3(-3.0f, 1.0f, 1e-7f)},
    };
    v3d::Camera* camera = scene->get_camera("mcamera");
    for (const Kind& kind : kinds) {
        CGameObject* object = kind.make();
        ASSERT_NE(object, nullptr) << kind.name;
        object->SetPosition(5.0f, 0.0f);
        const v3d::Vector3 label(5.0f, object->labelHeight, 0.0f);
        for (const Eye& eye : eyes) {
            SCOPED_TRACE(std::string(kind.name) + ", eye " + eye.name);
            const v3d::Vector3 at = label.add(eye.fromLabel);
            camera->set_position(at);
            camera->look_at(at.add(v3d::Vector3(0.0f, 0.0f, 1.0f)));
            kind.font->drawn.clear();
            object->Render();
            ASSERT_TRUE(BeyondAnInt(object->screenPosition[0]) || BeyondAnInt(object->screenPosition[1]))
                << object->screenPosition[0] << ", " << object->screenPosition[1];
            ASSERT_FALSE(kind.font->drawn.empty());
            for (const RecordingFont::Drawn& drawn : kind.font->drawn) {
                const bool offScreen = drawn.rect.right < 0 || drawn.rect.left > 1024 ||
                                       drawn.rect.bottom < 0 || drawn.rect.top > 768;
                EXPECT_TRUE(offScreen) << drawn.rect.left << ", " << drawn.rect.top;
            }
        }
    }
}

}  // namespace
