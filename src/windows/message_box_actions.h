#pragma once
#include <cstdint>
#include <functional>

class MessageBoxUI;

// What OK and Cancel of the confirmation box do, by the box's action code. Whoever opens the box
// with a code registers what the code does for as long as it can do it, so the box knows none of
// its openers. A handler answers whether the press was handled.
class MessageBoxActions {
public:
    using Handler = std::function<bool(MessageBoxUI& box)>;

    // Registers the code's two handlers, replacing earlier ones; an empty handler does nothing.
    static void Register(int32_t code, Handler ok, Handler cancel);
    static void Unregister(int32_t code);
    // Runs the OK or the Cancel handler of the code; a code nobody registered does nothing.
    static bool Run(int32_t code, bool ok, MessageBoxUI& box);
};
