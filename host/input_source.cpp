// input_source.cpp - reading a CSV file or stream, again, in parts, or from a spool.
#include "input_source.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "csv_reader.h"

namespace zefhost {

namespace {

// Gives regular files and streams such as pipes one reading interface. A file is read by position
// through FileRange, so its readers do not disturb one another; a stream has a single position, so
// the first StreamReader saves its bytes in kept_ for a later one to replay. spool copies kept_
// and the rest of a stream to a temporary file, after which fromStart gives ranges. The readers
// borrow the descriptor and strings of their InputSource, so they must not outlive it.
[[noreturn]] void failReading(const std::string& name, int error) {
    throw InputError(name, 0, 0, std::string("cannot read the file: ") + std::strerror(error));
}

// A signal can interrupt a read before any byte arrives; that is no error, so the read is tried
// again. Fewer bytes than size is a normal result, and 0 means the end.
std::size_t readSome(int fd, char* buffer, std::size_t size, const std::string& name) {
    for (;;) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) failReading(name, errno);
    }
}

class FileRange : public ByteSource {
public:
    FileRange(int fd, uint64_t begin, uint64_t end, const std::string& name)
        : fd_(fd), next_(begin), end_(end), name_(name) {}

    std::size_t read(char* buffer, std::size_t size) override {
        if (next_ >= end_) return 0;
        // Cut to the range, so that bytes of the next range, or bytes added to the file later, are
        // not given.
        size = static_cast<std::size_t>(std::min<uint64_t>(size, end_ - next_));
        for (;;) {
            const ssize_t got = pread(fd_, buffer, size, static_cast<off_t>(next_));
            if (got >= 0) {
                next_ += static_cast<uint64_t>(got);
                if (got == 0) next_ = end_;  // the file became shorter
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) failReading(name_, errno);
        }
    }

private:
    int fd_;
    uint64_t next_, end_;
    const std::string& name_;
};

// The first reader of a stream keeps what it reads in kept; a later one gives it again,
// then reads on.
class StreamReader : public ByteSource {
public:
    StreamReader(int fd, std::string& kept, bool keeping, const std::string& name)
        : fd_(fd), kept_(kept), keeping_(keeping), name_(name) {}

    std::size_t read(char* buffer, std::size_t size) override {
        // A call gives either kept bytes or new ones, so it can return fewer than size in the
        // middle of the data. New bytes taken after the replay are not kept and cannot be read
        // again.
        if (!keeping_ && replayed_ < kept_.size()) {
            const std::size_t count = std::min(size, kept_.size() - replayed_);
            std::memcpy(buffer, kept_.data() + replayed_, count);
            replayed_ += count;
            return count;
        }
        const std::size_t got = readSome(fd_, buffer, size, name_);
        if (keeping_) kept_.append(buffer, got);
        return got;
    }

private:
    int fd_;
    std::string& kept_;
    bool keeping_;
    std::size_t replayed_ = 0;
    const std::string& name_;
};

// write may take only part of the data, so the loop goes on from where it stopped. A write of 0
// bytes counts as a failure, since repeating it might never end.
void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) throw std::runtime_error(std::string("cannot write the temporary copy of standard input: ") +
                                                   std::strerror(errno));
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

InputSource::InputSource(const std::string& path) : name_(path) {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw InputError(path, 0, 0, std::string("cannot open the file: ") + std::strerror(errno));
    struct stat info {};
    if (fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        close(fd_);
        throw InputError(path, 0, 0, "this is a folder, not a file");
    }
    // If fstat failed, info is still all zero and the input is treated as a stream.
    isFile_ = S_ISREG(info.st_mode);
    size_ = isFile_ ? static_cast<uint64_t>(info.st_size) : 0;
}

InputSource::~InputSource() { close(fd_); }

std::unique_ptr<ByteSource> InputSource::fromStart() {
    if (isFile_) return range(0, size_);
    return std::make_unique<StreamReader>(fd_, kept_, streamReaders_++ == 0, name_);
}

// Meant for a file only: on a pipe pread fails, and the first read throws.
std::unique_ptr<ByteSource> InputSource::range(uint64_t begin, uint64_t end) const {
    return std::make_unique<FileRange>(fd_, begin, end, name_);
}

// Readers made from the stream before this call must not be used after it: their descriptor is
// closed and kept_ is emptied. Bytes a later reader took beyond kept_ would be absent from the
// copy.
void InputSource::spool() {
    if (isFile_) return;
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/zef-stdin-XXXXXX";
    const int spool = mkostemp(pattern.data(), O_CLOEXEC);
    if (spool < 0)
        throw std::runtime_error("cannot make a temporary copy of " + name_ + " in " + pattern.substr(0, pattern.rfind('/')) +
                                 ": " + std::strerror(errno));
    // The open descriptor keeps the file alive without its name, and the system frees it once that
    // is closed, even if the process dies.
    unlink(pattern.c_str());
    try {
        writeAll(spool, kept_.data(), kept_.size());
        std::string buffer(1 << 20, '\0');
        while (const std::size_t got = readSome(fd_, buffer.data(), buffer.size(), name_)) writeAll(spool, buffer.data(), got);
    } catch (...) {
        // fd_ still holds the stream at this point and the destructor closes it, so only the new
        // descriptor is released here.
        close(spool);
        throw;
    }
    size_ = static_cast<uint64_t>(lseek(spool, 0, SEEK_END));
    close(fd_);
    fd_ = spool;
    isFile_ = true;
    // The swap gives the memory back; clear could keep the capacity.
    std::string().swap(kept_);
}

std::string readWholeFile(const std::string& path) {
    InputSource input(path);
    const std::unique_ptr<ByteSource> bytes = input.fromStart();
    // A regular file is read at its size (and one byte more, to see its end) in one go; a
    // pipe or terminal until it ends.
    std::string content(input.isFile() ? static_cast<std::size_t>(input.size()) + 1 : 0, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A file of 5 bytes gets a buffer of 6: the first read fills 5, the second finds the end,
        // and the buffer never grows. A stream starts with 65536 bytes and doubles whenever it is
        // full.
        if (filled == content.size()) content.resize(std::max<std::size_t>(content.size() * 2, 1 << 16));
        const std::size_t got = bytes->read(content.data() + filled, content.size() - filled);
        if (got == 0) break;
        filled += got;
    }
    content.resize(filled);
    return content;
}

}  // namespace zefhost
