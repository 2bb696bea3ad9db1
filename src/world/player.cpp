/*
 * Keeps a player's looks, labels and effects in step with its equipment and state. Create makes
 * the hidden level-up and stall-sign effects, CreateAvatar builds the models and dresses them, and
 * from then on Update runs the timers while Render places the nodes and draws the text. The worn
 * items in equipment_ decide the appearance, the animation prefix, the attack time and the glows,
 * and each of these has a method that works it out afresh from them. Reset prepares the same
 * object for its next use.
 */
#include "world/player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "data/item_base.h"
#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/item_value_text.h"
#include "data/quest_record.h"
#include "data/text_table.h"
#include "platform/win/clock.h"
#include "platform/win/code_page.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "state/global_data.h"
#include "state/scene_registry.h"
#include "ui/gui_event.h"
#include "ui/gui_font.h"
#include "ui/igui_manager.h"
#include "v3d/core/quaternion.h"
#include "v3d/d3d9/mesh.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/skeleton.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"
#include "world/animation_state.h"
#include "world/avatar_equipment.h"
#include "world/name_text.h"
#include "world/object_avatar.h"
#include "world/object_drawing.h"
#include "world/world_events.h"

extern v3d::SceneManager* g_pSceneManager;

namespace {

// Numbers the avatars ("player%06d") and, separately, the level-up and stall-sign effects.
int g_avatarCounter = 0;
int g_effectCounter = 0;

// Players farther than this from the main player are neither drawn nor labelled.
constexpr float kDrawRange = 25.0f;
// Taken off levelUpTime once per Update, so how long the effect shows depends on how often Update
// runs.
constexpr float kLevelUpStep = 0.01f;
constexpr float kFadeShadow = 0.2f;
// The guild title takes at most this many bytes of its field, terminator included.
constexpr size_t kGuildTitleBytes = 64;
// How far apart the label lines over a player stand, in design-screen pixels.
constexpr int kLabelLineHeight = 15;

// Hand kinds of a weapon.
constexpr int32_t kOneHand = 0;
constexpr int32_t kTwoHand = 1;
// A weapon of this kind gets its glow through MainWeaponEffect, the other kinds through
// WeaponEffect.
constexpr int32_t kMainHand = 2;

// Weapon kinds (ItemBase skill flag) with a pose of their own.
constexpr int32_t kSpearKind = 4;
constexpr int32_t kJavelinKind = 5;
constexpr int32_t kBowKind = 6;
constexpr int32_t kStaffKind = 8;

// The item and append levels that can glow.
constexpr int32_t kGlowLevels = 8;
constexpr int32_t kGlowAppendLevels = 10;

// MSG_UPGRADE's fields, counted from the message's first byte.
constexpr size_t kUpgradeLevel = 8;
constexpr size_t kUpgradeNextExperience = 12;
constexpr size_t kUpgradeExperience = 16;
constexpr size_t kUpgradeHp = 24;
constexpr size_t kUpgradeMp = 32;
// The shortest message accepted: the last field read starts at byte 32 and takes four bytes.
constexpr size_t kUpgradeSize = 36;

// The GUI script events a player's progress raises.
constexpr int32_t kScriptEventType = 4;
constexpr int32_t kLevelUpEvent = 100;
constexpr int32_t kEventNoticeEvent = 102;

// The entry of a per-level list; 0 for a level the list does not reach.
template <class T>
T AtLevel(const std::vector<T>& values, int32_t level) {
    if (level < 1 || static_cast<size_t>(level) > values.size()) return T{};
    // Levels count from 1 and the list from 0, so level 3 reads entry 2.
    return values[static_cast<size_t>(level - 1)];
}

// How much an item glows: its level's and its append level's glow values, the latter once per
// filled append slot. Nothing outside the levels that can glow.
int32_t GlowScore(const ItemRecord& record) {
    if (record.base == nullptr) return 0;
    if (record.level < 1 || record.level > kGlowLevels) return 0;
    // An append level out of range makes the whole score 0, the item level's share included.
    if (record.appendLevel < 1 || record.appendLevel > kGlowAppendLevels) return 0;
    int32_t filled = 0;
    for (const ItemAppend* append : record.appends)
        if (append != nullptr) ++filled;
    // With 40 for the item level, 5 for the append level and three filled slots, the score is 40 +
    // 5 * 3 = 55.
    return AtLevel(record.base->baseFraction, record.level) +
           AtLevel(record.base->appFraction, record.appendLevel) * filled;
}

// Test level, not effect, to learn whether a glow was found: an effect of 0 does not by itself
// mean none.
struct Glow {
    int32_t effect = 0;
    int32_t level = 0;  // the threshold step reached, 0 when none
};

// The last non-negative threshold the score reaches gives the glow at its position.
Glow FindGlow(int32_t score, const std::vector<int32_t>& thresholds, const std::vector<int32_t>& effects) {
    Glow glow;
    // The two lists are read in pairs, so entries of the longer one that have no partner are
    // ignored.
    const size_t count = std::min(thresholds.size(), effects.size());
    // The scan goes on after a match, so a later threshold wins. With thresholds 10, -1 and 30, a
    // score of 35 gives the third effect and level 3, while 20 gives the first effect and level 1.
    for (size_t i = 0; i < count; ++i) {
        if (thresholds[i] < 0 || score < thresholds[i]) continue;
        glow.effect = effects[i];
        glow.level = static_cast<int32_t>(i) + 1;
    }
    return glow;
}

// Copies the bytes because a field inside a message need not be aligned for an int32_t. The caller
// must have checked that four bytes are there.
int32_t ReadInt32(const uint8_t* bytes) {
    int32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void PostScriptEvent(int32_t code) {
    if (g_pGUIManager == nullptr) return;
    UI::GUIEvent event;
    event.type = kScriptEventType;
    event.scriptEvent = code;
    g_pGUIManager->BroadcastScriptEvent(&event);
}

// An entity and its node of the same name under the scene root, on a shared mesh and the
// shared pass of a global effect, placed at the origin and hidden.
v3d::Entity* MakeEffect(const std::string& name, const char* meshFile, const char* globalEntity,
                        v3d::OctreeSceneNode*& node) {
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    // A root also proves that the scene manager exists, since WorldSceneRoot returns null without
    // one. That is why g_pSceneManager is used below without a test.
    if (meshes == nullptr || root == nullptr) return nullptr;
    const std::string path = sbase::GetLocalizationRoot() + meshFile;
    // The path is also the mesh's name, so the file is loaded once and later effects find the same
    // mesh.
    v3d::Mesh* mesh = meshes->get_mesh(path);
    if (mesh == nullptr) mesh = meshes->load_mesh(path, path, 0, 0);
    if (mesh == nullptr) return nullptr;
    v3d::Entity* entity = g_pSceneManager->create_entity_from_mesh(name, mesh);
    if (entity == nullptr) return nullptr;
    // The node takes the entity's name because DestroyEffect reads the name from the node and uses
    // it to remove both.
    node = root->create_child(name);
    if (node == nullptr) {
        // Without a node the caller would get no handle to the entity, so it is removed here.
        g_pSceneManager->destroy_entity(name);
        return nullptr;
    }
    node->attach_object(entity);
    node->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));
    entity->set_render_pass(GetGlobalRenderPass(globalEntity));
    node->set_visible(0);
    return entity;
}

