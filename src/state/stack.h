#pragma once
#include <cstddef>
#include <stdexcept>
#include <vector>

// A last-in, first-out stack over one growing array, which a burst of pushes leaves in a few
// large blocks rather than many small ones. Looking at or taking from an empty stack
// is a caller's fault and throws; callers test the size first. The oldest item can be taken
// from the bottom, for a stack kept to a size.
template <class T>
class Stack {
public:
    void push(const T& value) { items_.push_back(value); }
    const T& top() const {
        if (items_.empty()) throw std::out_of_range("Stack<>::top(): empty stack");
        return items_.back();
    }
    void pop() {
        if (items_.empty()) throw std::out_of_range("Stack<>::pop(): empty stack");
        items_.pop_back();
    }
    T takeBottom() {
        if (items_.empty()) throw std::out_of_range("Stack<>::takeBottom(): empty stack");
        T bottom = items_.front();
        items_.erase(items_.begin());
        return bottom;
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    std::vector<T> items_;
};
