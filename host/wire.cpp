// wire.cpp - reading the fields of a worker's message.
#include "wire.h"

#include <cstring>
#include <stdexcept>

namespace zefhost {

std::string_view WireReader::take(uint64_t size) {
    if (size > in_.size()) throw std::runtime_error("a worker process sent a message cut short");
    const std::string_view part = in_.substr(0, static_cast<std::size_t>(size));
    in_.remove_prefix(static_cast<std::size_t>(size));
    return part;
}

void WireReader::bytes(void* data, std::size_t size) { std::memcpy(data, take(size).data(), size); }

}  // namespace zefhost
