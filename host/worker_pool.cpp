// worker_pool.cpp - forking the workers, handing out the parts, their messages, and
// reading them back in order.
#include "worker_pool.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "csv_reader.h"
#include "wire.h"

namespace zefhost {

namespace {

// A message: the part it is about, its kind, the line breaks of the part (when done), the
// size of what follows, then that.
enum : uint64_t { partDone = 1, inputFault = 2, otherFault = 3 };
struct MessageHeader {
    uint64_t part, kind, lineBreaks, size;
};
constexpr std::size_t headerSize = sizeof(MessageHeader);

// What the parent and the workers share: the next part to take, and the parts the
// parent has taken the results of. A worker takes a part only while it is less than
// `ahead` parts beyond the parent, which bounds the results the parent holds early.
struct Schedule {
    std::atomic<uint64_t> nextPart{0};
    std::atomic<uint64_t> partsTaken{0};
};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the schedule is shared between processes");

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

// A worker's life: parts as long as there are any, then _exit, so that nothing of the
// parent's state (an output file to remove, buffered output) is undone or done twice by
// the copy.
[[noreturn]] void workerMain(const std::vector<Chunk>& chunks, Schedule& schedule, uint64_t ahead, int pipe,
                             const PartWork& work) {
    std::string message;
    for (;;) {
        const uint64_t part = schedule.nextPart.fetch_add(1);
        if (part >= chunks.size()) break;
        while (part >= schedule.partsTaken.load() + ahead) std::this_thread::sleep_for(std::chrono::microseconds(200));
        message.assign(headerSize, '\0');
        MessageHeader header{};
        header.part = part;
        header.kind = computePart(work, chunks[part], message, header.lineBreaks);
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

struct Message {
    MessageHeader header{};
    std::string payload;
};

// The workers of one run and the schedule they share: the destructor ends the workers
// still running and waits for them.
class Workers {
public:
    Workers() {
        void* shared = mmap(nullptr, sizeof(Schedule), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            throw std::runtime_error(std::string("cannot share memory with worker processes: ") + std::strerror(errno));
        schedule_ = new (shared) Schedule;
    }

    ~Workers() {
        for (Worker& worker : workers_)
            if (worker.pid > 0) kill(worker.pid, SIGTERM);
        waitAll();
        munmap(schedule_, sizeof(Schedule));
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
                workerMain(chunks, *schedule_, 2 * count, fds[1], work);
            }
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                throw std::runtime_error(std::string("cannot start a worker process: ") + std::strerror(errno));
            }
            workers_.push_back({pid, fds[0]});
        }
    }

    // The result of the next part in the order of the parts: from the results that came
    // early, or from the workers as they send them.
    Message receive() {
        const uint64_t wanted = taken_;
        while (!early_.count(wanted)) readSome();
        Message message = std::move(early_[wanted]);
        early_.erase(wanted);
        schedule_->partsTaken.store(++taken_);
        return message;
    }

    // Waits for every worker; throws when one did not end normally.
    void finish() {
        const int status = waitAll();
        if (status != 0) throw std::runtime_error(describeEnd(status));
    }

private:
    // Waits for a worker's message and reads it; a worker that ends before its parts are
    // sent is a fault.
    void readSome() {
        std::vector<pollfd> open;
        for (const Worker& worker : workers_)
            if (worker.pipe >= 0) open.push_back({worker.pipe, POLLIN, 0});
        if (open.empty()) throw std::runtime_error("the worker processes ended before their work was done");
        while (poll(open.data(), open.size(), -1) < 0)
            if (errno != EINTR) throw std::runtime_error(std::string("cannot wait for worker processes: ") + std::strerror(errno));
        for (const pollfd& ready : open) {
            if (ready.revents == 0) continue;
            for (Worker& worker : workers_)
                if (worker.pipe == ready.fd) readFrom(worker);
        }
    }

    // Reads a message of the worker; at the end of its pipe, waits for it.
    void readFrom(Worker& worker) {
        Message message;
        const bool started = readAll(worker.pipe, reinterpret_cast<char*>(&message.header), headerSize);
        if (started) {
            message.payload.resize(static_cast<std::size_t>(message.header.size));
            if (readAll(worker.pipe, message.payload.data(), message.payload.size())) {
                early_[message.header.part] = std::move(message);
                return;
            }
        }
        close(worker.pipe);
        worker.pipe = -1;
        int status = 0;
        waitpid(worker.pid, &status, 0);
        worker.pid = -1;
        if (status != 0) throw std::runtime_error(describeEnd(status));
        if (started) throw std::runtime_error("a worker process ended in the middle of a message");
    }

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
    Schedule* schedule_ = nullptr;
    std::map<uint64_t, Message> early_;
    uint64_t taken_ = 0;
};

// The fault a worker sent; its line counts from the part's start, which is on firstLine.
[[noreturn]] void throwFault(const Message& message, std::size_t firstLine) {
    WireReader in(message.payload);
    if (message.header.kind != inputFault) throw std::runtime_error(std::string(in.text()));
    const std::string file(in.text());
    const auto line = static_cast<std::size_t>(in.number());
    const auto column = static_cast<std::size_t>(in.number());
    throw InputError(file, line ? line + firstLine - 1 : 0, column, std::string(in.text()));
}

}  // namespace

void runWorkers(const std::vector<Chunk>& chunks, unsigned jobs, std::size_t firstLine, const PartWork& work,
                const PartResult& take) {
    Workers workers;
    workers.start(chunks, std::min<std::size_t>(jobs, chunks.size()), work);
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        const Message message = workers.receive();
        if (message.header.kind != partDone) throwFault(message, firstLine);
        take(k, message.payload);
        firstLine += static_cast<std::size_t>(message.header.lineBreaks);
    }
    workers.finish();
}

}  // namespace zefhost