void DestroyEffect(v3d::Entity*& entity, v3d::OctreeSceneNode*& node) {
    // An entity never comes without its node, because MakeEffect returns one only when both were
    // made. Testing the node is therefore enough.
    if (node != nullptr) {
        // A copy, so the name outlasts the node that is destroyed under it.
        const std::string name = node->get_name();
        if (entity != nullptr && g_pSceneManager != nullptr) g_pSceneManager->destroy_entity(name);
        if (v3d::OctreeSceneNode* parent = node->get_parent()) parent->destroy_child(name);
    }
    // Both handles are cleared, which makes a second call harmless and lets Create build the
    // effect again.
    entity = nullptr;
    node = nullptr;
}

}  // namespace

CPlayer::CPlayer() {
    kind = OBJECT_PLAYER;
    deathSound = kDeathSound;
    // The stall, trade, storages and forge each point back to the player that holds them. Reset
    // sets these pointers again.
    stall.owner = this;
    trade.owner = storage.owner = secondStorage.owner = equipForge.owner = this;
    // A new player owns its first bag; MSG_KITBAG tells the main player's others.
    bags[0].enabled = 1;
    MarkBagsChanged();
}

CPlayer::~CPlayer() {
    // The effects hang directly under the scene root, so the player that made them has to take
    // them out.
    DestroyEffect(levelUpEntity_, levelUpNode_);
    DestroyEffect(stallSignEntity_, stallSignNode_);
}

