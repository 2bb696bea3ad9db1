#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/message_header.h"
#include "ui/element_ref.h"
#include "ui/gui_list_box.h"
#include "ui/gui_tab_bar.h"
#include "ui/gui_text.h"
#include "windows/services/game_window_base.h"
#include "windows/skills/skill_file.h"
#include "world/skill_entries.h"
#include "world/world_events.h"

namespace sbase {
class CIni;
}

// The text table's text of a key; empty when there is none.
std::wstring SkillWindowText(const char* key);

#pragma pack(push, 1)
// A passive node's next level bought with skill points.
struct MsgSkillUpgrade {
    MessageHeader header;
    int32_t owner;
    int32_t nodeId;
    int32_t level;
    int32_t zero;
    int32_t points;
};
#pragma pack(pop)
static_assert(sizeof(MsgSkillUpgrade) == 24);

// The skill window: the list of learned active skills, whose rows the player drags onto the
// skill bars and whose tooltip every bar shows, and one page of the passive tree per class,
// whose nodes the player learns with skill points.
class CSkillViewWindowUI : public GameWindowOf<CSkillViewWindowUI> {
public:
    static constexpr int32_t kFrame = 270000;
    static constexpr int32_t kTabBar = 270001;
    static constexpr int32_t kScrollUp = 270002;
    static constexpr int32_t kScrollDown = 270003;
    static constexpr int32_t kListPanel = 270004;
    static constexpr int32_t kList = 270005;
    static constexpr int32_t kDecorA = 270006;
    static constexpr int32_t kDecorB = 270007;
    static constexpr int32_t kPointsText = 270009;
    static constexpr int32_t kTreePanel = 270042;
    static constexpr int32_t kTreeBackdrop = 270043;
    // Skill ids from here on belong to no row.
    static constexpr int32_t kFirstHiddenSkill = 5000;
    // The tab of no class.
    static constexpr uint8_t kNoTab = 255;
    // One passive tree page per class until the window's layout gives its pages.
    static constexpr int32_t kClassPages = 4;

    // The four elements of a tree node on its page.
    struct TreeNode {
        UI::ElementRef<UI::IGUIElement> frame;
        UI::ElementRef<UI::IGUIElement> button;
        UI::ElementRef<UI::GUIText> picture;
        UI::ElementRef<UI::IGUIElement> shade;
    };
    struct TreePage {
        std::vector<TreeNode> nodes;
        std::vector<UI::ElementRef<UI::IGUIElement>> arrows;
    };

    // Reads the skill file's tree, builds the window from "SkillViewUI.xml" and the tree pages
    // from the same file read as XML; hidden.
    bool Init() override;

    // The tree's static data, read from the skill file at Init.
    void SetTree(SkillTree tree) { tree_ = std::move(tree); }
    const SkillTree& GetTree() const { return tree_; }

    // The active list message replaces every row.
    void ClearActiveSkills();
    // One learned active skill's row; ids from kFirstHiddenSkill on get none.
    void CreateSkillLabels(ActiveSkillEntry entry);
    // The active skill's tooltip beside the point, unless the tooltip already shows or the
    // skill has no row.
    void ShowSkillTip(int32_t skillId, int32_t x, int32_t y);
    // The learned notice for a skill that has a row.
    void OnSkillLearned(int32_t skillId);
    void SetSkillPoints(int32_t points);
    int32_t GetSkillPoints() const { return skillPoints_; }

    // The class's page with its nodes in their first state, and the points.
    void SelectTab(uint8_t tab, int32_t points);
    uint8_t GetTab() const { return tab_; }
    void ClearPassiveSkills();
    // The node's entry at its class position; a node in no class list is logged and ignored.
    void AddSkill(const PassiveTreeEntry& entry);
    // The upgrade answer: the node's level and next cost, and the points left.
    void SetSkillLevel(int32_t nodeId, int32_t level, int32_t cost, int32_t points);
    // The learning request for node k of the current page; true when it was sent.
    bool RequestUpgrade(size_t k);
    // Node k's tooltip beside its shade.
    void ShowNodeTip(size_t k);

    int32_t GetPageCount() const {
        return pages_.empty() ? kClassPages : static_cast<int32_t>(pages_.size());
    }
    const std::vector<TreePage>& GetPages() const { return pages_; }
    const std::map<int32_t, ActiveSkillEntry>& GetActiveEntries() const { return active_; }
    const std::map<int32_t, PassiveTreeEntry>& GetEntries() const { return byPosition_; }
    uint8_t GetRequestFlag() const { return requestFlag_; }
    int32_t GetSelectedRow() const { return selectedRow_; }
    UI::GUIListBox* GetList() const { return list_.Get(); }

    // The tables the tooltips read; the game's by default.
    void SetTables(sbase::CIni* magicTable, sbase::CIni* stateTable) {
        magicTable_ = magicTable;
        stateTable_ = stateTable;
    }

private:
    friend class GameWindowOf<CSkillViewWindowUI>;
    CSkillViewWindowUI();

    // Binds the notices: the rows' tooltips and drags, the nodes' tooltips and learning, the
    // list's scrolling, and the window kept on the screen once moved.
    void AnswerNotices();
    // The active skill's tooltip of a row; nothing for a row of no entry.
    void ShowRowTip(int32_t row);
    // The tooltip of the shown page's node the element belongs to, if any.
    void HoverNode(UI::IGUIElement* element);
    // A row's skill onto the cursor, dragged from an element inside the row; false for a row of
    // no entry.
    bool DragRow(UI::IGUIElement* element);
    bool LoadTreePages();
    void HideTree();
    void Refresh();
    void ShowPointsText();
    // The row and entry of a list row or an element inside one; -1 for none.
    int32_t RowOf(const UI::IGUIElement* element) const;
    // Node k of the current page whose button is the element (`button`), or one of whose four
    // elements it is; -1 for none.
    int32_t NodeOf(const UI::IGUIElement* element, bool button) const;
    void ScrollList(int32_t rows);
    std::wstring SkillLevelLine(const ActiveSkillEntry& entry) const;
    void AddNodeLevelLines(const SkillTreeNode* node, int32_t level) const;
    int32_t PrefixLevel(const PassiveTreeEntry& entry) const;
    int32_t LevelSum() const;
    const ActiveSkillEntry* FindActive(int32_t skillId) const;
    void ShowPointsTextAs(const std::wstring& text);
    sbase::CIni* MagicTable() const;
    sbase::CIni* StateTable() const;

    std::map<int32_t, ActiveSkillEntry> active_;
    std::map<int32_t, PassiveTreeEntry> byNode_;
    std::map<int32_t, PassiveTreeEntry> byPosition_;
    SkillTree tree_;
    int32_t skillPoints_ = 0;
    uint8_t requestFlag_ = 1;
    int32_t selectedRow_ = -1;
    // The tree node whose tooltip shows, -1 for none: a learnt level shows in it at once.
    int32_t tipNode_ = -1;
    std::vector<TreePage> pages_;
    uint8_t tab_ = kNoTab;

    UI::ElementRef<UI::GUITabBar> tabBar_;
    UI::ElementRef<UI::GUIListBox> list_;
    UI::ElementRef<UI::GUIText> pointsText_;
    sbase::CIni* magicTable_ = nullptr;
    sbase::CIni* stateTable_ = nullptr;
    // The skill lists, as the world tells them.
    std::array<Subscription, 7> skills_;
};
