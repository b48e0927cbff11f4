// edit_command.h - zef edit: the Formula Editor over a CSV file, in the user's browser.
#pragma once

#include <string>
#include <vector>

namespace zefhost {

struct EditOptions {
    std::string data;                // the CSV file
    std::vector<std::string> types;  // --type NAME=TYPE, in order
    std::string formulasFile;        // --formulas: formulas to start with
    std::string load;                // --load C.zefc: the container to start from
    std::string save;                // --save C.zefc: where the container goes when the editor ends
    std::string formula;             // --formula NAME: the formula the editor opens on
    bool set = false;                // --set: the editor starts in the set mode
    bool range = false;              // --range: ... in the range mode
    std::string item;                // --item NAME: the data item whose values are listed at once
    int port = 0;                    // --port: 0, a free port
    bool noOpen = false;             // --no-open: only print the address
};

int editCommand(const EditOptions& options);

}  // namespace zefhost
