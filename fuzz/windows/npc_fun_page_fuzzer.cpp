// The NPC function page (the whole message, header included) over any bytes: a short page
// changes nothing; a page of the full size yields at most its twenty options, each non-zero and
// carrying the page's function, NPC and flag, and OK on it never reads outside the options.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "windows/npc_quest/npc_fun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNpcFun* dialog = CNpcFun::GetInstance();
    const std::vector<NpcFunOption> before = dialog->GetOptions();
    const bool taken = dialog->SetOptions(data, size);
    if (taken != (size >= CNpcFun::kPageSize)) __builtin_trap();
    const std::vector<NpcFunOption>& options = dialog->GetOptions();
    if (!taken) {
        if (options.size() != before.size()) __builtin_trap();
    } else {
        int32_t npc;
        int32_t function;
        std::memcpy(&npc, data + 4, sizeof npc);
        std::memcpy(&function, data + 8, sizeof function);
        if (options.size() > static_cast<size_t>(CNpcFun::kPageOptions)) __builtin_trap();
        for (const NpcFunOption& option : options)
            if (option.value == 0 || option.npcId != npc || option.functionId != function ||
                option.flag != data[92])
                __builtin_trap();
    }
    dialog->Confirm();
    // Every page keeps the path of choices; the fuzzer's pages would grow it without end.
    dialog->ClearChoices();
    return 0;
}
