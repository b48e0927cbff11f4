// text.cpp - the four text exports: the source text and its length, the extended text and
// the buffer length it needs (named-formula references expanded, date literals rewritten).
#include "store/text.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/growable_array.h"
#include "common/library.h"
#include "functions/date_literal.h"
#include "language/tree.h"
#include "store/container.h"
#include "store/expressions.h"

namespace zef {
namespace {

// Builds the extended text of one expression, or estimates its length, by walking the expression's
// tree. Literal positions in a tree refer to that tree's own source text, so rewriteDates has to
// run before expand, which shifts the characters behind each replaced reference. The methods
// change only the text passed in; a false result means that the size bound was hit or a list could
// not be read. The container is held by reference and must outlive the builder.
class TextBuilder {
public:
    TextBuilder(EC ec, const ExpressionContainer& c, bool dates) : ec_(ec), c_(c), dates_(dates) {}

    // Rewrites the date literals of a tree in a text that holds that tree's source text,
    // from the last literal to the first so that the positions of the literals still to
    // be rewritten stay valid.
    bool rewriteDates(uint16_t root, std::string& text) const {
        // Empty for the first search, so that a literal at any position qualifies. With literals
        // at 5 and 20 the searches find 20, then 5, and the limit moves down even when a literal
        // was left as it was, which ends the loop.
        std::optional<uint16_t> limit;
        for (;;) {
            const ExprNode* literal = nullptr;
            findLastDate(root, limit, literal);
            if (literal == nullptr) return true;
            if (!rewriteLiteral(*literal, text)) return false;
            if (literal->start == 0) return true;
            limit = literal->start;
        }
    }

    // Expands the named-formula references of a tree in the work text.
    bool expand(uint16_t ref, std::string& work) const {
        // An absent node counts as success, since it has nothing to expand.
        const ExprNode* node = nodeAt(ref);
        if (node == nullptr) return true;
        if (isBinaryKind(node->kind)) {
            return expand(uint16_t(node->first), work) && expand(node->second, work);
        }
        switch (node->kind) {
            case kNodeCall:
            case kNodeSet: {
                // For calls and sets the second field is a list in the item store whose elements
                // are references to argument or member nodes.
                int n = array::count(c_.itemStore, node->second);
                for (int i = 0; i < n; ++i) {
                    auto* element = static_cast<const uint16_t*>(array::element(c_.itemStore, node->second, i));
                    if (element == nullptr || !expand(*element, work)) return false;
                }
                return true;
            }
            case kNodeFormulaRef: return expandReference(*node, work);
            default: return true;
        }
    }

    // The extra length of a node's extended text over its source text.
    int32_t extra(uint16_t ref) const {
        // Follows the same branches as expand, but adds up lengths without building a text.
        const ExprNode* node = nodeAt(ref);
        if (node == nullptr) return 0;
        if (isBinaryKind(node->kind)) return extra(uint16_t(node->first)) + extra(node->second);
        switch (node->kind) {
            case kNodeCall:
            case kNodeSet: {
                int32_t sum = 0;
                int n = array::count(c_.itemStore, node->second);
                for (int i = 0; i < n; ++i) sum += extra(array::handleAt(c_.itemStore, node->second, i));
                return sum;
            }
            case kNodeFormulaRef: {
                const char* name = nodeText(*node);
                const ExpressionRecord* e = name == nullptr ? nullptr : expressionRecord(ec_, ZEFHEXPFROMNAME(ec_, name));
                if (e == nullptr) return 0;
                // The parentheses need no term of their own: the "()" of the reference makes up
                // for the "(" and ")" put around the text. «Total()» with the text «Price*Qty»
                // grows from 7 to 11 characters, which is 9 - 5 = 4.
                return textLength(expressionText(c_, *e)) - textLength(name) + extra(e->root);
            }
            case kNodeDate: {
                if (!dates_) return 0;
                // Reserves the display width for the rewritten literal. With a width of 10, a
                // literal of 8 characters adds 2 and one of 12 adds 0, so a long literal never
                // lowers the estimate.
                return std::max<int32_t>(c_.dateDisplayWidth - textLength(nodeText(*node)), 0);
            }
            default: return 0;
        }
    }

private:
    static int32_t textLength(const char* text) { return text == nullptr ? 0 : int32_t(std::strlen(text)); }

