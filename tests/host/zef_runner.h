// zef_runner.h - runs the zef binary in a scratch folder and collects what it wrote.
#pragma once

#include <string>
#include <vector>

struct ZefResult {
    int status = -1;  // the exit status
    std::string out;  // standard output
    std::string err;  // standard error
};

// What a run gets besides its arguments.
struct ZefInput {
    const std::string* pipe = nullptr;     // standard input: this text through a pipe (else /dev/null)
    std::vector<std::string> environment;  // NAME=VALUE entries added to (or replacing) the test's own
};

class ZefRunner {
public:
    ZefRunner();   // makes a fresh scratch folder
    ~ZefRunner();  // removes it

    // Runs zef with the arguments in the scratch folder; standard output is a file, not a
    // terminal, so the results come as CSV.
    ZefResult run(const std::vector<std::string>& args, const ZefInput& input = {}) const;

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names of the files in the scratch folder, hidden ones included.
    std::vector<std::string> files() const;

private:
    std::string folder_;
};