void CPlayer::Create() {
    char levelUp[32];
    char stallSign[32];
    // Both effects share one number and differ in their prefix: number 12 gives ui_levelup_000012
    // and ui_sale_000012. The number moves on even when both effects already exist.
    const int number = g_effectCounter++;
    std::snprintf(levelUp, sizeof levelUp, "ui_levelup_%06d", number);
    std::snprintf(stallSign, sizeof stallSign, "ui_sale_%06d", number);
    if (levelUpNode_ == nullptr)
        levelUpEntity_ = MakeEffect(levelUp, "/UI/Mesh/levelup.tms", "levelup_effect", levelUpNode_);
    if (stallSignNode_ == nullptr)
        stallSignEntity_ =
            MakeEffect(stallSign, "/UI/Mesh/especially_Shop_001_all.tms", "sale_effect", stallSignNode_);
    CGameObject::Create();
}

void CPlayer::Update() {
    if (levelUpTime > 0.0f) {
        levelUpTime -= kLevelUpStep;
        // The last step may land a little below zero, so the time is set to exactly 0 and the
        // countdown stops.
        if (levelUpTime <= 0.0f) {
            ShowNode(levelUpNode_, false);
            levelUpTime = 0.0f;
        }
    }
    CGameObject::Update();
    if (fade > kFadeEnd) {
        if (v3d::RenderPass* pass = GetModel().pass.get()) {
            // The blend colour is the reverse of fade: fade 0.7 draws the player at 0.3. Each
            // Update lowers fade by 0.025, so going from 0.5 to the end at 0.1 takes about 16
            // updates.
            const float c = 1.0f - fade;
            pass->source_blend = kBlendFactor;
            pass->destination_blend = kInverseBlendFactor;
            pass->blend_colour = v3d::Color(c, c, c, c);
        }
        fade -= kFadeStep;
        ShowNode(GetShadowNode(), fade < kFadeShadow);
    }
}

