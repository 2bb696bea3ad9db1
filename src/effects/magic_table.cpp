// The spell manager's readers of the magic table.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "effects/effect.h"
#include "effects/skill_controler.h"
#include "effects/spell_curve_controler.h"
#include "effects/spell_line_controler.h"
#include "effects/spell_manager.h"
#include "sbase/ini.h"
#include "sbase/log.h"
#include "v3d/core/exceptor.h"

namespace {

// ScanStageNumbers passes four output slots and its formats hold four conversions, so changing
// kMaxStages means changing those and the key list in LoadSkillEffects too.
constexpr int kMagicTableStages = SkillControlerInfo::kMaxStages;

// Up to four numbers of a "%d,%d,%d,%d" list; the numbers a short list lacks keep `missing`.
template <class Number>
void ScanStageNumbers(const char* text, const char* format, Number missing,
                      Number (&out)[kMagicTableStages]) {
    // Filled before the scan because sscanf leaves the outputs it does not reach untouched: "2,5"
    // with -1 as `missing` gives 2, 5, -1, -1, and an empty text gives four times -1.
    for (Number& value : out) value = missing;
    std::sscanf(text, format, &out[0], &out[1], &out[2], &out[3]);
}

// A controller type that names no controller is reported once per skill: the ids come from the
// server, and a box per cast would stop the game. The line names the skill and the table, which
// lacks the skill altogether when the type reads 0.
void ReportBadCtrlType(int32_t id, int32_t ctrlType) {
    char description[128];
    std::snprintf(description, sizeof description,
                  "%d ID: Check CtrlType! (skill %d, Settings/Sys/magic.ini)", ctrlType, id);
    v3d::Exceptor(100, description, "AddControlerFromIni()", ".\\SkillEffects\\SpellManager", 769, false);
}

}  // namespace

// Points the set at the record shared by all users of the skill, reading the table only when
// FindSkillRecord has none. Without a table a default record is stored all the same, with a scale
// of 0.
void SpellManager::LoadSkillRecord(int32_t id, SkillControlerInfo& set) {
    set.loadedSkillId = id;
    if (SkillRecord* known = FindSkillRecord(id)) {
        set.record = known;
        return;
    }
    auto record = std::make_unique<SkillRecord>();
    if (magicTable_) ReadSkillRecord(*magicTable_, id, true, *record);
    // Taken before the move below empties `record`; the record itself stays at the same address
    // when the map takes ownership.
    set.record = record.get();
    records_[id] = std::move(record);
}

