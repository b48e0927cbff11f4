// version.cpp - the version that libkitlib21 reports to its hosts.
#include "kitlib21.h"

extern "C" const char* KITGETVERSION(void) { return ZEF21_VERSION; }
