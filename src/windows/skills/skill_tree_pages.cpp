// The skill window's passive tree: one page per class, the player's node entries, the learn
// buttons, the learning request and the node tooltip.
#include <string>

#include "platform/win/code_page.h"
#include "protocol/message_id.h"
#include "protocol/request.h"
#include "sbase/data_root.h"
#include "sbase/log.h"
#include "state/engine_handles.h"
#include "ui/gui_text.h"
#include "ui/igui_manager.h"
#include "ui/xml_base.h"
#include "windows/services/suspend_win.h"
#include "windows/skills/skill_view_window_ui.h"

namespace {

// Colour marks for tooltip text. A coloured line ends with kTreeWhite to leave the colour again.
constexpr const wchar_t* kTreeEffectColour = L"|cffffff00";
constexpr const wchar_t* kTreeNeedColour = L"|cff00cc00";
constexpr const wchar_t* kTreeWhite = L"|cffffffff";

// The element named by the XML element's "ID" (0 when it has none), looked up in every window.
template <class Element>
UI::ElementRef<Element> TreeElement(TiXmlElement* node, const char* childName) {
    // A missing manager or an element of another type gives an empty reference, which the code
    // walking pages_ allows for by testing Get().
    TiXmlElement* child = node ? node->FirstChildElement(childName) : nullptr;
    int id = 0;
    if (child) child->QueryIntAttribute("ID", &id);
    UI::IGUIElement* found = g_pGUIManager ? g_pGUIManager->GetElementById(id, true) : nullptr;
    return UI::ElementRef<Element>(dynamic_cast<Element*>(found));
}

// Takes a const element because the pages are walked as const while their elements are shown and
// hidden. Null is ignored.
void SetTreeVisible(const UI::IGUIElement* element, bool show) {
    if (element) const_cast<UI::IGUIElement*>(element)->SetVisible(show);
}

void TakeTreeMouse(UI::IGUIElement* element) {
    if (!element) return;
    element->SetIgnoreMouse(false);
    element->SetResponseMouse(true);
}

TiXmlElement* TreeChild(TiXmlElement* parent, const char* name) {
    return parent ? parent->FirstChildElement(name) : nullptr;
}

}  // namespace

// Builds pages_ in the order of the XML, and that order ties the data together: a page's index is
// compared with tab_, and a node's index on its page with the key of byPosition_. False means that
// the file did not load; a file without the container gives true and no pages.
bool CSkillViewWindowUI::LoadTreePages() {
    pages_.clear();
    XMLBase file;
    if (!file.Load((sbase::GetLocalizationRoot() + "/UI/XML/SkillViewUI.xml").c_str())) return false;
    TiXmlElement* root = file.GetDocument().FirstChildElement("SkillViewUI");
    TiXmlElement* container = TreeChild(TreeChild(TreeChild(root, "SkillTabBar"), "Special"), "Container");
    if (!container) return true;
    for (TiXmlElement* page = container->FirstChildElement(); page; page = page->NextSiblingElement()) {
        // A child without nodes or arrows still makes a page, so that the pages after it keep
        // their numbers.
        TreePage& built = pages_.emplace_back();
        if (TiXmlElement* nodes = page->FirstChildElement("OneSkillInfo")) {
            for (TiXmlElement* node = nodes->FirstChildElement(); node; node = node->NextSiblingElement()) {
                // A node whose elements are not found still takes its place, which keeps the nodes
                // after it on their positions.
                TreeNode& elements = built.nodes.emplace_back();
                elements.frame = TreeElement<UI::IGUIElement>(node, "SkillFrame");
                elements.picture = TreeElement<UI::GUIText>(node, "Picture");
                elements.shade = TreeElement<UI::IGUIElement>(node, "ShadeIcon");
                elements.button = TreeElement<UI::IGUIElement>(node, "SkillButton");
                TakeTreeMouse(elements.picture.Get());
                TakeTreeMouse(elements.shade.Get());
                TakeTreeMouse(elements.button.Get());
            }
        }
        if (TiXmlElement* arrows = page->FirstChildElement("Arrow")) {
            for (TiXmlElement* arrow = arrows->FirstChildElement(); arrow;
                 arrow = arrow->NextSiblingElement()) {
                int id = 0;
                arrow->QueryIntAttribute("ID", &id);
                built.arrows.emplace_back(g_pGUIManager->GetElementById(id, true));
            }
        }
    }
    return true;
}

void CSkillViewWindowUI::HideTree() {
    for (const TreePage& page : pages_) {
        for (const TreeNode& node : page.nodes) {
            SetTreeVisible(node.frame.Get(), false);
            SetTreeVisible(node.button.Get(), false);
            SetTreeVisible(node.picture.Get(), false);
            SetTreeVisible(node.shade.Get(), false);
        }
        for (const auto& arrow : page.arrows) SetTreeVisible(arrow.Get(), false);
    }
}

