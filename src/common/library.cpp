// library.cpp - the library-wide state and the checks of container handles.
#include "common/library.h"

#include "common/changes.h"

#include <bitset>

namespace zef {

uint64_t inPlaceChanges = 0;

namespace {

// Container records are fixed blocks of the library heap, so their handles are multiples
// of 4 below 64 KB.
std::bitset<65536 / 4> liveContainers;

}  // namespace

Library& library() {
    static Library state;
    return state;
}

ExpressionContainer* containerOf(EC ec) {
    if (ec == 0 || (ec & 3u) != 0 || !liveContainers.test(ec / 4)) return nullptr;
    return static_cast<ExpressionContainer*>(w16::LocalAddress(library().heap, ec));
}

void setContainerLive(EC ec, bool live) {
    if ((ec & 3u) == 0) liveContainers.set(ec / 4, live);
}

ExprNode* nodeAt(uint16_t ref) {
    if (ref == 0) return nullptr;
    return static_cast<ExprNode*>(w16::LocalAddress(library().heap, ref));
}

}  // namespace zef
