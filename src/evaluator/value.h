// value.h - one value of an evaluation step: a 13-byte Number or DateTime block or a
// String block of the engine's storage, owned by the step that created it and released
// when that step lets it go. An empty Value is "no value", the evaluator's failure.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

#include "evaluator/values.h"

namespace zef {

class Value {
public:
    enum class Shape : uint8_t { kNone, kFixed, kString };  // kFixed: 13 bytes

    Value() = default;
    Value(Value&& other) noexcept : shape_(other.shape_), block_(std::exchange(other.block_, nullptr)) {}
    Value& operator=(Value&& other) noexcept {
        std::swap(shape_, other.shape_);
        std::swap(block_, other.block_);
        return *this;
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value() { release(); }

    // A new 13-byte block, cleared to the null value so that a procedure that leaves it
    // unwritten hands back a null rather than stray bytes; empty when none can be had.
    static Value fixed() {
        uint8_t* block = values::newNumber();
        if (block != nullptr) std::memset(block, 0, values::kNumberSize);
        return Value(Shape::kFixed, block);
    }
    // A new zero-filled String block of `size` bytes; empty when none can be had.
    static Value string(uint32_t size) { return Value(Shape::kString, values::newString(size)); }

    // Takes over a String block of the engine's storage (nullptr: no value).
    static Value ofString(char* block) { return Value(Shape::kString, block); }

    explicit operator bool() const { return block_ != nullptr; }
    bool isFixed() const { return block_ != nullptr && shape_ == Shape::kFixed; }
    bool isString() const { return block_ != nullptr && shape_ == Shape::kString; }
    void* block() const { return block_; }
    uint8_t* bytes() const { return static_cast<uint8_t*>(block_); }
    char* text() const { return static_cast<char*>(block_); }

    // Gives the block up: the caller releases it with releaseBlock.
    void* take() { return std::exchange(block_, nullptr); }
    static void releaseBlock(void* block) { values::releaseBlock(block); }

private:
    Value(Shape shape, void* block) : shape_(block != nullptr ? shape : Shape::kNone), block_(block) {}
    void release() {
        if (block_ == nullptr) return;
        if (shape_ == Shape::kString) {
            values::releaseString(text());
        } else {
            values::releaseNumber(bytes());
        }
        block_ = nullptr;
    }

    Shape shape_ = Shape::kNone;
    void* block_ = nullptr;
};

}  // namespace zef
