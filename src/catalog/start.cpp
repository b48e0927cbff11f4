// start.cpp - the library's start at load time: its string table is registered with the
// platform layer once, and the instance that comes back is the one the catalog loads its
// function and keyword texts with.
#include "catalog/catalog.h"

namespace dialex {
namespace {

HINSTANCE instance = 0;

}  // namespace

void startCatalog() {
    if (instance != 0) return;
    instance = w16::RegisterModule("DIALEX21.DLL", stringTable(), {});
}

HINSTANCE catalogInstance() { return instance; }

}  // namespace dialex

// Run once when the library is loaded. LIBMAIN is exported too, but a host that loads ZEF21
// as well may reach ZEF21's LIBMAIN under that name, so the load-time start calls the
// catalog's own start directly.
__attribute__((constructor)) static void startAtLoad() { dialex::startCatalog(); }
