/*
 * Answers through one replaceable function pointer; setting it to null restores the empty
 * identity.
 */
#include "state/login_identity.h"

namespace {

LoginIdentitySource g_source = nullptr;

}  // namespace

LoginIdentity CurrentLoginIdentity() { return g_source ? g_source() : LoginIdentity{}; }

void SetLoginIdentitySource(LoginIdentitySource source) { g_source = source; }
