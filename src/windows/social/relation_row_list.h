#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "ui/element_ref.h"
#include "ui/gui_list_box.h"

// One list of the relation window: the names of its rows, top to bottom, beside the list box
// that shows them. The active row is the box's; a window without its layout keeps it here.
class RelationRowList {
public:
    void Bind(UI::GUIListBox* box);
    UI::GUIListBox* Box() const { return box_.Get(); }

    bool Has(const std::string& name) const;
    // The name of a row just added to the box (or of the row the box would hold).
    void Append(const std::string& name);
    // Empties the names and the box.
    void Clear();
    int32_t Active() const;
    // -1, or an index out of range, leaves no row active.
    void SetActive(int32_t row);
    // The active row's name, or empty.
    std::string Selected() const;
    // Removes the active row from the box and the names; the name, or empty when no row was
    // active.
    std::string TakeSelected();
    const std::vector<std::string>& Names() const { return names_; }

private:
    UI::ElementRef<UI::GUIListBox> box_;
    std::vector<std::string> names_;
    // The same names, so that Has costs the same in a long list as in a short one.
    std::unordered_multiset<std::string> named_;
    int32_t active_ = -1;
};
