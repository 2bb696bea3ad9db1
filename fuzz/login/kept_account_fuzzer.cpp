// The kept account's file over any bytes: what is read back is empty or an account a login
// could send, and keeping an account over what a bad file left reads back that account.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "login/kept_account_file.h"
#include "login/login_module_manager.h"
#include "support/scratch_data_root.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzsupport::ScratchRoot();
    fuzzsupport::WriteScratchFile("/Settings/User/LoginSetup.xml", bytes);
    const std::string account = KeptAccountFile::Read();
    if (!account.empty() && (account.size() > 31 || CheckAccountName(false, account.c_str()) != 0))
        __builtin_trap();
    fuzzsupport::WriteScratchFile("/Settings/User/LoginSetup.xml", bytes);
    KeptAccountFile::Write("hero_01");
    if (KeptAccountFile::Read() != "hero_01") __builtin_trap();
    KeptAccountFile::Write("");
    if (!KeptAccountFile::Read().empty()) __builtin_trap();
    return 0;
}
