// rectangles.cpp - the platform's rectangle helpers. A rectangle includes its left and top
// edges and excludes its right and bottom ones.
#include <algorithm>

#include "w16.h"

extern "C" {

void SetRect(RECT* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (r != nullptr) *r = RECT{left, top, right, bottom};
}

void SetRectEmpty(RECT* r) {
    if (r != nullptr) *r = RECT{};
}

void CopyRect(RECT* to, const RECT* from) {
    if (to != nullptr && from != nullptr) *to = *from;
}

void OffsetRect(RECT* r, int16_t dx, int16_t dy) {
    if (r == nullptr) return;
    *r = RECT{int16_t(r->left + dx), int16_t(r->top + dy), int16_t(r->right + dx), int16_t(r->bottom + dy)};
}

void InflateRect(RECT* r, int16_t dx, int16_t dy) {
    if (r == nullptr) return;
    *r = RECT{int16_t(r->left - dx), int16_t(r->top - dy), int16_t(r->right + dx), int16_t(r->bottom + dy)};
}

int16_t IsRectEmpty(const RECT* r) { return r == nullptr || r->right <= r->left || r->bottom <= r->top; }

int16_t EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

int16_t PtInRect(const RECT* r, POINT p) {
    return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

int16_t IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) return 0;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *out = RECT{};
        return 0;
    }
    *out = r;
    return 1;
}

// The smallest rectangle holding both; an empty one adds nothing.
int16_t UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) return 0;
    if (IsRectEmpty(a)) {
        *out = *b;
    } else if (IsRectEmpty(b)) {
        *out = *a;
    } else {
        *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(out);
}

}  // extern "C"
