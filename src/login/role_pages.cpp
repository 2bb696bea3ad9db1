/*
 * Keeps one non-owning pointer, null until pages are installed.
 */
#include "login/role_pages.h"

namespace {

IRolePages* g_rolePages = nullptr;

}  // namespace

void SetRolePages(IRolePages* pages) { g_rolePages = pages; }

IRolePages* GetRolePages() { return g_rolePages; }
