// program_folder.h - the folder of the running zef, where what was installed with it is
// found (the sample orders, the help).
#pragma once

#include <string>

namespace zefhost {

// The folder, without a final "/"; empty when the system does not tell.
std::string programFolder();

}  // namespace zefhost