    // The date literal with the greatest position below the limit, through operators,
    // ranges, calls and sets; named-formula references are not entered.
    void findLastDate(uint16_t ref, std::optional<uint16_t> limit, const ExprNode*& best) const {
        // The best literal so far is passed along by reference, so one walk compares the literals
        // of all branches.
        const ExprNode* node = nodeAt(ref);
        if (node == nullptr) return;
        if (isBinaryKind(node->kind)) {
            findLastDate(uint16_t(node->first), limit, best);
            findLastDate(node->second, limit, best);
            return;
        }
        if (node->kind == kNodeCall || node->kind == kNodeSet) {
            int n = array::count(c_.itemStore, node->second);
            for (int i = 0; i < n; ++i) findLastDate(array::handleAt(c_.itemStore, node->second, i), limit, best);
            return;
        }
        // The limit itself is excluded; otherwise the literal just handled would be found again
        // and the loop in rewriteDates would not end.
        if (node->kind != kNodeDate || (limit && node->start >= *limit)) return;
        if (best == nullptr || node->start > best->start) best = node;
    }

    // Returns false only when the bound would be passed; a literal that is left unchanged still
    // counts as success.
    bool rewriteLiteral(const ExprNode& literal, std::string& text) const {
        const char* written = nodeText(literal);
        if (written == nullptr) return true;
        char reformatted[256];
        int code = reformatDateText(written, reformatted, sizeof reformatted, pictureText(0), pictureText(1),
                                    pictureText(2));
        std::string replacement = reformatted;
        // The code returned by the reformatting selects the conversion template. A negative slot,
        // a cleared flag bit or an empty template handle keeps the plain reformatted date.
        int slot = dateSlotOfCode(code);
        if ((c_.conversionFlags & 2) != 0 && slot >= 0 && c_.conversionTemplates[slot] != 0) {
            replacement = fillConversionTemplate(textAt(c_.itemStore, c_.conversionTemplates[slot]), replacement);
        }
        size_t length = std::strlen(written);
        // A literal that does not lie inside the text (its tree is not this text's) stays.
        if (replacement.empty() || literal.start + length > text.size()) return true;
        // The literal was just shown to lie inside the text, so the unsigned subtraction cannot
        // wrap.
        if (text.size() - length + replacement.size() > kMaxExtendedText) return false;
        text.replace(literal.start, length, replacement);
        return true;
    }

    const char* pictureText(int slot) const { return textAt(c_.itemStore, c_.datePictures[slot]); }

    // A name without an expression leaves the reference in the text and is no failure. Otherwise
    // the dates are rewritten in the formula's own text, where their positions hold, and only then
    // is that text inserted. Its tree is expanded last, because the names it refers to are in the
    // work text only after the insertion.
    bool expandReference(const ExprNode& node, std::string& work) const {
        const char* name = nodeText(node);
        const ExpressionRecord* e = name == nullptr ? nullptr : expressionRecord(ec_, ZEFHEXPFROMNAME(ec_, name));
        if (e == nullptr) return true;
        const char* source = expressionText(c_, *e);
        std::string replacement = source != nullptr ? source : "";
        if (dates_ && !rewriteDates(e->root, replacement)) return false;
        return substitute(name, replacement, work) && expand(e->root, work);
    }

    // Replaces every span from an occurrence of the name to the next ")" by "(" + text +
    // ")", searching from the start again after each replacement.
    static bool substitute(const char* name, const std::string& replacement, std::string& work) {
        // With «Qty» for Total, «Total()+Total()» becomes «(Qty)+Total()» and then «(Qty)+(Qty)».
        // The first reference node thus replaces both places, and the second finds nothing left to
        // do.
        for (;;) {
            size_t at = work.find(name);
            if (at == std::string::npos) return true;
            size_t close = work.find(')', at);
            if (close == std::string::npos) return true;
            size_t span = close - at + 1;
            // The 2 stands for the added parentheses.
            if (work.size() - span + replacement.size() + 2 > kMaxExtendedText) return false;
            work.replace(at, span, "(" + replacement + ")");
        }
    }

