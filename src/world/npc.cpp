/*
 * Builds NPCs from sections of the NPC definitions, draws them with their name, shows the main
 * player's quest state over them and keeps their shop goods. CreateNPC reuses a pooled object of
 * the same sex and kind or makes a new one, then lists it in the registry. The quest marks are
 * scene nodes made once in Create, moved by PlaceQuestMarks and switched by RefreshQuestMarks.
 * Shop pages arrive through SetTradeItems in order, with the number of stored pages telling which
 * comes next. Release empties quests and goods but leaves the mark nodes in place for the next
 * use.
 */
#include "world/npc.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#include "data/item_data.h"
#include "data/item_manager.h"
#include "data/quest_manager.h"
#include "platform/win/message_box.h"
#include "sbase/data_root.h"
#include "sbase/ini.h"
#include "sbase/log.h"
#include "state/global_data.h"
#include "state/main_module_state.h"
#include "state/scene_registry.h"
#include "v3d/core/axis_box.h"
#include "v3d/core/quaternion.h"
#include "v3d/d3d9/mesh_manager.h"
#include "v3d/d3d9/texture_manager.h"
#include "v3d/d3d9/texture_state.h"
#include "v3d/scene/entity.h"
#include "v3d/scene/octree_scene_node.h"
#include "v3d/scene/render_pass.h"
#include "v3d/scene/scene_manager.h"
#include "world/animation_state.h"
#include "world/name_text.h"
#include "world/object_avatar.h"
#include "world/object_drawing.h"
#include "world/player.h"
#include "world/world_events.h"

sbase::CIni* g_pNpcIni = nullptr;

extern v3d::SceneManager* g_pSceneManager;

namespace {

// Names the NPC models and the quest marks for the life of the process.
int g_npcCounter = 0;
// One number serves all three marks of an NPC, since each kind has its own name format; it
// advances once per set.
int g_markCounter = 0;

// The quest states of the main player's list that the marks tell.
constexpr int32_t kQuestComplete = 3;
constexpr int32_t kQuestInProgress = 4;
constexpr int32_t kQuestFailed = 5;

// One goods entry of the item-data message.
#pragma pack(push, 1)
struct GoodsEntry {
    int32_t itemId;
    uint8_t appendLevel;
    uint8_t level;
    uint8_t bind;
    uint8_t count;
    uint8_t pageKey;
    uint8_t priceKinds[3];
    int32_t prices[3];
    uint8_t priceCount;
    uint8_t padding[3];
};
#pragma pack(pop)
// Entries are copied over this struct as raw bytes, so the build must stop if the layout shifts: 4
// + 5 + 3 puts prices at 12, 12 more put priceCount at 24, and the padding fills it to 28.
static_assert(sizeof(GoodsEntry) == CNPC::kGoodsEntrySize);
static_assert(offsetof(GoodsEntry, pageKey) == 8);
static_assert(offsetof(GoodsEntry, prices) == 12);
static_assert(offsetof(GoodsEntry, priceCount) == 24);

constexpr int kPriceComponents = 3;

struct MarkKind {
    const char* nameFormat;
    const char* mesh;
    const char* material;  // the global entity whose shared pass the marks borrow
};
// The order is that of QuestMark's results: 0 a complete quest, 1 a quest on offer, 2 one in
// progress or failed.
const MarkKind kMarkKinds[CNPC::kMarks] = {
    {"ui_quests1_%06d", "/UI/Mesh/QuestsState1.tms", "quests1_effect"},
    {"ui_quests2_%06d", "/UI/Mesh/QuestsState2.tms", "quests2_effect"},
    {"ui_quests3_%06d", "/UI/Mesh/QuestsState3.tms", "quests3_effect"},
};

// Only these three spellings select an avatar; any other text is taken as a mesh file name.
bool NamesAvatar(const char* meshName) {
    return std::strcmp(meshName, "null") == 0 || std::strcmp(meshName, "NULL") == 0 ||
           std::strcmp(meshName, "Null") == 0;
}

// Assembles the model locally and gives it to the NPC only once entity and node both exist;
// otherwise the parts are released and no model is set. The caller must have checked
// g_pSceneManager.
void BuildMeshModel(CNPC* npc, sbase::CIni& ini, const char* section, const char* name) {
    AvatarModel model;
    model.name = name;
    model.pass = std::make_unique<v3d::RenderPass>();
    model.texture_state = std::make_unique<v3d::TextureState>();
    const std::string meshPath = std::string("./Monster/") + ini.GetString(section, "MeshName");
    const std::string texturePath = std::string("./Monster/") + ini.GetString(section, "TextureName");
    model.entity = g_pSceneManager->create_entity(name, meshPath);
    v3d::OctreeSceneNode* root = g_pSceneManager->get_root_node();
    model.node = model.entity != nullptr && root != nullptr ? root->create_child(name) : nullptr;
    v3d::TextureManager* textures = v3d::TextureManager::get_singleton();
    // A texture that is already loaded is reused. A failed load shows the message, and the build
    // then goes on.
    if (textures == nullptr || (textures->get_texture(texturePath) == nullptr &&
                                textures->load_texture(texturePath, texturePath, 0, false) == nullptr))
        platform::MessageBoxAnsi("Create NPC texture error!", "NPC Texture Error", platform::MB_OK);
    model.texture_state->set_texture_name(texturePath);
    model.pass->texture_states.push_back(model.texture_state.get());
    model.pass->set_alpha_func(kAlphaGreater, kAlphaReference);
    model.pass->vertex_shader = 1;
    if (model.entity == nullptr || model.node == nullptr) {
        sbase::LogMsg("CreateNPC: the model of %s could not be made from %s", section, meshPath.c_str());
        ReleaseAvatarModel(model);
        return;
    }
    model.node->attach_object(model.entity);
    model.node->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));
    model.entity->set_render_pass(model.pass.get());
    // Every mesh NPC gets the same box whatever its mesh: 1.4 wide and deep, from 0.4 below the
    // origin to 1.1 above it.
    model.entity->set_bounding_box(
        v3d::AxisBox(v3d::Vector3(-0.7f, -0.4f, -0.7f), v3d::Vector3(0.7f, 1.1f, 0.7f)));
    // The move hands over pointers, not the objects behind them, so the raw addresses held by the
    // pass and the entity stay valid.
    npc->SetModel(std::move(model));
}

