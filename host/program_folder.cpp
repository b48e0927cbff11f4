// program_folder.cpp - the folder of the running zef, from /proc/self/exe.
#include "program_folder.h"

#include <unistd.h>

namespace zefhost {

std::string programFolder() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    const std::string exe(self, static_cast<std::size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

}  // namespace zefhost
