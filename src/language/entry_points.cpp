// entry_points.cpp - turning formula text into an expression of a container (the parse
// driver, ZEFPARSESTRING and the editor's ZEFPARSEFORMULA, which keeps names unique and
// replaces an expression in place), and the name rules ZEFVALIDNAME and
// ZEFINPUTNAMEISKEYWORD.
#include <cstring>
#include <string>

#include "common/changes.h"
#include "common/library.h"
#include "entry_points.h"
#include "error_record.h"
#include "language/tree.h"
#include "outside/kitlib/kitlib.h"
#include "parser.h"
#include "store/container.h"
#include "store/expressions.h"
#include "tree_builder.h"

namespace zef {
namespace {

ExpressionRecord& recordAt(const ExpressionContainer& c, HEXP hexp) {
    return *static_cast<ExpressionRecord*>(w16::LocalAddress(c.itemStore, hexp));
}

// Fails the driver: releases what it made so far and hands the error to the caller.
HEXP failDriver(ExpressionContainer& c, HEXP hexp, ZEFERROR* error) {
    releaseExpression(c, hexp);
    copyErrorTo(error);
    return 0;
}

// The parse driver: a new expression record holding the tree, the text and the name, not
// yet in the container's expression list; 0 with the error record filled on failure.
HEXP parseDriver(EC ec, ExpressionContainer& c, const char* text, const char* name, ZEFERROR* error,
                 int16_t* dataType) {
    HEXP hexp = w16::LocalAlloc(c.itemStore, w16::LMEM_FIXED | w16::LMEM_ZEROINIT, sizeof(ExpressionRecord));
    if (hexp == 0) {
        setError(kErrMemory, 0, 0);
        copyErrorTo(error);
        return 0;
    }
    setError(0, 0, 0);
    resetScanner(text, ec, false);
    if (parse() != 0 || parserState().result == 0) {
        // A date-time that validation rejected explains the failure better than the syntax
        // error its pieces caused.
        const ScannerState& scanner = scannerState();
        if (scanner.dateFailed) setError(kErrInvalidDate, int16_t(scanner.failedStart), int16_t(scanner.failedLength));
        return failDriver(c, hexp, error);
    }
    ExpressionRecord& e = recordAt(c, hexp);
    e.root = parserState().result;
    e.dataType = nodeAt(e.root)->dataType;
    e.container = ec;
    if (dataType != nullptr) *dataType = e.dataType;
    e.sourceText = storeText(c.textStore, text);
    if (e.sourceText == 0) {
        setError(kErrMemory, 0, 0);
        return failDriver(c, hexp, error);
    }
    if (name == nullptr || *name == 0) name = generateName(ec, categoryOfRoot(e.root));
    e.name = storeText(c.textStore, name);
    if (e.name == 0) {
        setError(kErrMemory, 0, 0);
        return failDriver(c, hexp, error);
    }
    if (!ZEFVALIDNAME(ec, textAt(c.textStore, e.name), error)) {
        setError(kErrName, 0, int16_t(std::strlen(text)));
        return failDriver(c, hexp, error);
    }
    if (isRecursive(ec, textAt(c.textStore, e.name), e.root)) return failDriver(c, hexp, error);
    return hexp;
}

// The failures after a successful parse in ZEFPARSEFORMULA span the whole text.
HEXP refuseFormula(ExpressionContainer& c, HEXP hexp, int16_t code, const char* text, ZEFERROR* error) {
    releaseExpression(c, hexp);
    setError(code, 0, int16_t(std::strlen(text)));
    copyErrorTo(error);
    return 0;
}

// Moves a new expression's tree, text, name and type into the record it replaces, which
// keeps its handle; the replaced one's are released.
void replaceExpression(ExpressionContainer& c, HEXP replaced, HEXP fresh) {
    ExpressionRecord& old = recordAt(c, replaced);
    ExpressionRecord& e = recordAt(c, fresh);
    releaseTree(c, old.root);
    if (old.sourceText != 0) w16::LocalFree(c.textStore, old.sourceText);
    if (old.name != 0) w16::LocalFree(c.textStore, old.name);
    old.root = e.root;
    noteChange();
    old.sourceText = e.sourceText;
    old.name = e.name;
    old.dataType = e.dataType;
    w16::LocalFree(c.itemStore, fresh);
}

bool isInList(EC ec, HEXP hexp) { return hexp != 0 && ZEFGETEXPRESSIONORDINAL(ec, hexp) >= 0; }

}  // namespace

HEXP parseString(EC ec, ExpressionContainer& c, const char* text, const char* name, ZEFERROR* error,
                 int16_t* dataType) {
    HEXP hexp = parseDriver(ec, c, text, name, error, dataType);
    if (hexp == 0) return 0;
    if (!appendExpression(c, hexp)) {
        releaseExpression(c, hexp);
        setError(kErrMemory, 0, 0);
        copyErrorTo(error);
        return 0;
    }
    return hexp;
}

HEXP parseFormula(EC ec, ExpressionContainer& c, HEXP replace, const char* text, const char* name, ZEFERROR* error,
                  int16_t* dataType) {
    // A handle that is none of this container's expressions replaces nothing.
    if (!isInList(ec, replace)) replace = 0;
    HEXP hexp = parseDriver(ec, c, text, name, error, dataType);
    if (hexp == 0) return 0;
    ExpressionRecord& e = recordAt(c, hexp);
    std::string newName = textAt(c.textStore, e.name);
    if (!ZEFISEXPNAMEUNIQUE(ec, replace, newName.c_str())) return refuseFormula(c, hexp, kErrDupName, text, error);
    if (replace == 0) {
        if (appendExpression(c, hexp)) return hexp;
        return refuseFormula(c, hexp, kErrMemory, text, error);
    }
    ExpressionRecord& old = recordAt(c, replace);
    if (old.dataType != e.dataType && ZEFISNAMEDFORMULAUSED(ec, newName.c_str())) {
        return refuseFormula(c, hexp, kErrExpDataType, text, error);
    }
    std::string oldName = old.name != 0 ? textAt(c.textStore, old.name) : "";
    if (c.renameCallback != 0 && oldName != newName) {
        procOf<ZEFRENAMEPROC>(c.renameCallback)(ec, oldName.c_str(), newName.c_str());
    }
    replaceExpression(c, replace, hexp);
    return replace;
}

bool isValidName(EC ec, const char* name, ZEFERROR* error) {
    setError(0, 0, 0);
    resetScanner(name, ec, true);
    bool valid = parse() == 0 && nodeAt(parserState().result)->kind == kNodeItem;
    if (parserState().result != 0) releaseNode(parserState().result);
    parserState().result = 0;
    if (error != nullptr) *error = {kErrInput, 0, int16_t(std::strlen(name))};
    return valid;
}

bool inputNameIsKeyword(char* out, const char* name) {
    if (*name == 0) {
        *out = 0;
        return false;
    }
    // Names of 70 bytes or more cannot be unit words; their first 69 bytes are compared.
    char word[70] = {};
    std::strncpy(word, name, sizeof word - 1);
    kit::toUpper(word);
    size_t length = std::strlen(word);
    if (word[length - 1] == 'S') word[length - 1] = 0;
    static constexpr const char* kUnits[] = {"DAY", "MONTH", "YEAR", "HOUR", "MINUTE", "SECOND"};
    bool isUnit = false;
    for (const char* unit : kUnits) isUnit = isUnit || std::strcmp(word, unit) == 0;
    size_t nameLength = std::strlen(name);
    if (isUnit) {
        out[0] = '_';
        std::memmove(out + 1, name, nameLength + 1);
    } else {
        std::memmove(out, name, nameLength + 1);
    }
    return isUnit;
}

}  // namespace zef

using namespace zef;

extern "C" {

HEXP ZEFPARSESTRING(EC ec, const char* text, const char* name, ZEFERROR* error, int16_t* dataType) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || text == nullptr) return 0;
    return parseString(ec, *c, text, name, error, dataType);
}

HEXP ZEFPARSEFORMULA(EC ec, HEXP replace, const char* text, const char* name, ZEFERROR* error, int16_t* dataType) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || text == nullptr) return 0;
    return parseFormula(ec, *c, replace, text, name, error, dataType);
}

// A handle that names no live container checks the name in the default container, as 0 does.
int16_t ZEFVALIDNAME(EC ec, const char* name, ZEFERROR* error) {
    if (containerOf(ec) == nullptr) ec = library().defaultContainer;
    if (containerOf(ec) == nullptr || name == nullptr) return 0;
    return isValidName(ec, name, error);
}

int16_t ZEFINPUTNAMEISKEYWORD(char* out, const char* name) {
    if (out == nullptr || name == nullptr) return 0;
    return inputNameIsKeyword(out, name);
}

}  // extern "C"