void CPlayer::Render() {
    AvatarModel& model = GetModel();
    AvatarModel& glow = GetSecondModel();
    CPlayer* mainPlayer = MainPlayer;
    // The main player is at distance 0 from itself and so passes. For a player out of range the
    // return also skips the base class's Render and the label lines.
    if (mainPlayer != nullptr && GroundDistanceTo(mainPlayer->GetPosition()) > kDrawRange) {
        ShowNode(model.node, false);
        ShowNode(glow.node, false);
        ShowNode(GetShadowNode(), false);
        return;
    }
    if (v3d::OctreeSceneNode* shadow = GetShadowNode()) {
        shadow->set_position(v3d::Vector3(position.x, 0.0f, position.z));
        // The shadow shows with 49 players in the scene and is gone from 50 on.
        shadow->set_visible(g_nPlayerCount < kShadowPlayerLimit ? 1 : 0);
    }
    // The model turns by a half turn less the heading: heading 0 turns it by pi, and heading pi
    // leaves it as it was made.
    const v3d::Quaternion turn(std::numbers::pi_v<float> - heading, v3d::Vector3::UNIT_Y);
    // The body and the glow get the same turn and position, otherwise the glow would drift off the
    // body. Either node may be missing.
    for (v3d::OctreeSceneNode* node : {model.node, glow.node}) {
        if (node == nullptr) continue;
        node->set_visible(1);
        node->set_orientation(turn);
        node->set_position(position);
    }
    // Moved even while hidden, so that it stands at the player when ShowLevelUp shows it.
    if (levelUpNode_ != nullptr) levelUpNode_->set_position(position);
    CGameObject::Render();
    // Before there is a main player to compare with, everyone counts as friendly.
    const bool friendly = mainPlayer == nullptr || faction == mainPlayer->faction;
    const TemplateFontText* sellFont = FindTemplateFont(friendly ? "T_friendlysellfont" : "T_enemysellfont");
    // Label lines stack upward from the label point, each centred by its byte count.
    const int x = LabelPixel(screenPosition[0]);
    int y = LabelPixel(screenPosition[1]);
    // A line of 10 bytes starts 40 pixels to the left of x.
    auto drawLine = [&](const TemplateFontText* font, const char* line) {
        if (font != nullptr)
            DrawNameText(*font, x - kLabelPixelsPerByte * static_cast<int>(std::strlen(line)), y, "%s", line);
        // The step upward is taken even when the font is missing, so the lines above keep their
        // places.
        y -= kLabelLineHeight;
    };
    // Drawn first and therefore lowest. Without a title the name takes this place.
    if (titleList.shown != 0 || guildTitleFlag != 0) drawLine(sellFont, GetTitleText());
    drawLine(FindTemplateFont(friendly ? "T_friendlynamefont" : "T_enemynamefont"), GetName().c_str());
    if (stall.open == 0) {
        ShowNode(stallSignNode_, false);
    } else {
        if (stallSignNode_ != nullptr) {
            stallSignNode_->set_position(v3d::Vector3(position.x, 0.0f, position.z));
            stallSignNode_->set_visible(1);
        }
        if (sellFont != nullptr && sellFont->font != nullptr) {
            // The stall's line is centred by its measured width instead of its byte count. It uses
            // the y left by the lines before it: below it stand the name and perhaps a title, so
            // it is 15 or 30 pixels above the label point.
            const int width = sellFont->font->GetTextWidth(stall.name.c_str());
            DrawNameText(*sellFont, x - width / 2, y, "%s", stall.narrowName.c_str());
        }
    }
    UpdateQueueIcon();
}

// Starts or restarts the icon. Two clocks are at work: calendar time decides when the icon ends,
// and the millisecond clock paces the events in between.
void CPlayer::ShowQueueIcon(int32_t seconds) {
    queueIcon.shown = 1;
    queueIcon.interval = SecondsInterval{seconds, platform::CalendarTime()};
    queueIcon.periodMs = kQueueIconPeriodMs;
    queueIcon.lastMs = platform::WinClock();
}

void CPlayer::UpdateQueueIcon() {
    // The icon keeps its time while no queue window shows it.
    if (queueIcon.shown == 0 || !WorldEvents().Heard<QueueIconChanged>()) return;
    if (IsIntervalElapsed(queueIcon.interval)) {
        // The end is announced once, because shown is cleared right after and the next call
        // returns at the top.
        WorldEvents().Raise(QueueIconChanged{.ended = true});
        queueIcon.shown = 0;
        return;
    }
    const int32_t now = platform::WinClock();
    // Added in 64 bits, since lastMs plus the period could overflow an int32_t. With a last event
    // at 1000 and a period of 600, nothing is raised before 1600.
    if (int64_t{now} < int64_t{queueIcon.lastMs} + queueIcon.periodMs) return;
    WorldEvents().Raise(QueueIconChanged{.ended = false});
    // Counted from now and not from the time that was due, so a long pause brings one event and
    // not a burst of late ones.
    queueIcon.lastMs = now;
}

void CPlayer::Reset() {
    CGameObject::Reset();
    for (ItemRecord& record : equipment_) record.Clear();
    // A pooled player comes back with four empty bags.
    MarkBagsChanged();
    for (Bag& bag : bags) {
        for (ItemRecord& record : bag.slots) record = ItemRecord{};
        bag.enabled = 1;
    }
    bagCount = kBagCount;
    attributes = AttributeTotals{};
    // The remembered glows must go too. If an old value stayed and the next weapon had the same
    // effect, UpdateWeaponEffect would return before putting the glow on.
    weaponGlow = 0;
    armourGlow = 0;
    weaponGlowLevel = 0;
    armourGlowLevel = 0;
    levelUpTime = 0.0f;
    stall.owner = this;
    // The offer is the last user's: its records are the shown ones, which this player never owned.
    trade = Trade{};
    trade.owner = storage.owner = secondStorage.owner = equipForge.owner = this;
    guildTitleFlag = 0;
    guildTitle[0] = '\0';
    queueIcon.shown = 0;
    // A pooled player comes back out of any party.
    for (TeamMember& member : team) member = TeamMember{};
    teamLeaderId = -1;
}