void DressAvatar(CNPC* npc, sbase::CIni& ini, const char* section) {
    auto key = [&](const char* name) { return ini.GetInt(section, name); };
    AvatarBody(npc, key("avatar_body"));
    AvatarHair(npc, key("avatar_hair"));
    // Cap and circle exclude each other; the circle is applied only when the section has no cap.
    if (key("avatar_cap") != 0)
        AvatarCap(npc, key("avatar_cap"));
    else
        AvatarCircle(npc, key("avatar_circle"));
    AvatarHead(npc, key("avatar_head"));
    AvatarGloves(npc, key("avatar_gloves"));
    AvatarBoots(npc, key("avatar_boots"));
    AvatarLeggins(npc, key("avatar_leggins"));
    AvatarSleeves(npc, key("avatar_sleeves"));
    // Weapons are tried by precedence: a two-hand weapon ends the dressing, then a bow does, and
    // only then are the two hands filled separately. An assistant weapon wins over a shield.
    if (key("avatar_twohand") > 0) {
        AvatarWeapon(npc, key("avatar_twohand"));
        return;
    }
    if (key("avatar_bow") > 0) {
        AvatarBow(npc, key("avatar_bow"));
        return;
    }
    const bool mainHand = key("avatar_mainhand") > 0;
    if (mainHand) AvatarMainWeapon(npc, key("avatar_mainhand"));
    if (key("avatar_assistant") > 0) {
        AvatarAssistantWeapon(npc, key("avatar_assistant"));
    } else if (key("avatar_shield") > 0) {
        AvatarShield(npc, key("avatar_shield"));
    } else if (!mainHand) {
        // Reached only when no weapon key is above 0; both hands are then explicitly given 0.
        AvatarMainWeapon(npc, 0);
        AvatarAssistantWeapon(npc, 0);
    }
}

}  // namespace

// The quest arrays have no initial values in the class, so they must be filled here before
// QuestMark can read them.
CNPC::CNPC() {
    kind = OBJECT_NPC;
    ClearQuests();
}

CNPC::~CNPC() {
    for (int mark = 0; mark < kMarks; ++mark) {
        // A null node means that the mark was never made or was undone in Create, so there is
        // nothing to destroy.
        if (markNodes_[mark] == nullptr) continue;
        if (g_pSceneManager != nullptr) g_pSceneManager->destroy_entity(markNames_[mark]);
        if (v3d::OctreeSceneNode* parent = markNodes_[mark]->get_parent())
            parent->destroy_child(markNames_[mark]);
    }
}

void CNPC::ClearQuests() {
    for (int i = 0; i < kQuests; ++i) {
        offeredQuests[i] = -1;
        finishQuests[i] = -1;
    }
}

