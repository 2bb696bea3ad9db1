/*
 * Keeps an ordered list of row names, a multiset of the same names for lookup and the active row
 * in step with a list box. Append records only the name, so the caller adds the box's row itself,
 * in the same order. Without a box the names and the active row still work.
 */
#include "windows/social/relation_row_list.h"

#include <algorithm>

#include "ui/gui_list_box.h"

void RelationRowList::Bind(UI::GUIListBox* box) { box_ = UI::ElementRef<UI::GUIListBox>(box); }

bool RelationRowList::Has(const std::string& name) const { return named_.count(name) != 0; }

void RelationRowList::Append(const std::string& name) {
    names_.push_back(name);
    named_.insert(name);
}

void RelationRowList::Clear() {
    names_.clear();
    named_.clear();
    active_ = -1;
    if (UI::GUIListBox* box = Box()) box->Clear();
}

int32_t RelationRowList::Active() const {
    if (const UI::GUIListBox* box = Box()) return box->GetActive();
    return active_;
}

void RelationRowList::SetActive(int32_t row) {
    // Checked against the names, so they must be appended first: with three names, row 3 becomes
    // -1.
    active_ = row >= 0 && static_cast<size_t>(row) < names_.size() ? row : -1;
    if (UI::GUIListBox* box = Box()) box->SetActive(active_);
}

std::string RelationRowList::Selected() const {
    const int32_t row = Active();
    if (row < 0 || static_cast<size_t>(row) >= names_.size()) return {};
    return names_[static_cast<size_t>(row)];
}

std::string RelationRowList::TakeSelected() {
    const int32_t row = Active();
    if (row < 0 || static_cast<size_t>(row) >= names_.size()) return {};
    std::string name = names_[static_cast<size_t>(row)];
    names_.erase(names_.begin() + row);
    // Erasing by iterator removes one copy; erasing by key would make Has deny a duplicate still
    // listed.
    named_.erase(named_.find(name));
    active_ = -1;
    if (UI::GUIListBox* box = Box()) {
        box->RemoveItem(row);
        box->SetActive(-1);
    }
    return name;
}
