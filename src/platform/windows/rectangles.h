// rectangles.h - the rectangle arithmetic of the platform's helpers (rectangles.cpp), inline
// for the layer's own drawing and painting, which clip every operation. A rectangle includes
// its left and top edges and excludes its right and bottom ones.
#pragma once

#include <algorithm>

#include "w16.h"

namespace w16::layer {

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The common part of a and b; false (and an all-zero rectangle) when they do not meet.
inline bool Intersect(RECT& out, const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (IsEmpty(r)) {
        out = RECT{};
        return false;
    }
    out = r;
    return true;
}

// Whether a and b have a point in common.
inline bool Overlap(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The smallest rectangle holding both; an empty one adds nothing.
inline RECT Union(const RECT& a, const RECT& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The same rectangle with left <= right and top <= bottom.
inline RECT Normalised(const RECT& r) {
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

inline RECT Offset(RECT r, int16_t dx, int16_t dy) {
    return RECT{int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right + dx), int16_t(r.bottom + dy)};
}

// The same rectangle grown by dx on the left and right and dy above and below (shrunk when
// they are negative).
inline RECT Inflated(RECT r, int16_t dx, int16_t dy) {
    return RECT{int16_t(r.left - dx), int16_t(r.top - dy), int16_t(r.right + dx), int16_t(r.bottom + dy)};
}

}  // namespace w16::layer