// Stores the class and the points, then shows the frames, pictures and shades of that page. The
// learn buttons stay hidden until Refresh decides on the listed entries.
void CSkillViewWindowUI::SelectTab(uint8_t tab, int32_t points) {
    tab_ = tab;
    skillPoints_ = points;
    // Only the class's own page shows; a class without a page shows none.
    HideTree();
    if (tab < pages_.size()) {
        const TreePage& page = pages_[tab];
        for (const TreeNode& node : page.nodes) {
            SetTreeVisible(node.frame.Get(), true);
            SetTreeVisible(node.picture.Get(), true);
            SetTreeVisible(node.shade.Get(), true);
            SetTreeVisible(node.button.Get(), false);
        }
        for (const auto& arrow : page.arrows) SetTreeVisible(arrow.Get(), true);
    }
    ShowPointsText();
}

// Both maps go together, since byNode_ is a copy made from byPosition_. Texts and buttons on the
// page stay as they are until the next SelectTab or Refresh.
void CSkillViewWindowUI::ClearPassiveSkills() {
    byPosition_.clear();
    byNode_.clear();
}

void CSkillViewWindowUI::AddSkill(const PassiveTreeEntry& entry) {
    auto position = tree_.positions.find(entry.nodeId);
    if (position == tree_.positions.end()) {
        // Stored at position 0 it would take over the first node's button, which would then ask
        // for this node.
        sbase::LogMsg("skill window: passive node %d is in no class list; ignored", entry.nodeId);
        return;
    }
    // The key is the place in the class list, so a second entry for the same place replaces the
    // first.
    byPosition_[position->second] = entry;
    Refresh();
}

// Changes the entry in byPosition_ and lets Refresh carry it to byNode_ and the page. For a node
// that is not listed no entry changes, but the points are still taken over.
void CSkillViewWindowUI::SetSkillLevel(int32_t nodeId, int32_t level, int32_t cost, int32_t points) {
    for (auto& [position, entry] : byPosition_) {
        if (entry.nodeId != nodeId) continue;
        entry.level = static_cast<uint8_t>(level);
        entry.cost = static_cast<uint8_t>(cost);
    }
    // Counterpart of RequestUpgrade, which sets the flag to 0 once a request has been sent.
    requestFlag_ = 1;
    skillPoints_ = points;
    Refresh();
    // A node's tooltip on show would keep the old level and cost, so it is built again.
    // ShowNodeTip only adds lines, which is why the old ones are cleared first.
    if (CSuspendWin* tip = CSuspendWin::Find(); tip && tipNode_ >= 0) {
        tip->Clear();
        ShowNodeTip(static_cast<size_t>(tipNode_));
    }
}

int32_t CSkillViewWindowUI::LevelSum() const {
    int32_t sum = 0;
    for (const auto& [position, entry] : byPosition_) sum += entry.level;
    return sum;
}

// Reads byNode_, so the answer is only as current as the last Refresh. A prefix that is not listed
// counts as level 0.
int32_t CSkillViewWindowUI::PrefixLevel(const PassiveTreeEntry& entry) const {
    auto prefix = byNode_.find(entry.prefixId);
    return prefix == byNode_.end() ? 0 : prefix->second.level;
}

// Rebuilds byNode_ before PrefixLevel is asked, then writes the levels and sets button and shade
// for the listed nodes. It must run after a change to byPosition_, or prefix levels and page fall
// behind.
void CSkillViewWindowUI::Refresh() {
    byNode_.clear();
    for (const auto& [position, entry] : byPosition_) byNode_[entry.nodeId] = entry;
    if (tab_ < pages_.size()) {
        const TreePage& page = pages_[tab_];
        // The sum covers the listed entries, even those whose position lies past the page's nodes.
        const int32_t sum = LevelSum();
        for (const auto& [position, entry] : byPosition_) {
            // A page shows as many entries as it has nodes.
            if (position < 0 || static_cast<size_t>(position) >= page.nodes.size()) continue;
            const TreeNode& node = page.nodes[static_cast<size_t>(position)];
            if (UI::GUIText* picture = node.picture.Get())
                picture->SetText(std::to_wstring(entry.level).c_str());
            const int32_t prefixLevel = PrefixLevel(entry);
            const bool closed = entry.prefixId != entry.nodeId && prefixLevel >= entry.prefixRank &&
                                sum >= entry.totalRank && prefixLevel <= entry.level;
            // Button and shade are set to opposite states, so one of the two shows.
            SetTreeVisible(node.button.Get(), !closed);
            SetTreeVisible(node.shade.Get(), closed);
        }
    }
    ShowPointsText();
}

// Gives the node's index on the page shown, or -1. With `button` only the learn button counts, so
// a click on a frame or picture asks for nothing; without it the frame, picture and shade find the
// node too.
int32_t CSkillViewWindowUI::NodeOf(const UI::IGUIElement* element, bool button) const {
    if (!element || tab_ >= pages_.size()) return -1;
    const TreePage& page = pages_[tab_];
    for (size_t k = 0; k < page.nodes.size(); ++k) {
        const TreeNode& node = page.nodes[k];
        if (element == node.button.Get()) return static_cast<int32_t>(k);
        if (button) continue;
        if (element == node.frame.Get() || element == node.picture.Get() || element == node.shade.Get())
            return static_cast<int32_t>(k);
    }
    return -1;
}

