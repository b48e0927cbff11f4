// record_stream.cpp - CSV records from data read a block at a time.
#include "record_stream.h"

#include <algorithm>
#include <cstring>

namespace zefhost {

// Blocks of bytes become CSV records here: nextBlock() fills the buffer, wholeRecordsLength()
// finds where the last whole record ends, and a new CsvReader reads up to there while the rest
// waits in the buffer for the next block. Line numbers pass from one reader to the next.
// DataRecords builds on this and reads the header away, so that its user starts at the first data
// record.
std::size_t wholeRecordsLength(std::string_view text) {
    const void* found = memrchr(text.data(), '\n', text.size());
    if (!found) return 0;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    // quoted: whether an odd number of quotes stands before at.
    bool quoted = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '"') % 2 != 0;
    // In 1,a\n2,"b\nc the last break, at 8, has one quote before it; walking back passes the quote
    // at 6 and stops at the break at 3, so the length is 4.
    while (quoted || text[at] != '\n') {  // walk back to a line break outside quotes
        if (at == 0) return 0;
        if (text[--at] == '"') quoted = !quoted;
    }
    return at + 1;
}

RecordStream::RecordStream(ByteSource& source, std::string fileName, std::size_t firstLine, bool fileStart)
    : source_(source), fileName_(std::move(fileName)), buffer_(blockSize, '\0'), firstLine_(firstLine),
      fileStart_(fileStart) {}

bool RecordStream::nextBlock() {
    const std::size_t line = reader_ ? reader_->line() : firstLine_;
    std::memmove(buffer_.data(), buffer_.data() + blockLength_, filled_ - blockLength_);
    filled_ -= blockLength_;
    blockStart_ += blockLength_;
    blockLength_ = 0;
    std::size_t cut = 0;
    for (;;) {
        while (!atEnd_ && filled_ < buffer_.size()) {
            const std::size_t got = source_.read(buffer_.data() + filled_, buffer_.size() - filled_);
            atEnd_ = got == 0;
            filled_ += got;
        }
        // At the end of the data the last record needs no line break, so everything left is taken.
        cut = atEnd_ ? filled_ : wholeRecordsLength(std::string_view(buffer_.data(), filled_));
        if (cut > 0 || atEnd_) break;
        buffer_.resize(buffer_.size() * 2);
    }
    if (cut == 0) return false;
    blockLength_ = cut;
    reader_.emplace(std::string_view(buffer_.data(), cut), fileName_, line, fileStart_ && blockStart_ == 0);
    return true;
}

bool RecordStream::next(std::vector<std::string>& fields, std::vector<std::size_t>& columns) {
    while (!reader_ || !reader_->next(fields, columns))
        if (!nextBlock()) return false;
    return true;
}

DataRecords::DataRecords(InputSource& input) : bytes_(input.fromStart()), records_(*bytes_, input.name()) {
    std::vector<std::string> header;
    std::vector<std::size_t> columns;
    records_.next(header, columns);
}

}  // namespace zefhost
