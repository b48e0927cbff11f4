// display_list.cpp - expanding a recorded display list into the DrawOps of a snapshot.
#include "platform/windows/display_list.h"

#include "platform/windows/fonts.h"

namespace w16::layer {

// Appends to out and leaves what is already there, so the lists of several windows or layers can
// be joined.
void DisplayList::expandInto(std::vector<DrawOp>& out) const {
    out.reserve(out.size() + ops_.size());
    for (const RecordedOp& recorded : ops_) {
        DrawOp& op = out.emplace_back();
        op.kind = recorded.kind;
        op.rect = recorded.rect;
        op.clip = recorded.clip;
        op.colour = recorded.colour;
        op.background = recorded.background;
        op.opaque = recorded.opaque;
        op.x = recorded.x;
        op.y = recorded.y;
        op.font = recorded.font;
        op.bitmap = recorded.bitmap;
        op.sourceX = recorded.sourceX;
        op.sourceY = recorded.sourceY;
        if (recorded.kind == DrawKind::Text) {
            // The store may be longer than the texts in use, so start and length alone say which
            // characters belong to this operation. The offsets need the text in place first.
            op.text.assign(text_, recorded.textStart, recorded.textLength);
            TextOffsets(recorded.font, op.text, op.offsets);
        }
    }
}

}  // namespace w16::layer