void CNPC::Create() {
    v3d::MeshManager* meshes = v3d::MeshManager::get_singleton();
    v3d::OctreeSceneNode* root = WorldSceneRoot();
    // The first mark's node tells whether the marks exist already, so a repeated Create makes no
    // second set under new names.
    if (meshes != nullptr && root != nullptr && markNodes_[0] == nullptr) {
        const std::string& dataRoot = sbase::GetLocalizationRoot();
        for (int mark = 0; mark < kMarks; ++mark) {
            char name[32];
            std::snprintf(name, sizeof name, kMarkKinds[mark].nameFormat, g_markCounter);
            markNames_[mark] = name;
            v3d::Mesh* mesh = meshes->get_mesh(dataRoot + kMarkKinds[mark].mesh);
            v3d::Entity* entity =
                mesh != nullptr ? g_pSceneManager->create_entity_from_mesh(name, mesh) : nullptr;
            v3d::OctreeSceneNode* node = entity != nullptr ? root->create_child(name) : nullptr;
            if (node == nullptr) {
                // An entity without a node would be lost to the destructor, which looks only at
                // nodes, so it is destroyed here. The slot stays null and the other marks are
                // still tried.
                if (entity != nullptr) g_pSceneManager->destroy_entity(name);
                continue;
            }
            node->attach_object(entity);
            node->set_position(v3d::Vector3(0.0f, 0.0f, 0.0f));
            // The pass is borrowed from a global entity and shared by all marks of this kind; the
            // NPC must not free it.
            entity->set_render_pass(GetGlobalRenderPass(kMarkKinds[mark].material));
            node->set_visible(0);
            markEntities_[mark] = entity;
            markNodes_[mark] = node;
        }
        ++g_markCounter;
    }
    CGameObject::Create();
}

void CNPC::Render() {
    v3d::OctreeSceneNode* node = GetModel().node;
    CPlayer* mainPlayer = MainPlayer;
    // Without a main player there is no distance to test, and the NPC is drawn. Out of range, the
    // return also skips the base step and the label.
    if (mainPlayer != nullptr && GroundDistanceTo(mainPlayer->GetPosition()) > kDrawRange) {
        ShowNode(node, false);
        ShowNode(GetShadowNode(), false);
        return;
    }
    if (v3d::OctreeSceneNode* shadow = GetShadowNode()) {
        shadow->set_position(v3d::Vector3(position.x, 0.0f, position.z));
        shadow->set_visible(g_nPlayerCount < kShadowPlayerLimit ? 1 : 0);
    }
    if (node != nullptr) {
        node->set_visible(1);
        // The turn runs against the heading: heading 0 gives half a turn, heading pi gives none.
        node->set_orientation(v3d::Quaternion(std::numbers::pi_v<float> - heading, v3d::Vector3::UNIT_Y));
    }
    CGameObject::Render();
    if (const TemplateFontText* font = FindTemplateFont("T_neutralnamefont")) {
        // The label is shifted left by a fixed width per byte, so a double-byte character counts
        // twice. LabelPixel bounds the coordinate first, which keeps the subtraction inside an
        // int. Passing the name through "%s" keeps a percent sign in it from being read as a
        // format.
        const std::string label = GetName();
        DrawNameText(*font,
                     LabelPixel(screenPosition[0]) - kLabelPixelsPerByte * static_cast<int>(label.size()),
                     LabelPixel(screenPosition[1]), "%s", label.c_str());
    }
}

void CNPC::Release() {
    CGameObject::Release();
    ClearQuests();
    values[0] = 0;
    values[1] = 0;
    flag = 0;
    goods.clear();
    for (v3d::OctreeSceneNode* node : markNodes_) ShowNode(node, false);
}

// An index of -1 matches no mark and so hides all three.
void CNPC::ShowOnlyMark(int shown) {
    for (int mark = 0; mark < kMarks; ++mark) ShowNode(markNodes_[mark], mark == shown);
}

void CNPC::PlaceQuestMarks(float x, float z) {
    for (v3d::OctreeSceneNode* node : markNodes_)
        if (node != nullptr) node->set_position(v3d::Vector3(x, kMarkHeight, z));
}

void CNPC::RefreshQuestMarks() {
    ShowOnlyMark(QuestMark());
    // Raised even when the mark stays the same, because the quests behind it may have changed.
    WorldEvents().Raise(NpcQuestsChanged{.npc = *this});
}

// A quest on offer that the player does not have yet returns 1 at once, before any quest to hand
// in is looked at.
int CNPC::QuestMark() const {
    CPlayer* player = MainPlayer;
    if (player == nullptr) return -1;
    QuestManager* quests = QuestManager::Instance();
    for (int32_t quest : offeredQuests) {
        // GetQuest refuses ids outside the table, -1 ("none") included.
        const QuestRecord* record = quests->GetQuest(quest);
        if (record != nullptr && record->offered != 0 && player->FindQuest(quest) == nullptr) return 1;
    }
    // An unfinished quest only sets a candidate, so that a complete one later in the list still
    // wins: states 4 then 3 give 0, states 4 then 5 give 2.
    int mark = -1;
    for (int32_t quest : finishQuests) {
        const QuestEntry* entry = quests->GetQuest(quest) != nullptr ? player->FindQuest(quest) : nullptr;
        if (entry == nullptr) continue;
        if (entry->state == kQuestComplete) return 0;
        if (entry->state == kQuestInProgress || entry->state == kQuestFailed) mark = 2;
    }
    return mark;
}