// The index on the page is also the key in byPosition_. Nothing is sent at the highest level or
// when the points do not cover the cost: a node at level 2 of 5 with cost 3 needs skillPoints_ of
// at least 3.
bool CSkillViewWindowUI::RequestUpgrade(size_t k) {
    auto found = byPosition_.find(static_cast<int32_t>(k));
    const PassiveTreeEntry entry = found == byPosition_.end() ? PassiveTreeEntry{} : found->second;
    if (entry.level >= entry.maxLevel || skillPoints_ < entry.cost) return false;
    MsgSkillUpgrade request = MakeRequest<MsgSkillUpgrade>(MSG_SKILL_UPGRADE);
    request.owner = entry.owner;
    request.nodeId = entry.nodeId;
    // This is the present level, not the one asked for. Entry and points are not changed here;
    // SetSkillLevel brings the new values.
    request.level = entry.level;
    request.zero = 0;
    request.points = skillPoints_;
    if (!SendRequest(request)) return false;
    requestFlag_ = 0;
    return true;
}

// Adds nothing for a node the skill file lacks; the tooltip then keeps its other lines.
void CSkillViewWindowUI::AddNodeLevelLines(const SkillTreeNode* node, int32_t level) const {
    CSuspendWin* tip = CSuspendWin::Find();
    if (!node || !tip) return;
    for (const std::string& line : tree_.EffectLines(*node, level)) {
        const std::wstring text = kTreeEffectColour + platform::AnsiToWideText(line) + kTreeWhite;
        tip->AddLine(text.c_str());
    }
}

// Adds the lines from top to bottom, places the tip and keeps the node's index in tipNode_, from
// which SetSkillLevel can build it again. A position without an entry is shown from a default
// entry.
void CSkillViewWindowUI::ShowNodeTip(size_t k) {
    CSuspendWin* tip = CSuspendWin::Find();
    if (!tip || tab_ >= pages_.size() || k >= pages_[tab_].nodes.size()) return;
    auto found = byPosition_.find(static_cast<int32_t>(k));
    const PassiveTreeEntry entry = found == byPosition_.end() ? PassiveTreeEntry{} : found->second;
    const SkillTreeNode* node = tree_.FindNode(entry.nodeId);
    const int32_t level = entry.level;
    const int32_t maximum = entry.maxLevel;

    tip->AddLine(platform::AnsiToWideText(node ? node->name : "NULL").c_str());
    tip->AddLine((SkillWindowText("Level1") + L" " + std::to_wstring(level) + L"/" + std::to_wstring(maximum))
                     .c_str());
    // An unlearnt node shows what level 1 would give. A node at 2 of 5 shows level 2, the heading
    // and level 3; at 5 of 5 it shows level 5 alone.
    if (level == 0) {
        AddNodeLevelLines(node, 1);
    } else if (level < maximum) {
        AddNodeLevelLines(node, level);
        tip->AddLine(SkillWindowText("NextLevel").c_str());
        AddNodeLevelLines(node, level + 1);
    } else {
        AddNodeLevelLines(node, level);
    }
    // The needs are listed for an unlearnt node, each one only while it is unmet: with prefixRank
    // 3 the first line shows while the prefix is at level 1 and is gone once it reaches 3.
    if (level == 0) {
        if (PrefixLevel(entry) < entry.prefixRank) {
            auto prefix = byNode_.find(entry.prefixId);
            const std::string prefixName = prefix == byNode_.end() ? std::string() : prefix->second.name;
            const std::wstring line = kTreeNeedColour + SkillWindowText("PassiveSkill") +
                                      platform::AnsiToWideText(prefixName) + L" " +
                                      SkillWindowText("PassiveSkill") + SkillWindowText("Level2") +
                                      std::to_wstring(entry.prefixRank) + kTreeWhite;
            tip->AddLine(line.c_str());
        }
        if (LevelSum() < entry.totalRank) {
            const std::wstring line = kTreeNeedColour + SkillWindowText("PassiveSkillAll") +
                                      std::to_wstring(entry.totalRank) + kTreeWhite;
            tip->AddLine(line.c_str());
        }
    }
    // The cost is left out at the highest level, where there is nothing more to buy.
    if (level == 0 || level < maximum)
        tip->AddLine((SkillWindowText("PassiveSkillPoint") + std::to_wstring(entry.cost)).c_str());
    // The shade only lends its rectangle for placing the tip, so it does not matter whether it is
    // visible.
    const UI::IGUIElement* shade = pages_[tab_].nodes[k].shade.Get();
    tip->ShowAt(false, shade ? shade->GetAbsoluteRect() : UI::GUIRect{});
    tipNode_ = static_cast<int32_t>(k);
}