void CPlayer::SetConsortiaTitle(const char* guildName) {
    if (guildName == nullptr || guildName[0] == '\0') {
        guildTitle[0] = '\0';
        return;
    }
    // The key is G and the duty number: duty 3 looks up G3. to_chars may fill six characters at
    // most, which leaves the last byte for the terminator, even when the number does not fit.
    char key[8] = {'G'};
    *std::to_chars(key + 1, key + sizeof key - 1, static_cast<int>(duty)).ptr = '\0';
    const wchar_t* found = TextTable::Instance()->GetMessage(key);
    // A duty without a text counts as empty, and the title is still made from the guild name.
    const std::wstring_view dutyText = found != nullptr ? found : L"";
    // The title of the last guild name and duty text, kept: every member a message names asks
    // for the same title again, and the two conversions between code pages cost more than the
    // rest of the message.
    static struct {
        std::string guild;
        std::wstring duty;
        std::string title;
    } last;
    // The kept title is shared by all players, so both the guild name and the duty text must
    // match. An empty title means that nothing has been kept yet.
    if (last.title.empty() || last.guild != guildName || last.duty != dutyText) {
        const std::wstring title =
            L"\u3010" + platform::AnsiToWideText(guildName) + L"-" + std::wstring(dutyText) + L"\u3011";
        last.guild = guildName;
        last.duty = dutyText;
        last.title = platform::WideToAnsiText(title);
    }
    platform::CopyAnsiField(guildTitle, kGuildTitleBytes, last.title);
}

const char* CPlayer::GetTitleText() {
    // A title shown from the list goes before the guild title. The guild title is returned as the
    // player's own buffer, so its text changes with the next SetConsortiaTitle.
    return titleList.shown != 0 ? titleList.GetCurrentTitleText() : guildTitle;
}

// Returns 0 for an empty main hand, 1 for a one-handed weapon or one beside an off-hand item that
// is no weapon, 2 for a two-handed weapon and 3 for a weapon in each hand. UpdateAttackTime reads
// its weaponStyle by the same numbers.
int32_t CPlayer::GetWeaponStyle() {
    const ItemRecord& main = equipment_[EQUIP_MAIN_HAND];
    const ItemRecord& off = equipment_[EQUIP_OFF_HAND];
    if (main.base == nullptr) return 0;
    if (off.base != nullptr) return off.base->slotType != EquipSlotWeapon ? 1 : 3;
    return main.base->hand == kTwoHand ? 2 : 1;
}

void CPlayer::CreateAvatar() {
    // The models are built only while there is no entity. A later call keeps them and goes on to
    // dress them again.
    if (GetModel().entity == nullptr) {
        char modelName[32];
        char glowName[40];
        const int number = g_avatarCounter++;
        std::snprintf(modelName, sizeof modelName, "player%06d", number);
        std::snprintf(glowName, sizeof glowName, "player%06d_effect", number);
        BuildAvatar(this, modelName);
        BuildAvatarEffect(this, glowName);
    }
    // Must come after the build, because part changes on an object without a model entity are
    // dropped.
    ApplyAllEquipAppearance();
    UpdateWeaponPrefix();
    SetState(this, STATE_STAND);
    UpdateWeaponEffect(kGlowApply);
    UpdateEquipEffect(kGlowApply);
}

void CPlayer::UpdateWeaponPrefix() {
    const ItemRecord& main = equipment_[EQUIP_MAIN_HAND];
    animationPrefix = "normal";
    // The off hand is looked at first: any item in it gives onehand, whatever the main hand holds.
    if (equipment_[EQUIP_OFF_HAND].base != nullptr) {
        animationPrefix = "onehand";
        return;
    }
    if (main.base == nullptr) return;
    // The weapon's kind goes before its hand kind, so a two-handed bow gets bow and not twohands.
    switch (main.base->skillFlag) {
        case kJavelinKind:
            animationPrefix = "javelin";
            return;
        case kBowKind:
            animationPrefix = "bow";
            return;
        case kStaffKind:
            animationPrefix = "staff";
            return;
        case kSpearKind:
            animationPrefix = "spear";
            return;
        default:
            break;
    }
    // A hand value that is none of the three known ones leaves the prefix at normal.
    if (main.base->hand == kTwoHand) animationPrefix = "twohands";
    if (main.base->hand == kOneHand || main.base->hand == kMainHand) animationPrefix = "onehand";
}