    EC ec_;
    const ExpressionContainer& c_;
    bool dates_;
};

// A display width of 0 switches date rewriting off, whatever the caller's flag says.
bool datesWanted(const ExpressionContainer& c, int16_t dateFlag) { return dateFlag != 0 && c.dateDisplayWidth != 0; }

}  // namespace

bool buildExtendedText(EC ec, HEXP hexp, bool rewriteDates, std::string& text) {
    const ExpressionContainer* c = containerOf(ec);
    const ExpressionRecord* e = expressionRecord(ec, hexp);
    if (c == nullptr || e == nullptr) return false;
    const char* source = expressionText(*c, *e);
    text = source != nullptr ? source : "";
    if (text.size() > kMaxExtendedText) return false;
    TextBuilder builder(ec, *c, rewriteDates && c->dateDisplayWidth != 0);
    // Must come before expand, while the text is still the source text that the literal positions
    // refer to.
    if (rewriteDates && c->dateDisplayWidth != 0 && !builder.rewriteDates(e->root, text)) return false;
    return builder.expand(e->root, text);
}

}  // namespace zef

using namespace zef;

extern "C" {

int16_t ZEFGETEXPRESSIONTEXTLENGTH(EC ec, HEXP hexp) {
    const ExpressionContainer* c = containerOf(ec);
    const ExpressionRecord* e = expressionRecord(ec, hexp);
    if (c == nullptr || e == nullptr) return 0;
    const char* text = expressionText(*c, *e);
    return text == nullptr ? 0 : int16_t(std::strlen(text));
}

int16_t ZEFGETEXPRESSIONTEXT(EC ec, HEXP hexp, int16_t size, char* buffer) {
    const ExpressionContainer* c = containerOf(ec);
    const ExpressionRecord* e = expressionRecord(ec, hexp);
    const char* text = c == nullptr || e == nullptr ? nullptr : expressionText(*c, *e);
    return copyOut(text != nullptr ? text : "", size, buffer);
}

int16_t ZEFGETEXTENDEDTEXTLENGTH(EC ec, HEXP hexp, int16_t dateFlag) {
    const ExpressionContainer* c = containerOf(ec);
    const ExpressionRecord* e = expressionRecord(ec, hexp);
    if (c == nullptr || e == nullptr) return 0;
    const ExprNode* root = nodeAt(e->root);
    // A lone date literal answers the width itself, even when the literal is longer.
    if (datesWanted(*c, dateFlag) && root != nullptr && root->kind == kNodeDate) return c->dateDisplayWidth;
    const char* text = expressionText(*c, *e);
    // The width needs no test here: with a width of 0 the date branch of extra adds 0 anyway.
    TextBuilder builder(ec, *c, dateFlag != 0);
    int32_t length = int32_t(text == nullptr ? 0 : std::strlen(text)) + builder.extra(e->root);
    // The count is a 16-bit result; a text that long could not be received anyway.
    return int16_t(std::clamp<int32_t>(length, 0, INT16_MAX));
}

int16_t ZEFGETEXTENDEDTEXT(EC ec, HEXP hexp, int16_t size, char* buffer, int16_t dateFlag) {
    if (size <= 0 || buffer == nullptr) return -1;
    const ExpressionContainer* c = containerOf(ec);
    std::string text;
    // The container is tested first because datesWanted reads it.
    if (c == nullptr || !buildExtendedText(ec, hexp, datesWanted(*c, dateFlag), text)) {
        buffer[0] = 0;
        return 0;
    }
    // The size is at least 1 here, so one byte remains for the terminator. A longer text is cut
    // off without an error.
    size_t written = std::min(text.size(), size_t(size - 1));
    std::memcpy(buffer, text.data(), written);
    buffer[written] = 0;
    // The result is one less than the characters copied: «abc» gives 2, an empty text -1. A text
    // of one character gives 0, as a failure does, and only the buffer tells them apart.
    return int16_t(int(written) - 1);
}

}  // extern "C"
