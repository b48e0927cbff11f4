// wire.h - the messages between zef run and its worker processes, written and read back
// field by field: 64-bit numbers and texts with their lengths, in the machine's own byte
// order (both ends are the same program on the same machine).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zefhost {

class WireWriter {
public:
    explicit WireWriter(std::string& out) : out_(out) {}
    void number(uint64_t value) { bytes(&value, sizeof value); }
    void text(std::string_view text) {
        number(text.size());
        out_.append(text);
    }
    void bytes(const void* data, std::size_t size) { out_.append(static_cast<const char*>(data), size); }

private:
    std::string& out_;
};

// Throws std::runtime_error when a message ends before what it should hold.
class WireReader {
public:
    explicit WireReader(std::string_view in) : in_(in) {}
    uint64_t number() {
        uint64_t value;
        bytes(&value, sizeof value);
        return value;
    }
    std::string_view text() {
        const uint64_t size = number();
        return take(size);
    }
    void bytes(void* data, std::size_t size);
    std::string_view take(uint64_t size);
    std::size_t remaining() const { return in_.size(); }

private:
    std::string_view in_;
};

}  // namespace zefhost