void CPlayer::UpdateAttackTime(int32_t weaponStyle) {
    const ItemRecord& main = equipment_[EQUIP_MAIN_HAND];
    if (main.base == nullptr) {
        // The interval for bare hands, in milliseconds.
        attackTime = 1500;
        return;
    }
    // A level the table does not reach gives 0. With two weapons only 0.7 of the main weapon's
    // value counts, so 2.0 becomes 1.4 before the conversion. Style 0 with a weapon in hand leaves
    // attackTime as it was.
    const float speed = AtLevel(main.base->attackSpeed, main.level);
    // The item table's speed is outside input: a value no interval can hold is held to the range.
    if (weaponStyle == 3) attackTime = itemtext::WholeSecondsInMs(speed * 0.7f);
    if (weaponStyle == 1 || weaponStyle == 2) attackTime = itemtext::WholeSecondsInMs(speed);
}

// Limits from above only: 120 hp with a maximum of 100 becomes 100, and lower values stay.
void CPlayer::ClampHPMP() {
    if (hp > maxHp) hp = maxHp;
    if (mp > maxMp) mp = maxMp;
}

void CPlayer::UpdateWeaponEffect(int32_t mode) {
    if (mode == kGlowRemoveWeapon) {
        MainWeaponEffect(this, 0);
        weaponGlow = 0;
        weaponGlowLevel = 0;
        return;
    }
    if (mode != kGlowApply) return;
    const ItemRecord& main = equipment_[EQUIP_MAIN_HAND];
    if (main.base == nullptr) {
        WeaponEffect(this, 0);
        weaponGlow = 0;
        weaponGlowLevel = 0;
        return;
    }
    if (main.level < 1 || main.level > kGlowLevels || main.appendLevel < 1 ||
        main.appendLevel > kGlowAppendLevels) {
        // The server's data are wrong; a box would stop the game for it.
        sbase::LogMsg("GetWeaponEffId error 2 Lv:%d,%d", main.level, main.appendLevel);
        return;
    }
    // The weapon's own tables turn its score into an effect, so the same score can glow
    // differently on another weapon.
    const Glow glow = FindGlow(GlowScore(main), main.base->armEffFraction, main.base->armEff);
    if (glow.level == 0) {
        WeaponEffect(this, 0);
        weaponGlow = 0;
        weaponGlowLevel = 0;
        return;
    }
    // weaponGlow holds the effect plus 1, so that 0 can mean no glow even if an effect has id 0.
    // Effect 7 is kept as 8, and finding 7 again changes nothing.
    if (glow.effect + 1 == weaponGlow) return;
    if (weaponGlow != 0) WeaponEffect(this, 0);
    if (main.base->hand == kMainHand)
        MainWeaponEffect(this, glow.effect);
    else
        WeaponEffect(this, glow.effect);
    weaponGlow = glow.effect + 1;
    weaponGlowLevel = glow.level;
}

void CPlayer::UpdateEquipEffect(int32_t mode) {
    if (mode == kGlowRemoveArmour) {
        BodyEffect(this, 0);
        armourGlow = 0;
        armourGlowLevel = 0;
        return;
    }
    if (mode != kGlowApply) return;
    const ItemRecord& armour = equipment_[EQUIP_BODY];
    Glow glow;
    // The glow comes from the body armour's tables, but its score is the sum over the off hand and
    // the positions from EQUIP_HEAD to EQUIP_RING2. Empty positions add 0. Without body armour the
    // glow keeps level 0 and is taken off below.
    if (armour.base != nullptr) {
        int32_t score = GlowScore(equipment_[EQUIP_OFF_HAND]);
        for (int32_t position = EQUIP_HEAD; position <= EQUIP_RING2; ++position)
            score += GlowScore(equipment_[position]);
        glow = FindGlow(score, armour.base->defendFraction, armour.base->defendEff);
    }
    if (glow.level == 0) {
        BodyEffect(this, 0);
        armourGlow = 0;
        armourGlowLevel = 0;
        return;
    }
    // Kept as the effect plus 1, in the same way as weaponGlow.
    if (glow.effect + 1 == armourGlow) return;
    if (armourGlow != 0) BodyEffect(this, 0);
    BodyEffect(this, glow.effect);
    armourGlow = glow.effect + 1;
    armourGlowLevel = glow.level;
}