bool CNPC::SetTradeItems(CNPC* npc, const uint8_t* entries, size_t size, int8_t page, int8_t count) {
    if (npc == nullptr) return false;
    // Checked before anything changes, so a refused message leaves the shop as it was. The
    // division rounds down: 60 bytes hold 2 whole entries, and a count of 3 is refused. A count of
    // 0 needs no bytes and adds an empty page.
    if (page < 0 || page >= kGoodsPages || count < 0 || count > kGoodsPerPage ||
        (count > 0 && (entries == nullptr || size / kGoodsEntrySize < static_cast<size_t>(count)))) {
        sbase::LogMsg("SetTradeItems: page %d with %d goods in %zu bytes refused", page, count, size);
        return false;
    }
    if (page == 0) npc->goods.clear();
    // A page out of order would land on another page's place.
    if (static_cast<size_t>(page) != npc->goods.size()) {
        sbase::LogMsg("SetTradeItems: page %d arrived after %zu pages", page, npc->goods.size());
        return false;
    }
    ItemVector& goods = npc->goods.emplace_back();
    const ItemManager* items = ItemManager::Instance();
    for (int i = 0; i < count; ++i) {
        GoodsEntry entry;
        // Copied rather than cast, since the entry may start at any byte of the message.
        std::memcpy(&entry, entries + static_cast<size_t>(i) * kGoodsEntrySize, sizeof entry);
        ItemData data;
        data.itemId = entry.itemId;
        data.level = static_cast<int8_t>(entry.level);
        data.appendLevel = static_cast<int8_t>(entry.appendLevel);
        data.bind = entry.bind;
        data.count = static_cast<int8_t>(entry.count);
        // This reference holds only for this round; the next emplace_back may move the records.
        ItemRecord& record = goods.emplace_back();
        items->CreateItem(&data, &record);
        record.shopPageKey = entry.pageKey;
        // The count comes from the message, and above 3 it would read past the entry's price
        // arrays. Such an item stays in the page, but none of its prices are taken over.
        if (entry.priceCount <= kPriceComponents) {
            for (int price = 0; price < entry.priceCount; ++price) {
                record.shopPriceKinds[price] = entry.priceKinds[price];
                record.shopPrices[price] = entry.prices[price];
            }
            record.shopPriceCount = entry.priceCount;
        }
    }
    return true;
}

CNPC* CreateNPC(const char* definitionName, MainModuleState& module, int32_t id, float x, float z) {
    if (g_pNpcIni == nullptr || definitionName == nullptr || !g_pNpcIni->HasSection(definitionName)) {
        sbase::LogMsg("CreateNPC: no NPC definition %s", definitionName != nullptr ? definitionName : "");
        return nullptr;
    }
    sbase::CIni& ini = *g_pNpcIni;
    const char* section = definitionName;
    const bool isAvatar = NamesAvatar(ini.GetString(section, "MeshName"));
    const auto sex = static_cast<uint8_t>(ini.GetInt(section, "sex"));
    // Sex and kind must both match, because a pooled object keeps the body it was built with.
    CNPC* npc = module.registry.FindPooledNPC(sex, isAvatar ? 1 : 0);
    if (npc != nullptr) {
        npc->Reset();
        npc->SetID(id);
        npc->sex = sex;
    } else {
        npc = new CNPC();
        npc->SetID(id);
        npc->Create();
        npc->sex = sex;
        char name[32];
        char effectName[40];
        std::snprintf(name, sizeof name, "npc%06d", g_npcCounter);
        std::snprintf(effectName, sizeof effectName, "npc%06d_effect", g_npcCounter);
        ++g_npcCounter;
        if (isAvatar) {
            BuildAvatar(npc, name);
            BuildAvatarEffect(npc, effectName);
        } else if (g_pSceneManager != nullptr) {
            BuildMeshModel(npc, ini, section, name);
        }
    }
    // Set on both paths, since the field starts as 1 and is half of the pool key.
    npc->avatar = isAvatar ? 1 : 0;
    // Done for pooled avatars too, which may still wear the outfit of another section.
    if (isAvatar) DressAvatar(npc, ini, section);
    npc->SetPosition(x, z);
    SetState(npc, STATE_STAND);
    npc->SetName(ini.GetString(section, "name"));
    npc->SetShadowScale(ini.GetFloat(section, "Shadow"));
    module.registry.AddNPC(npc);
    // The marks hang from the scene root, not from the NPC's node, so they do not follow
    // SetPosition and must be placed separately.
    npc->PlaceQuestMarks(x, z);
    return npc;
}
