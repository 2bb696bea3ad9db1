#pragma once
#include <cstdint>
#include <functional>

class MessageBoxUI;

// What OK and Cancel of the confirmation box do, by the box's action code. The login stage's
// openers and the windows whose own object a code acts on register what the code does for as
// long as they can do it; the game's questions that act through other windows are registered by
// the box itself (message_box_game_actions.h). A handler answers whether the press was handled.
class MessageBoxActions {
public:
    using Handler = std::function<bool(MessageBoxUI& box)>;

    // Registers the code's two handlers, replacing earlier ones; an empty handler does nothing.
    static void Register(int32_t code, Handler ok, Handler cancel);
    static void Unregister(int32_t code);
    // Runs the OK or the Cancel handler of the code; a code nobody registered does nothing.
    static bool Run(int32_t code, bool ok, MessageBoxUI& box);
};