void CPlayer::ApplyEquipAppearance(int32_t position) {
    const ItemRecord* record = GetEquipment(position);
    if (record == nullptr) return;
    // An empty position is passed on with a null base instead of being skipped, so the steps can
    // also answer for a slot with nothing in it.
    for (const AvatarPartStep& step : EquipAppearanceSteps(position, record->base, hair))
        ApplyAvatarPart(this, step.part, step.id);
}

void CPlayer::ApplyAllEquipAppearance() {
    // Hair and face go on first. The equipment follows and may change parts again, as its steps
    // are also given the hair.
    AvatarHair(this, hair);
    AvatarHead(this, face);
    for (int32_t position = 0; position < kEquipPositions; ++position) ApplyEquipAppearance(position);
}

ItemRecord* CPlayer::GetEquipment(int32_t position) {
    // Null means the position does not exist. An empty slot still gives a record, one whose base
    // is null.
    if (position < 0 || position >= kEquipPositions) return nullptr;
    return &equipment_[position];
}

const ItemRecord* CPlayer::GetEquipment(int32_t position) const {
    if (position < 0 || position >= kEquipPositions) return nullptr;
    return &equipment_[position];
}

void CPlayer::ShowLevelUp() {
    ShowNode(levelUpNode_, true);
    v3d::Mesh* mesh = levelUpEntity_ != nullptr ? levelUpEntity_->get_mesh() : nullptr;
    // The skeleton belongs to the mesh, and MakeEffect shares that mesh between players, so
    // rewinding it restarts the animation for each effect that uses it. With looping off it plays
    // through once.
    if (v3d::Skeleton* skeleton = mesh != nullptr ? mesh->get_skeleton() : nullptr) {
        skeleton->set_time(0.0f);
        skeleton->set_loop(0);
    }
    // Starts the countdown in Update that hides the effect again.
    levelUpTime = kLevelUpTime;
}

void SetPlayerLevelUp(const uint8_t* message, size_t size, CPlayer* player) {
    if (message == nullptr || player == nullptr) return;
    // The length is checked before any field is read, and a short message changes nothing.
    if (size < kUpgradeSize) {
        sbase::LogMsg("MSG_UPGRADE of %zu bytes dropped", size);
        return;
    }
    player->level = message[kUpgradeLevel];
    // The upper bound is held at 0 or more because std::clamp is undefined when it lies below the
    // lower one. 500 hp with a maximum of 300 becomes 300.
    player->hp = std::clamp(ReadInt32(message + kUpgradeHp), 0, std::max(player->maxHp, 0));
    player->mp = std::clamp(ReadInt32(message + kUpgradeMp), 0, std::max(player->maxMp, 0));
    player->nextExperience = ReadInt32(message + kUpgradeNextExperience);
    player->experience = ReadInt32(message + kUpgradeExperience);
    player->ShowLevelUp();
    // The effect shows on any player, but the script event and the level listing are for the main
    // player alone.
    if (player != MainPlayer) return;
    PostLevelUpScriptEvent();
    player->ListOwnLevel();
}

void PostLevelUpScriptEvent() { PostScriptEvent(kLevelUpEvent); }

void PostEventNoticeScriptEvent() { PostScriptEvent(kEventNoticeEvent); }

// Entries without a record are passed over, and the first match is returned. The pointer leads
// into the player's own list, so changes made through it stay.
QuestEntry* CPlayer::FindQuest(int32_t questId) {
    for (QuestEntry& entry : quests)
        if (entry.record != nullptr && entry.record->questId == questId) return &entry;
    return nullptr;
}
