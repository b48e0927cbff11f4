// zef_runner.cpp - running the zef binary for the end-to-end tests.
#include "zef_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Gives a test a private folder under /tmp and runs the zef binary inside it as a child process. A
// run builds the argument and environment arrays, spawns the child with its three standard streams
// redirected, feeds it the piped text if there is one, waits for it, and then reads the two
// captured streams back with the same file helper that the tests call. The folder lives as long as
// the ZefRunner object does.
extern char** environ;

ZefRunner::ZefRunner() {
    char pattern[] = "/tmp/zef_test_XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a scratch folder");
    folder_ = pattern;
}

ZefRunner::~ZefRunner() { std::filesystem::remove_all(folder_); }

void ZefRunner::write(const std::string& name, const std::string& content) const {
    std::ofstream(path(name), std::ios::binary) << content;
}

std::string ZefRunner::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool ZefRunner::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

std::vector<std::string> ZefRunner::files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    return names;
}

namespace {

// The test's environment with the given entries added or replacing those of their names.
std::vector<std::string> environmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> all;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The '=' stays part of the name, so an added HOME=/x replaces HOME=/root but leaves
        // HOMEPAGE=/y in place.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& added : entries) replaced = replaced || added.rfind(name, 0) == 0;
        if (!replaced) all.push_back(text);
    }
    all.insert(all.end(), entries.begin(), entries.end());
    return all;
}

// The result points into the strings of texts, so that vector must outlive it and stay unchanged.
// The final null is the end mark that posix_spawn needs in argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

ZefResult ZefRunner::run(const std::vector<std::string>& args, const ZefInput& input) const {
    const std::string outPath = path(".stdout"), errPath = path(".stderr");
    int pipeEnds[2] = {-1, -1};
    if (input.pipe && pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input.pipe) {
        // The child carries these actions out in the order they are added, so the read end becomes
        // descriptor 0 before its old number is closed. The child's copy of the write end has to
        // go too, or zef would hold its own input open and never see its end.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());

    std::vector<std::string> arguments{ZEF_BINARY};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<std::string> environment = environmentWith(input.environment);
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);

    pid_t pid;
    ZefResult result;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (input.pipe) {
        // With the parent's read end closed, the child holds the last one, so a write fails once
        // zef is gone instead of blocking on a full pipe.
        close(pipeEnds[0]);
        // Written while zef reads (its output goes to files, so it never waits for us); a
        // zef that stops reading early ends the writing with EPIPE rather than SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        const char* data = input.pipe->data();
        std::size_t left = input.pipe->size();
        while (left > 0) {
            const ssize_t written = ::write(pipeEnds[1], data, left);
            if (written <= 0) break;
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        // This is the end of input for zef; it must come before waitpid, or a zef that reads to
        // the end would never exit.
        close(pipeEnds[1]);
    }
    if (started) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal is told the way shells do it: signal 11 gives 139.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = read(".stdout");
    result.err = read(".stderr");
    // The captures go away so that files() shows what zef and the test left behind.
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}
