// worker_pool.cpp - forking the workers, their messages, and reading them in order.
#include "worker_pool.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "csv_reader.h"
#include "wire.h"

namespace zefhost {

namespace {

// A message: its kind, the line breaks of the part (when done), the size of what follows,
// then that.
enum : uint64_t { partDone = 1, inputFault = 2, otherFault = 3 };
struct MessageHeader {
    uint64_t kind, lineBreaks, size;
};
constexpr std::size_t headerSize = sizeof(MessageHeader);

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// False when the pipe ends first.
bool readAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, data, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::runtime_error(std::string("cannot read from a worker process: ") + std::strerror(errno));
        if (got == 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// The part's result, or the fault met instead, with its kind.
uint64_t computePart(const PartWork& work, const Chunk& chunk, std::string& message, uint64_t& lineBreaks) {
    try {
        lineBreaks = work(chunk, message);
        return partDone;
    } catch (const InputError& error) {
        message.resize(headerSize);
        WireWriter out(message);
        out.text(error.file());
        out.number(error.line());
        out.number(error.column());
        out.text(error.what());
        return inputFault;
    } catch (const std::exception& error) {
        message.resize(headerSize);
        WireWriter(message).text(error.what());
    } catch (...) {
        message.resize(headerSize);
        WireWriter(message).text("a worker process met an unexpected fault");
    }
    return otherFault;
}

// A worker's life: its parts, then _exit, so that nothing of the parent's state (an
// output file to remove, buffered output) is undone or done twice by the copy.
[[noreturn]] void workerMain(const std::vector<Chunk>& chunks, std::size_t first, std::size_t step, int pipe,
                             const PartWork& work) {
    std::string message;
    for (std::size_t k = first; k < chunks.size(); k += step) {
        message.assign(headerSize, '\0');
        MessageHeader header{};
        header.kind = computePart(work, chunks[k], message, header.lineBreaks);
        header.size = message.size() - headerSize;
        std::memcpy(message.data(), &header, headerSize);
        if (!writeAll(pipe, message.data(), message.size()) || header.kind != partDone) break;
    }
    _exit(0);
}

std::string describeEnd(int status) {
    if (WIFSIGNALED(status))
        return "a worker process was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
               strsignal(WTERMSIG(status)) + ")";
    return "a worker process ended with exit status " + std::to_string(WEXITSTATUS(status)) + " before its work was done";
}

struct Worker {
    pid_t pid = -1;
    int pipe = -1;
};

// The workers of one run: the destructor ends those still running and waits for them.
class Workers {
public:
    ~Workers() {
        for (Worker& worker : workers_)
            if (worker.pid > 0) kill(worker.pid, SIGTERM);
        waitAll();
    }

    void start(const std::vector<Chunk>& chunks, std::size_t count, const PartWork& work) {
        for (std::size_t w = 0; w < count; ++w) {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0)
                throw std::runtime_error(std::string("cannot make a pipe for a worker process: ") + std::strerror(errno));
            fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);  // fewer wake-ups; the default size also works
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                for (const Worker& earlier : workers_) close(earlier.pipe);
                workerMain(chunks, w, count, fds[1], work);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                throw std::runtime_error(std::string("cannot start a worker process: ") + std::strerror(errno));
            }
            workers_.push_back({pid, fds[0]});
        }
    }

    // The next message of worker w; throws when the worker ended without sending it.
    MessageHeader receive(std::size_t w, std::string& payload) {
        Worker& worker = workers_[w];
        MessageHeader header{};
        bool complete = readAll(worker.pipe, reinterpret_cast<char*>(&header), headerSize);
        if (complete) {
            payload.resize(static_cast<std::size_t>(header.size));
            complete = readAll(worker.pipe, payload.data(), payload.size());
        }
        if (!complete) {
            int status = 0;
            waitpid(worker.pid, &status, 0);
            worker.pid = -1;
            throw std::runtime_error(describeEnd(status));
        }
        return header;
    }

    // Waits for every worker; throws when one did not end normally.
    void finish() {
        const int status = waitAll();
        if (status != 0) throw std::runtime_error(describeEnd(status));
    }

private:
    // The first status that tells of a fault, 0 when there is none.
    int waitAll() {
        int first = 0;
        for (Worker& worker : workers_) {
            if (worker.pipe >= 0) close(worker.pipe);
            worker.pipe = -1;
            int status = 0;
            if (worker.pid > 0 && waitpid(worker.pid, &status, 0) == worker.pid && status != 0 && first == 0) first = status;
            worker.pid = -1;
        }
        return first;
    }

    std::vector<Worker> workers_;
};

// The fault a worker sent; its line counts from the part's start, which is on firstLine.
[[noreturn]] void throwFault(uint64_t kind, std::string_view payload, std::size_t firstLine) {
    WireReader in(payload);
    if (kind != inputFault) throw std::runtime_error(std::string(in.text()));
    const std::string file(in.text());
    const auto line = static_cast<std::size_t>(in.number());
    const auto column = static_cast<std::size_t>(in.number());
    throw InputError(file, line ? line + firstLine - 1 : 0, column, std::string(in.text()));
}

}  // namespace

void runWorkers(const std::vector<Chunk>& chunks, unsigned jobs, std::size_t firstLine, const PartWork& work,
                const PartResult& take) {
    const std::size_t count = std::min<std::size_t>(jobs, chunks.size());
    Workers workers;
    workers.start(chunks, count, work);
    std::string payload;
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        const MessageHeader header = workers.receive(k % count, payload);
        if (header.kind != partDone) throwFault(header.kind, payload, firstLine);
        take(k, payload);
        firstLine += static_cast<std::size_t>(header.lineBreaks);
    }
    workers.finish();
}

}  // namespace zefhost
