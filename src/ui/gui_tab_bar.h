#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "ui/gui_element.h"

namespace UI {

class GUIButton;
class GUITab;

// A row of tab buttons with one page each; exactly one page shows. The active tab's button is
// disabled and shows its pressed cell, so clicking it again does nothing.
class GUITabBar : public IGUIElement {
public:
    GUITabBar(int32_t id, IGUIElement* parent, const GUIRect& rect);

    bool OnEvent(GUIEvent* event) override;
    void Reset() override;

    void Create(const char* textureName);
    GUITab* AddTab(const char* buttonTextureName, int32_t pageId);
    GUIButton* GetTabButton(int32_t index) const;
    GUITab* GetTab(int32_t index) const;
    int32_t GetTabCount() const { return static_cast<int32_t>(tabs_.size()); }
    // False for an index out of range; fires OnTabChange on every success.
    bool SetActiveTab(int32_t index);
    int32_t GetActiveTab() const { return activeTab_; }
    // A tab whose flag is false keeps whatever enabled state and cell it is given.
    void SetTabEnabled(int32_t index, bool enable);

private:
    bool Managed(int32_t index) const;

    int32_t activeTab_ = -1;
    std::vector<GUITab*> tabs_;
    std::vector<GUIButton*> tabButtons_;
    std::map<int32_t, bool> tabEnabled_;
};

}  // namespace UI
