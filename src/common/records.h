// records.h - the records that the engine stores, declared once, field by field, in the
// order the system stores them: the container record, the item record, the expression
// record and the parse-tree node; and the codes they carry.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "zef21.h"

namespace zef {

using w16::LocalHandle;
using w16::ProcRef;
using w16::StoreId;

// --- DataType ---------------------------------------------------------------------------
constexpr int16_t kNumber = DT_NUMBER;
constexpr int16_t kDateTime = DT_DATETIME;
constexpr int16_t kString = DT_STRING;
constexpr int16_t kKeyword = DT_KEYWORD;
constexpr int16_t kAny = DT_ANY;
constexpr int16_t kAnyStar = DT_ANYSTAR;
constexpr int16_t kInvalid = DT_INVALID;

// --- item kinds -------------------------------------------------------------------------
constexpr int16_t kFunctionItem = ZEF_KIND_FUNCTION;
constexpr int16_t kDataItem = ZEF_KIND_DATAITEM;
constexpr int16_t kFormulaKind = ZEF_KIND_FORMULA;  // formulas in the dependency queries
constexpr int16_t kKeywordItem = ZEF_KIND_KEYWORD;

// --- node kinds ---------------------------------------------------------------------------
enum NodeKind : uint16_t {
    kNodeNumber = 0,
    kNodePercent = 37,
    kNodeMultiply = 42,
    kNodePlus = 43,
    kNodeMinus = 45,
    kNodeDivide = 47,
    kNodeConcat = 124,
    kNodeItem = 258,       // data item or keyword item reference
    kNodeCall = 259,
    kNodeFormulaRef = 261,
    kNodeString = 262,
    kNodeDate = 263,
    kNodeSet = 270,
    kNodeRange = 271,
};

// The two-operand kinds (the operators and the range).
constexpr bool isBinaryKind(uint16_t kind) {
    return kind == kNodePercent || kind == kNodeMultiply || kind == kNodePlus || kind == kNodeMinus ||
           kind == kNodeDivide || kind == kNodeConcat || kind == kNodeRange;
}

// --- unit words of date-arithmetic nodes ------------------------------------------------
enum UnitWord : uint16_t { kUnitNone = 0, kUnitDay = 1, kUnitMonth = 2, kUnitYear = 4,
                           kUnitHour = 8, kUnitMinute = 16, kUnitSecond = 32 };

// --- call flags ----------------------------------------------------------------------------
constexpr uint16_t kCallStar = 2;
constexpr uint16_t kCallQuantifier = 4;

// --- error codes (also the string ids of their messages) ------------------------------------
enum ErrorCode : int16_t {
    kErrTypeNum = 100, kErrParm = 101, kErrVar = 102, kErrFunc = 103, kErrNumParmsHi = 105,
    kErrGeneral = 106, kErrName = 107, kErrInput = 108, kErrSyntax = 109, kErrUnknownChar = 110,
    kErrOperatorNum = 111, kErrMaxToken = 112, kErrOperatorStr = 113, kErrOperatorDate = 114,
    kErrTypeStr = 115, kErrTypeDate = 116, kErrNumParmsLo = 117, kErrParmNum = 118,
    kErrParmStr = 119, kErrParmDate = 120, kErrMemory = 121, kErrTooComplex = 122,
    kErrInvalidDate = 123, kErrExpParms = 124, kErrRecursive = 125, kErrDupName = 126,
    kErrExpDataType = 127, kErrTypeNumDate = 128, kErrKeyword = 129, kErrMisKeyword = 130,
    kErrMemLow = 131, kErrOperatorKeyword = 132, kErrParmKeyword = 133, kErrRangeType = 134,
    kErrBetween = 135, kErrImbeddedRange = 136, kErrSubclass = 137,
};

// --- the container record (in the library heap) -----------------------------------------------
// Operator groups in memory order; operator numbers of ZEFSETOPERATORCALLBACK map onto them.
enum OperatorGroup { kGroupPlus = 0, kGroupMinus = 1, kGroupMultiply = 2, kGroupDivide = 3, kGroupConcat = 4 };
constexpr int kOperatorGroups = 5;
constexpr int kOperatorSlots = 4;  // DataType 0 to 3

struct OperatorGroupEntry {
    uint32_t text[kOperatorSlots];   // far references to the procedure-name copies, 0 = none
    ProcRef entry[kOperatorSlots];   // procedure ids, 0 = none
};

struct ExpressionContainer {
    HWND ownerWindow;               // first argument of ZEFCREATEEC
    StoreId itemStore;              // items, expressions, lists, procedure names, date texts
    StoreId textStore;              // names and source texts of expressions
    LocalHandle expressionList;     // growable array of HEXP, or 0
    LocalHandle functionList;       // growable array of item handles (kind 0), or 0
    LocalHandle dataItemList;       // kind 1
    LocalHandle keywordList;        // kind 3
    ProcRef resolveCallback;        // ZEFRESOLVEPROC
    int16_t concatenationAllowed;   // 1 unless creation flag 0x0002
    int32_t userValue;              // ZEFSETUSERLONG
    int16_t generatedNameCounters[3];  // Formula, Range, Set
    LocalHandle datePictures[3];    // time, date and time, date (texts in the item store)
    int16_t dateDisplayWidth;       // widest rewritten date literal; 0 without pictures
    ProcRef delPermissionCallback;  // ZEFDELPERMPROC
    ProcRef listValuesCallback;     // ZEFLISTVALUESPROC
    ProcRef renameCallback;         // ZEFRENAMEPROC
    uint16_t creationFlags;
    LocalHandle conversionTemplates[3];  // time, date and time, date
    uint16_t conversionFlags;       // value 2: date literals through the templates
    OperatorGroupEntry operatorTable[kOperatorGroups];
    HINSTANCE helpModule;
    char helpPath[128];
};

// --- the item record (in the item store; the host's ExpressionItem copied byte for byte) ----
static_assert(sizeof(ZEFITEMRECORD) == 85, "item record layout");
static_assert(sizeof(ZEFPARAM) == 6, "parameter descriptor layout");
using ItemRecord = ZEFITEMRECORD;
constexpr uint32_t kItemRecordSize = 85;

// --- the expression record (in the item store) ----------------------------------------------
struct ExpressionRecord {
    uint16_t root;          // root ExprNode in the library heap, 0 = none
    LocalHandle name;       // text-store handle, 0 = none
    EC container;           // the owning container
    int16_t dataType;       // DataType of the value
    LocalHandle sourceText; // text-store handle
};
static_assert(sizeof(ExpressionRecord) == 10, "expression record layout");

// --- the parse-tree node (in the library heap) -----------------------------------------------
#pragma pack(push, 1)
struct ExprNode {
    uint16_t kind;      // NodeKind
    int16_t dataType;   // -1: the node's check failed
    uint16_t start;     // offset of the node's token in the formula text
    uint16_t length;    // length of that token
    uint16_t flags;     // +/-: unit word; calls: call flags; string literals: bit 0 escaped quote
    uint32_t first;     // operators, range: left child (node reference); leaves, calls and
                        // formula references: far reference to the stored block
    uint16_t second;    // operators, range: right child; calls: argument list; set: element list
};
#pragma pack(pop)
static_assert(sizeof(ExprNode) == 16, "node layout");

}  // namespace zef
