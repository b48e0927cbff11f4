// input_source.h - where zef run reads its CSV data from: a file, which can be read again
// and in parts (for the passes and the worker processes), or a stream such as a pipe,
// which is read once; and the whole of a small file (formulas, a container) in one go.
//
// A stream keeps the bytes read while the column types are decided, so that the rows
// pass reads them again; when a pass over the whole data must come before the rows pass
// (the aggregates), the stream is spooled to a temporary file, which has no name in any
// folder and goes away with the process, and is read as a file from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zefhost {

// Bytes read in order; read gives 0 at the end.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes into buffer; throws InputError when the data cannot be read.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

class InputSource {
public:
    // Throws InputError when the file cannot be opened or is a folder.
    explicit InputSource(const std::string& path);
    ~InputSource();
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    const std::string& name() const { return name_; }
    // A file: it can be read again and in parts, and its size is known.
    bool isFile() const { return isFile_; }
    uint64_t size() const { return size_; }

    // The bytes from the start. From a stream: the first reader keeps what it reads,
    // the next one gives those bytes again and then the rest of the stream.
    std::unique_ptr<ByteSource> fromStart();
    // The bytes [begin, end) of a file.
    std::unique_ptr<ByteSource> range(uint64_t begin, uint64_t end) const;
    // Makes a stream a file: what was kept, then the rest of the stream, go to a
    // temporary file. Throws InputError when it cannot be written.
    void spool();

private:
    std::string name_;
    int fd_ = -1;
    bool isFile_ = false;
    uint64_t size_ = 0;
    std::string kept_;      // a stream's bytes read so far, while the types are decided
    int streamReaders_ = 0;
};

// The whole content of a file; throws InputError when it cannot be read.
std::string readWholeFile(const std::string& path);

}  // namespace zefhost
