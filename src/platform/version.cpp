// version.cpp - the version that libw16 reports to its hosts.
#include "w16.h"

extern "C" const char* W16GETVERSION(void) { return ZEF21_VERSION; }
