// rectangles.cpp - the platform's rectangle helpers. A rectangle includes its left and top
// edges and excludes its right and bottom ones.
#include "platform/windows/rectangles.h"

using namespace w16::layer;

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

// Edges are narrowed to 16 bits, so moving left 32750, right 32760 by 10 wraps right to -32766 and
// leaves the rectangle empty.
void OffsetRect(RECT* r, int16_t dx, int16_t dy) {
    if (r != nullptr) *r = Offset(*r, dx, dy);
}

// Shrinking too far crosses the edges instead of stopping: 0..10 with dx -6 becomes 6..4, which
// counts as empty.
void InflateRect(RECT* r, int16_t dx, int16_t dy) {
    if (r != nullptr) *r = Inflated(*r, dx, dy);
}

int16_t IsRectEmpty(const RECT* r) { return r == nullptr || IsEmpty(*r); }

// Compares coordinates only, so two empty rectangles at different positions are unequal.
int16_t EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

int16_t PtInRect(const RECT* r, POINT p) {
    return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

int16_t IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) return 0;
    // out may be a or b, because Intersect finishes its result before writing it.
    return Intersect(*out, *a, *b);
}

int16_t UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) return 0;
    *out = Union(*a, *b);
    // When both are empty, out holds b's coordinates, not necessarily zeros.
    return !IsEmpty(*out);
}

}  // extern "C"