// Builds the set's stages from the skill's section. LoadSkillRecord has to run on the set first,
// since AddStage sizes each effect by the record's scale and uses 0 without one.
void SpellManager::LoadSkillEffects(int32_t id, SkillControlerInfo& set) {
    if (!magicTable_) return;
    char section[16];
    std::snprintf(section, sizeof section, "%d", id);
    char files[kMagicTableStages][64] = {};
    static const char* const kFileKeys[kMagicTableStages] = {"EffectFile1", "EffectFile2", "EffectFile3",
                                                             "EffectFile4"};
    // "%63s" leaves room for the terminator and stops at white space; a key with no text leaves
    // the zeroed name empty.
    for (int n = 0; n < kMagicTableStages; ++n)
        std::sscanf(magicTable_->GetString(section, kFileKeys[n]), "%63s", files[n]);
    int trackTypes[kMagicTableStages];
    float timeOrSpeed[kMagicTableStages];
    int displayStyles[kMagicTableStages];
    int sounds[kMagicTableStages];
    int zBuffers[kMagicTableStages];
    ScanStageNumbers(magicTable_->GetString(section, "TrackType"), "%d,%d,%d,%d", -1, trackTypes);
    ScanStageNumbers(magicTable_->GetString(section, "TimeOrSpeed"), "%f,%f,%f,%f", -1.0f, timeOrSpeed);
    ScanStageNumbers(magicTable_->GetString(section, "DspStyle"), "%d,%d,%d,%d", 0, displayStyles);
    ScanStageNumbers(magicTable_->GetString(section, "Sound"), "%d,%d,%d,%d", -1, sounds);
    ScanStageNumbers(magicTable_->GetString(section, "EnableZBuffer"), "%d,%d,%d,%d", 0, zBuffers);
    // The first -1 ends the list, so a TrackType of "1,-1,4" makes one stage and the 4 is not
    // used.
    for (int n = 0; n < kMagicTableStages && trackTypes[n] != TRACK_NONE; ++n) {
        float time = timeOrSpeed[n];
        // sscanf's "%f" also accepts "nan" and "inf", which would make the later comparisons with
        // the elapsed time meaningless.
        if (!std::isfinite(time)) {
            sbase::LogMsg("magic.ini [%d]: TimeOrSpeed %d is not a number; read as none", id, n + 1);
            time = -1.0f;
        }
        // A sustained effect does not end the spell when its resource finishes, as
        // SkillControler::Update shows. A number other than -1 makes it so; an in-place stage is
        // sustained too but loses its time, so TimeIsUp stays false for it.
        bool sustained = time != -1.0f;
        if (trackTypes[n] == TRACK_IN_PLACE) {
            sustained = true;
            time = -1.0f;
        }
        auto effect = std::make_unique<Effect>();
        const std::string path = std::string("./Effect/") + (files[n][0] ? files[n] : "NULL");
        // Create gets whole units while the stage keeps the fraction: 2.7 is passed as 2 here and
        // as 2.7 to AddStage. A stage whose effect fails to load is skipped and the later ones
        // move up one index.
        if (!effect->Create(sceneManager_, path, sustained, TruncateTableFloat(time), sounds[n],
                            displayStyles[n]))
            continue;
        set.AddStage(std::move(effect), trackTypes[n], displayStyles[n], time, zBuffers[n] != 0 ? 1 : 0);
    }
}

// Connects the instance to its stages and makes the controller that the table's CtrlType asks for.
// An unknown type leaves the instance with stages but a null controller.
void SpellManager::AddControlerFromIni(SkillControlerInfo& set, int32_t id, SpellInstance& instance) {
    char section[16];
    std::snprintf(section, sizeof section, "%d", id);
    set.ctrlType = magicTable_ ? magicTable_->GetInt(section, "CtrlType") : 0;
    instance.stages = &set;
    instance.sceneManager = sceneManager_;
    switch (set.ctrlType) {
        case 1:
            instance.controler = std::make_unique<SpellLineControler>();
            break;
        case 2:
            instance.controler = std::make_unique<SpellCurveControler>();
            break;
        case 3:
            instance.controler = std::make_unique<SkillControler>();
            break;
        default:
            instance.controler.reset();
            if (reportedCtrlTypes_.insert(id).second) ReportBadCtrlType(id, set.ctrlType);
            return;
    }
    // The controller keeps a plain pointer back, so the instance must stay at its address as long
    // as the controller is used.
    instance.controler->instance = &instance;
}

void SpellManager::LoadAllSkills() {
    if (!magicTable_) return;
    const int32_t count = magicTable_->GetInt("parameter", "MagicCount");
    // Only the sections that exist are read, so a huge count costs nothing.
    for (const std::string& name : magicTable_->SectionNames()) {
        char* end = nullptr;
        const long id = std::strtol(name.c_str(), &end, 10);
        // Skips names that are not whole numbers, such as "parameter". Ids run from 0 to
        // MagicCount inclusive, and that upper limit also keeps the cast to 32 bits below from
        // losing anything.
        if (end == name.c_str() || *end != '\0' || id < 0 || id > count) continue;
        // Only the name "%d" writes: no sign, no leading zero.
        if (std::to_string(id) != name) continue;
        SkillRecord record;
        // The short read leaves trackType and equipRequest at their default 0, so these copies do
        // not tell what the table holds for them.
        ReadSkillRecord(*magicTable_, static_cast<int32_t>(id), false, record);
        allSkills_[static_cast<int32_t>(id)] = record;
    }
}
