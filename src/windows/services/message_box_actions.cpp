/*
 * Keeps a table from action code to a pair of handlers, which Register and Unregister change and
 * Run looks up when a button is pressed.
 */
#include "windows/services/message_box_actions.h"

#include <map>
#include <utility>

namespace {

struct Action {
    MessageBoxActions::Handler ok;
    MessageBoxActions::Handler cancel;
};

std::map<int32_t, Action>& Actions() {
    // Built on first use, so a registration made while other statics are constructed still finds
    // the map ready.
    static std::map<int32_t, Action> actions;
    return actions;
}

}  // namespace

void MessageBoxActions::Register(int32_t code, Handler ok, Handler cancel) {
    Actions()[code] = Action{std::move(ok), std::move(cancel)};
}

void MessageBoxActions::Unregister(int32_t code) { Actions().erase(code); }

bool MessageBoxActions::Run(int32_t code, bool ok, MessageBoxUI& box) {
    auto found = Actions().find(code);
    if (found == Actions().end()) return false;
    // A copy: the handler may register or unregister codes, this one included.
    const Handler handler = ok ? found->second.ok : found->second.cancel;
    // Calling an empty std::function would throw, so an empty handler answers false, as an unknown
    // code does.
    return handler ? handler(box) : false;
}
