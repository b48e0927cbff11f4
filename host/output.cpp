// output.cpp - the stream and aligned-table writers, and files renamed into place when
// complete.
#include "output.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace zefhost {

// Two ways to show rows share the RowWriter interface: StreamWriter passes formatted text through
// a buffer, while AlignedWriter holds back the first rows to measure them and then prints padded
// lines. RowDestination picks one of them and owns it together with the row format, to which the
// StreamWriter keeps a reference. finish() has to be called after the last row, or rows still
// buffered or held back are lost. AtomicFile supplies a stream for such output; commit() comes
// after finish(), since it closes the stream and renames the temporary file.
AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // For out/r.csv this gives out/.r.csv.XXXXXX, whose X's mkstemp replaces in the string itself.
    // The folder must be the same because rename() works within one file system.
    temporary_ = folder + "." + name + ".XXXXXX";
    const int fd = mkstemp(temporary_.data());
    if (fd < 0) throw std::runtime_error("cannot create a file in the folder of " + path_ + ": " + std::strerror(errno));
    // mkstemp makes the file private; the result gets the mode an ordinary new file would
    // get, or keeps the mode of the file it replaces.
    struct stat existing;
    // umask() can be read only by setting it, hence the second call to put it back. With a mask of
    // 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, stat(path_.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (!stream_) {
        // The destructor does not run when a constructor throws, so the descriptor and the file
        // are given back here.
        close(fd);
        unlink(temporary_.c_str());
        throw std::runtime_error("cannot write " + path_);
    }
}

AtomicFile::~AtomicFile() {
    if (stream_) {
        std::fclose(stream_);
        unlink(temporary_.c_str());
    }
}

void AtomicFile::commit() {
    // ferror() also catches an fwrite() that failed earlier, whose result the writers do not look
    // at. fsync() comes before the rename so that the final name does not point to data still on
    // its way to the disk.
    const bool written = std::fflush(stream_) == 0 && !std::ferror(stream_) && fsync(fileno(stream_)) == 0;
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const std::string reason = std::strerror(written && closed ? errno : error);
        unlink(temporary_.c_str());
        throw std::runtime_error("cannot write " + path_ + ": " + reason);
    }
}

std::string groupDigits(std::size_t count) {
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

StreamWriter::StreamWriter(std::FILE* out, const RowFormat& format)
    : out_(out), format_(format), buffer_(format.header()) {}

void StreamWriter::flushIfFull() {
    if (buffer_.size() < (1 << 16)) return;
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
}

void StreamWriter::row(const RowCells& cells) {
    const std::size_t start = buffer_.size();
    format_.appendRow(buffer_, cells);
    // Each row comes with its prefix, a comma and a line break in JSON; the first has no row
    // before it, so the comma goes and the line break stays.
    if (first_ && !format_.rowPrefix().empty()) buffer_.erase(start, 1);
    first_ = false;
    flushIfFull();
}

void StreamWriter::write(std::string_view rows) {
    if (rows.empty()) return;
    if (first_ && !format_.rowPrefix().empty()) rows.remove_prefix(1);
    first_ = false;
    buffer_.append(rows);
    flushIfFull();
}

void StreamWriter::finish() {
    buffer_ += format_.footer();
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
    std::fflush(out_);
}

namespace {

constexpr std::size_t rowsMeasured = 200;

std::string oneLine(const std::string& text) {
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    std::string shown;
    for (const char c : text) {
        if (c == '\n') shown += "\\n";
        else if (c != '\r') shown += c;
    }
    return shown;
}

}  // namespace

AlignedWriter::AlignedWriter(std::FILE* out, std::vector<OutputColumn> columns)
    : out_(out), columns_(std::move(columns)) {
    for (const OutputColumn& column : columns_) widths_.push_back(column.title.size());
}

void AlignedWriter::row(const RowCells& row) {
    const std::vector<std::string>& cells = row.texts;
    if (started_) {
        writeLine(cells);
        return;
    }
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        shown.push_back(oneLine(cells[i]));
        if (i < widths_.size()) widths_[i] = std::max(widths_[i], shown.back().size());
    }
    pending_.push_back(std::move(shown));
    if (pending_.size() >= rowsMeasured) flushPending();
}

// In a column of width 6 the Number 42 gets four blanks before it, and a String of two characters
// gets four after it unless it is the last cell.
void AlignedWriter::writeLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size() && i < columns_.size(); ++i) {
        const std::string cell = oneLine(cells[i]);
        const std::size_t pad = widths_[i] > cell.size() ? widths_[i] - cell.size() : 0;
        const bool alignRight = columns_[i].type == ColumnType::Number;
        if (i) line += "  ";
        if (alignRight) line.append(pad, ' ');
        line += cell;
        if (!alignRight && i + 1 < cells.size()) line.append(pad, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out_);
}

void AlignedWriter::flushPending() {
    started_ = true;
    std::vector<std::string> titles, rules;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        titles.push_back(columns_[i].title);
        rules.push_back(std::string(widths_[i], '-'));
    }
    writeLine(titles);
    writeLine(rules);
    for (const auto& cells : pending_) writeLine(cells);
    pending_.clear();
}

void AlignedWriter::finish() {
    // Fewer than 200 rows do not reach the limit in row(); they are printed here, and with no rows
    // the titles and the rule still appear.
    if (!started_) flushPending();
    std::fflush(out_);
}

RowDestination::RowDestination(std::FILE* out, const std::vector<OutputColumn>& columns, bool aligned,
                               OutputFormat format)
    : aligned(aligned), format(makeRowFormat(format, columns)) {
    if (aligned) {
        writer = std::make_unique<AlignedWriter>(out, columns);
        return;
    }
    auto rows = std::make_unique<StreamWriter>(out, *this->format);
    // The raw pointer is taken before the unique_ptr is moved into writer, which leaves rows
    // empty; it gives callers write(), which RowWriter does not have.
    stream = rows.get();
    writer = std::move(rows);
}

}  // namespace zefhost
