// plan.cpp - making, keeping and running evaluation plans (see plan.h).
//
// A plan is a list of steps, one for each node it resolved, children before parents;
// the last step is the root. Plans are kept in a table with one place per handle (by a
// hash of container and handle). A place keeps the plan it holds for as long as that
// plan stands: another expression that hashes to the same place is evaluated by the walk
// meanwhile, so that two expressions evaluated in turn never make their plans over and
// over. A plan that is running is never made again in place either.
#include "evaluator/plan.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/changes.h"
#include "common/growable_array.h"
#include "evaluator/evaluation.h"
#include "functions/date_literal.h"
#include "outside/kitlib/kitlib.h"
#include "store/container.h"
#include "store/expressions.h"

namespace zef {
namespace {

enum class Op : uint8_t {
    kNumberLiteral,  // copies a 13-byte literal
    kStringLiteral,  // copies a literal text (quotes undone when the plan was made)
    kDateLiteral,    // converts a date literal by the settings of the moment
    kDataItem,       // calls a data item's value procedure
    kCall,           // evaluates the arguments and calls a function's entry
    kArithmetic,     // Number arithmetic on two Number operands
    kDateShift,      // a DateTime operand moved by a Number operand
    kConcat,         // two String operands joined
    kWalk,           // the walk evaluates the node and everything beneath it
};

enum class Shape : uint8_t { kFixed, kString, kUnknown };

constexpr uint16_t kNoStep = 0xFFFF;
constexpr size_t kMaxSteps = 4096;       // larger trees are left to the walk
constexpr int kMaxReferenceDepth = 16;   // referenced formulas resolved into one plan

struct Step {
    Op op;
    Shape shape;
    uint16_t kind;      // the node's kind
    uint16_t node;      // the node (what the walk evaluates in the step's place)
    uint16_t unit;      // date shifts: the unit word
    HEXP hexp;          // the handle procedures get: inside a referenced formula, its own
    int16_t capacity;   // data items and calls: the capacity of the result block
    uint16_t left;      // operators: the operand steps (kNoStep for a literal read in place)
    uint16_t right;
    const void* leftLiteral;   // operators: a number literal operand's block, or nullptr
    const void* rightLiteral;
    uint16_t firstArgument;  // calls: the first of `slots` entries of the plan's arguments
    int16_t slots;           // calls: the function's parameter count (0: no argument list)
    bool hasList;            // calls: the node has an argument list (the array is passed)
    const char* name;        // data items and calls: the name the procedure gets
    const void* data;        // number literals: the block; string and date literals: the text
    uint32_t length;         // string literals: the text's length
    ZEFPROC procedure;       // data items, calls: the entry; arithmetic: the operator procedure
    void (*compute)(uint8_t*, const uint8_t*, const uint8_t*);  // arithmetic: the tools library's operation
};

struct Argument {
    uint16_t step;  // kNoStep: the slot stays empty
    uint16_t node;  // by-name arguments: the node whose name or text the slot gets
    bool byName;
};

struct Plan {
    EC ec = 0;
    HEXP hexp = 0;
    uint64_t stamp = 0;
    bool made = false;    // the entry holds a plan (usable or not) made at `stamp`
    bool usable = false;  // false: the expression is evaluated by the walk
    uint32_t running = 0;
    ExpressionContainer* container = nullptr;
    uint8_t* heapBase = nullptr;
    uint8_t* itemBase = nullptr;
    uint16_t root = 0;
    int16_t rootType = 0;
    bool hasStrings = false;  // some step gives a String
    std::vector<Step> steps;
    std::vector<Argument> arguments;
    std::vector<std::pair<HEXP, uint16_t>> references;  // referenced formulas resolved in, with their roots
    std::string texts;  // string literals' texts, each followed by a zero byte
};

constexpr size_t kPlans = 256;
Plan plans[kPlans];

Plan& placeOf(EC ec, HEXP hexp) { return plans[((hexp >> 2) ^ (ec * 7u)) % kPlans]; }

// Resolves a tree into steps, or finds that it cannot be done (the plan is then unusable).
class PlanMaker {
public:
    explicit PlanMaker(Plan& plan) : plan_(plan) {}

    bool make(uint16_t root) {
        plan_.steps.clear();
        plan_.arguments.clear();
        plan_.texts.clear();
        plan_.references.clear();
        plan_.hasStrings = false;
        uint16_t top = resolve(contextFor(plan_.hexp), root, 0);
        if (top == kNoStep || failed_) return false;
        // Literal texts are reached by offset until every text is in place.
        for (Step& s : plan_.steps) {
            if (s.op == Op::kStringLiteral) s.data = plan_.texts.data() + reinterpret_cast<uintptr_t>(s.data);
            if (s.shape != Shape::kFixed) plan_.hasStrings = true;
        }
        return true;
    }

private:
    EvaluationContext contextFor(HEXP hexp) const {
        return EvaluationContext{plan_.ec, *plan_.container, hexp, plan_.heapBase, plan_.itemBase};
    }

    const ExprNode* nodeAt(uint16_t ref) const {
        return ref == 0 ? nullptr : reinterpret_cast<const ExprNode*>(plan_.heapBase + ref);
    }

    uint16_t add(Step s) {
        if (plan_.steps.size() >= kMaxSteps) {
            failed_ = true;
            return kNoStep;
        }
        plan_.steps.push_back(s);
        return uint16_t(plan_.steps.size() - 1);
    }

    Step stepFor(Op op, Shape shape, const ExprNode& n, uint16_t ref, HEXP hexp) const {
        Step s{};
        s.op = op;
        s.shape = shape;
        s.kind = n.kind;
        s.node = ref;
        s.hexp = hexp;
        s.left = s.right = kNoStep;
        return s;
    }

    uint16_t walk(const ExprNode& n, uint16_t ref, HEXP hexp) {
        return add(stepFor(Op::kWalk, Shape::kUnknown, n, ref, hexp));
    }

    static Shape shapeOf(int16_t type) { return isFixedType(type) ? Shape::kFixed : Shape::kString; }

    uint16_t resolve(const EvaluationContext& ctx, uint16_t ref, int depth) {
        const ExprNode* n = nodeAt(ref);
        if (n == nullptr) {
            failed_ = true;
            return kNoStep;
        }
        switch (n->kind) {
            case kNodeNumber: return numberLiteral(ctx, *n, ref);
            case kNodeString: return stringLiteral(ctx, *n, ref);
            case kNodeDate: return dateLiteral(ctx, *n, ref);
            case kNodeItem: return dataItem(ctx, *n, ref);
            case kNodeCall: return call(ctx, *n, ref, depth);
            case kNodeFormulaRef: return reference(ctx, *n, ref, depth);
            case kNodeMultiply: case kNodePlus: case kNodeMinus: case kNodeDivide: case kNodeConcat:
                return binary(ctx, *n, ref, depth);
            default: return walk(*n, ref, ctx.hexp);
        }
    }

    uint16_t numberLiteral(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref) {
        const void* block = storedBlock(ctx, n);
        if (block == nullptr) return walk(n, ref, ctx.hexp);
        Step s = stepFor(Op::kNumberLiteral, Shape::kFixed, n, ref, ctx.hexp);
        s.data = block;
        return add(s);
    }

    uint16_t stringLiteral(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref) {
        Value text = zef::stringLiteral(ctx, n);
        if (!text) return walk(n, ref, ctx.hexp);
        Step s = stepFor(Op::kStringLiteral, Shape::kString, n, ref, ctx.hexp);
        s.length = values::stringLength(text.text());
        s.data = reinterpret_cast<const void*>(uintptr_t(plan_.texts.size()));
        plan_.texts.append(text.text(), s.length);
        plan_.texts.push_back('\0');
        return add(s);
    }

    uint16_t dateLiteral(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref) {
        const char* text = storedText(ctx, n);
        if (text == nullptr) return walk(n, ref, ctx.hexp);
        Step s = stepFor(Op::kDateLiteral, Shape::kFixed, n, ref, ctx.hexp);
        s.data = text;
        return add(s);
    }

    // The step of a data item or function node, with the item that its name finds; no
    // item when the node has no value type or the item or its entry is missing.
    const ItemRecord* itemStep(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref, Op op,
                               LocalHandle list, Step& s) const {
        const char* name = storedText(ctx, n);
        const ItemRecord* item = findListItem(ctx, list, name);
        ZEFPROC entry = item == nullptr ? nullptr : procOf<ZEFPROC>(item->entryRef);
        if (!isValueType(n.dataType) || entry == nullptr) return nullptr;
        s = stepFor(op, shapeOf(n.dataType), n, ref, ctx.hexp);
        s.capacity = capacityOf(n.dataType);
        s.name = name;
        s.procedure = entry;
        return item;
    }

    uint16_t dataItem(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref) {
        Step s;
        if (itemStep(ctx, n, ref, Op::kDataItem, ctx.container.dataItemList, s) == nullptr) {
            return walk(n, ref, ctx.hexp);
        }
        return add(s);
    }

    uint16_t call(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref, int depth) {
        Step s;
        const ItemRecord* item = itemStep(ctx, n, ref, Op::kCall, ctx.container.functionList, s);
        if (item == nullptr) return walk(n, ref, ctx.hexp);
        s.hasList = n.second != 0;
        s.slots = s.hasList && item->paramCount > 0 ? item->paramCount : 0;
        s.firstArgument = uint16_t(plan_.arguments.size());
        if (plan_.arguments.size() + size_t(s.slots) > kMaxSteps) {
            failed_ = true;
            return kNoStep;
        }
        if (!s.hasList) return add(s);
        // The argument list is read the way the walk reads it: elements beyond the list or
        // without a node leave their slots empty.
        const auto* list = static_cast<const array::Header*>(w16::LocalAddress(ctx.container.itemStore, n.second));
        if (list == nullptr) return walk(n, ref, ctx.hexp);
        int stride = list->elementSize;
        int written = stride < 2 ? 0 : list->count;
        const auto* elements = reinterpret_cast<const uint8_t*>(list + 1);
        std::vector<Argument> own(size_t(s.slots), Argument{kNoStep, 0, false});
        for (int i = 0; i < s.slots && i < written; ++i) {
            uint16_t argumentRef;
            std::memcpy(&argumentRef, elements + size_t(stride) * size_t(i), 2);
            if (argumentRef == 0) continue;
            if (item->params[i].passingMode == 1) {
                own[size_t(i)] = Argument{kNoStep, argumentRef, true};
                continue;
            }
            uint16_t step = resolve(ctx, argumentRef, depth);
            if (step == kNoStep) return kNoStep;
            own[size_t(i)] = Argument{step, argumentRef, false};
        }
        s.firstArgument = uint16_t(plan_.arguments.size());
        plan_.arguments.insert(plan_.arguments.end(), own.begin(), own.end());
        return add(s);
    }

    // A referenced formula's tree joins the plan, its steps carrying its own handle.
    uint16_t reference(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref, int depth) {
        const char* name = storedText(ctx, n);
        HEXP referenced = name == nullptr ? 0 : ZEFHEXPFROMNAME(ctx.ec, name);
        ExpressionRecord* e = expressionRecord(ctx.ec, referenced);
        if (e == nullptr || e->root == 0 || depth >= kMaxReferenceDepth) return walk(n, ref, ctx.hexp);
        plan_.references.emplace_back(referenced, e->root);
        return resolve(contextFor(referenced), e->root, depth + 1);
    }

    uint16_t binary(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref, int depth) {
        const ExprNode* leftNode = nodeAt(uint16_t(n.first));
        const ExprNode* rightNode = nodeAt(n.second);
        if (leftNode == nullptr || rightNode == nullptr) return walk(n, ref, ctx.hexp);
        Op op;
        Shape operands;
        if (n.kind == kNodeConcat) {
            op = Op::kConcat;
            operands = Shape::kString;
        } else if (n.dataType == kDateTime && (n.kind == kNodePlus || n.kind == kNodeMinus)) {
            op = Op::kDateShift;
            operands = Shape::kFixed;
        } else if (n.dataType == kNumber && !(n.kind == kNodeMinus && leftNode->dataType != kNumber)) {
            op = Op::kArithmetic;
            operands = Shape::kFixed;
        } else {
            return walk(n, ref, ctx.hexp);
        }
        if (n.kind == kNodeConcat && n.dataType != kString) return walk(n, ref, ctx.hexp);
        // The operands are resolved first; when either has no shape that the operator has
        // a rule for, the walk takes the node instead, and the operands' steps stay unused.
        size_t mark = plan_.steps.size();
        size_t argumentMark = plan_.arguments.size();
        size_t textMark = plan_.texts.size();
        Step s = stepFor(op, operands, n, ref, ctx.hexp);
        if (!operand(ctx, uint16_t(n.first), depth, operands, s.left, s.leftLiteral) ||
            !operand(ctx, n.second, depth, operands, s.right, s.rightLiteral)) {
            return kNoStep;
        }
        if (shapeOfOperand(s.left, s.leftLiteral) != operands || shapeOfOperand(s.right, s.rightLiteral) != operands) {
            plan_.steps.resize(mark);
            plan_.arguments.resize(argumentMark);
            plan_.texts.resize(textMark);
            return walk(n, ref, ctx.hexp);
        }
        s.unit = n.flags;
        if (op == Op::kArithmetic) {
            s.procedure = reinterpret_cast<ZEFPROC>(numberOperatorProcedure(ctx.container, n.kind));
            s.compute = numberComputation(n.kind);
        }
        return add(s);
    }

    // An operand of an operator on Numbers or DateTimes that is a number literal is read in
    // place by the operator's step; any other operand gets steps of its own. The operator
    // rules rewrite only null operands, and a literal read in place is never null.
    bool operand(const EvaluationContext& ctx, uint16_t ref, int depth, Shape operands, uint16_t& step,
                 const void*& literal) {
        const ExprNode* n = nodeAt(ref);
        if (operands == Shape::kFixed && n->kind == kNodeNumber && n->first != 0) {
            const auto* block = static_cast<const uint8_t*>(storedBlock(ctx, *n));
            if (block != nullptr && !kit::isNull(block)) {
                literal = block;
                return true;
            }
        }
        step = resolve(ctx, ref, depth);
        return step != kNoStep;
    }

    Shape shapeOfOperand(uint16_t step, const void* literal) const {
        return literal != nullptr ? Shape::kFixed : plan_.steps[step].shape;
    }

    Plan& plan_;
    bool failed_ = false;
};

// The value of one step while a plan runs: a Number or DateTime in place, a String as
// a value block that the register owns until it hands it on.
struct Register {
    uint8_t bytes[values::kNumberSize];
    Shape shape;  // kUnknown: no value
    char* text;
};

constexpr size_t kFrameRegisters = 32;  // plans up to this size run in the caller's frame

// Runs a plan's steps in order, children before parents, as the walk would reach them.
// When a procedure changed the container (the stamp moved), the steps that follow look
// their items and procedures up again, as the walk would; when the container or the
// expression's tree is gone, the evaluation ends there without a value.
class PlanRun {
public:
    PlanRun(const Plan& plan, Register* registers) : plan_(plan), registers_(registers) {}
    PlanRun(const PlanRun&) = delete;
    PlanRun& operator=(const PlanRun&) = delete;
    ~PlanRun() {
        if (!plan_.hasStrings) return;
        for (size_t i = 0; i < ran_; ++i) {
            if (registers_[i].shape == Shape::kString) values::releaseString(registers_[i].text);
        }
    }

    // False when the steps were cut short because the container or the tree went away.
    bool run() {
        const Step* steps = plan_.steps.data();
        size_t n = plan_.steps.size();
        for (size_t i = 0; i < n; ++i) {
            const Step& s = steps[i];
            Register& r = registers_[i];
            r.shape = Shape::kUnknown;
            switch (s.op) {
                case Op::kNumberLiteral:
                    std::memcpy(r.bytes, s.data, values::kNumberSize);
                    r.shape = Shape::kFixed;
                    break;
                case Op::kStringLiteral:
                    r.text = values::newString(s.length + 1);
                    if (r.text == nullptr) break;
                    std::memcpy(r.text, s.data, s.length);
                    r.shape = Shape::kString;
                    break;
                case Op::kDateLiteral: {
                    const char* text = textOf(s, static_cast<const char*>(s.data));
                    std::memset(r.bytes, 0, values::kNumberSize);  // the date's encoding fills 10 of them
                    if (text != nullptr && convertDateLiteral(text, r.bytes)) r.shape = Shape::kFixed;
                    break;
                }
                case Op::kDataItem: dataItem(s, r); break;
                case Op::kCall: call(s, r); break;
                case Op::kArithmetic: arithmetic(s, r); break;
                case Op::kDateShift: {
                    uint8_t* a = operand(s.left, s.leftLiteral, nullptr);
                    uint8_t* b = operand(s.right, s.rightLiteral, nullptr);
                    if (a == nullptr || b == nullptr) break;
                    shiftDateByCount(r.bytes, a, s.unit, s.kind, b);
                    r.shape = Shape::kFixed;
                    break;
                }
                case Op::kConcat: concat(s, r); break;
                case Op::kWalk: walk(s, r); break;
            }
            if (gone_) {
                ran_ = i + 1;
                return false;
            }
        }
        ran_ = n;
        return true;
    }

private:
    EvaluationContext contextFor(HEXP hexp) const {
        return EvaluationContext{plan_.ec, *plan_.container, hexp, plan_.heapBase, plan_.itemBase};
    }

    // After anything that calls out. The trees stay where they are while their records
    // keep them, but a rename may have given their nodes new texts.
    void checkStamp() {
        if (stale_ || changeStamp() == plan_.stamp) return;
        stale_ = true;
        gone_ = containerOf(plan_.ec) != plan_.container || !keepsTree(plan_.hexp, plan_.root);
        for (const auto& [hexp, root] : plan_.references) gone_ = gone_ || !keepsTree(hexp, root);
    }

    bool keepsTree(HEXP hexp, uint16_t root) const {
        ExpressionRecord* e = expressionRecord(plan_.ec, hexp);
        return e != nullptr && e->root == root;
    }

    // The text of a name or date literal step: the one the plan took, or once the
    // container changed the one its node holds now.
    const char* textOf(const Step& s, const char* kept) const {
        if (!stale_) return kept;
        return storedText(contextFor(s.hexp), *reinterpret_cast<const ExprNode*>(plan_.heapBase + s.node));
    }

    // The entry of a data item or function step: the one the plan found, or once the
    // container changed the one found now.
    ZEFPROC entryOf(const Step& s, LocalHandle list, const char* name) const {
        if (!stale_) return s.procedure;
        const ItemRecord* item = findListItem(contextFor(s.hexp), list, name);
        return item == nullptr ? nullptr : procOf<ZEFPROC>(item->entryRef);
    }

    // A new result block for a data item or function step; false when none can be had.
    bool resultBlock(const Step& s, Register& r) {
        if (s.shape == Shape::kFixed) {
            std::memset(r.bytes, 0, values::kNumberSize);  // a procedure that writes nothing gives the null value
            return true;
        }
        r.text = values::newString(values::kStringStart);
        return r.text != nullptr;
    }

    void* blockOf(const Step& s, Register& r) { return s.shape == Shape::kFixed ? static_cast<void*>(r.bytes) : r.text; }

    void settle(const Step& s, Register& r, int16_t ok) {
        if (ok != 0) {
            r.shape = s.shape;
        } else if (s.shape == Shape::kString) {
            values::releaseString(r.text);
        }
        checkStamp();
    }

    void dataItem(const Step& s, Register& r) {
        const char* name = textOf(s, s.name);
        auto entry = reinterpret_cast<ZEFVALUEPROC>(entryOf(s, plan_.container->dataItemList, name));
        if (entry == nullptr || !resultBlock(s, r)) return;
        settle(s, r, entry(plan_.ec, s.hexp, s.capacity, blockOf(s, r), name));
    }

    // The arguments were evaluated by the steps before; their values go into the slots
    // in order (a String block is handed over, a Number lent), and an argument without a
    // value leaves its slot empty.
    void call(const Step& s, Register& r) {
        const char* name = textOf(s, s.name);
        auto entry = reinterpret_cast<ZEFFUNCPROC>(entryOf(s, plan_.container->functionList, name));
        if (entry == nullptr) return;
        ArgumentArray args(s.slots);
        if (s.hasList && !args) return;
        for (int i = 0; s.hasList && i < s.slots; ++i) {
            const Argument& a = plan_.arguments[size_t(s.firstArgument) + size_t(i)];
            if (a.byName) {
                Value v = nameValue(contextFor(s.hexp), *reinterpret_cast<const ExprNode*>(plan_.heapBase + a.node));
                if (v) args.set(i, std::move(v));
                continue;
            }
            if (a.step == kNoStep) continue;
            Register& x = registers_[a.step];
            if (x.shape == Shape::kFixed) {
                args.lend(i, x.bytes);
            } else if (x.shape == Shape::kString) {
                x.shape = Shape::kUnknown;
                args.set(i, Value::ofString(x.text));
            }
        }
        if (!resultBlock(s, r)) return;
        settle(s, r, entry(plan_.ec, s.hexp, s.capacity, blockOf(s, r), name, s.hasList ? args.slots() : nullptr));
    }

    // The plain operation first: only when it gives the null Number can an operand have
    // been null, and only then do the operator rules need to look at the operands.
    void arithmetic(const Step& s, Register& r) {
        auto procedure = stale_ ? numberOperatorProcedure(*plan_.container, s.kind)
                                : reinterpret_cast<ZEFOPERATORPROC>(s.procedure);
        // An operator procedure may write into its operands: it gets copies of literals.
        uint8_t leftCopy[values::kNumberSize], rightCopy[values::kNumberSize];
        uint8_t* a = operand(s.left, s.leftLiteral, procedure != nullptr ? leftCopy : nullptr);
        uint8_t* b = operand(s.right, s.rightLiteral, procedure != nullptr ? rightCopy : nullptr);
        if (a == nullptr || b == nullptr) return;
        r.shape = Shape::kFixed;
        if (procedure == nullptr) {
            s.compute(r.bytes, a, b);
            if (r.bytes[0] != 0) return;
        }
        std::memset(r.bytes, 0, values::kNumberSize);  // a procedure that writes nothing gives the null Number
        numberOperation(plan_.ec, s.hexp, procedure, s.kind, r.bytes, a, b);
        if (procedure != nullptr) checkStamp();
    }

    // A Number or DateTime operand: a step's value, or a literal, in place or copied into
    // `copy` when one is given; nullptr when the step has no value. A literal read in place
    // is never written: the operator rules write only null operands.
    uint8_t* operand(uint16_t step, const void* literal, uint8_t* copy) {
        if (literal != nullptr) {
            if (copy == nullptr) return static_cast<uint8_t*>(const_cast<void*>(literal));
            std::memcpy(copy, literal, values::kNumberSize);
            return copy;
        }
        Register& x = registers_[step];
        return x.shape == Shape::kFixed ? x.bytes : nullptr;
    }

    void concat(const Step& s, Register& r) {
        Register& a = registers_[s.left];
        Register& b = registers_[s.right];
        if (a.shape != Shape::kString || b.shape != Shape::kString || !appendText(a.text, b.text)) return;
        a.shape = Shape::kUnknown;
        r.text = a.text;
        r.shape = Shape::kString;
    }

    void walk(const Step& s, Register& r) {
        Value v = evaluateNode(contextFor(s.hexp), s.node);
        if (v.isFixed()) {
            std::memcpy(r.bytes, v.bytes(), values::kNumberSize);
            r.shape = Shape::kFixed;
        } else if (v.isString()) {
            r.text = static_cast<char*>(v.take());
            r.shape = Shape::kString;
        }
        checkStamp();
    }

    const Plan& plan_;
    Register* registers_;
    size_t ran_ = 0;  // steps whose registers hold what they gave
    bool stale_ = false;
    bool gone_ = false;  // the container or the expression's tree went away
};

// Marks a plan as running for as long as it lives, so that nothing makes it again.
class Running {
public:
    explicit Running(Plan& plan) : plan_(plan) { ++plan_.running; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { --plan_.running; }

private:
    Plan& plan_;
};

// The walk over an expression record checked as expressionRecord checks it (a fixed block
// of the record's size that names the container).
struct Checked {
    ExpressionContainer* container = nullptr;
    ExpressionRecord* record = nullptr;
};

Checked checkedExpression(EC ec, HEXP hexp) {
    ExpressionContainer* c = hexp == 0 || (hexp & 3u) != 0 ? nullptr : containerOf(ec);
    if (c == nullptr) return {};
    auto* e = static_cast<ExpressionRecord*>(w16::LocalAddressOfSize(c->itemStore, hexp, sizeof(ExpressionRecord)));
    if (e == nullptr || e->container != ec || e->root == 0) return {};
    return Checked{c, e};
}

bool makePlan(Plan& plan, EC ec, HEXP hexp, const Checked& checked) {
    EvaluationContext ctx = evaluationContext(ec, *checked.container, hexp, *checked.record);
    plan.ec = ec;
    plan.hexp = hexp;
    plan.stamp = changeStamp();
    plan.made = true;
    plan.container = checked.container;
    plan.heapBase = ctx.heapBase;
    plan.itemBase = ctx.itemBase;
    plan.root = checked.record->root;
    plan.rootType = reinterpret_cast<const ExprNode*>(ctx.heapBase + checked.record->root)->dataType;
    plan.usable = PlanMaker(plan).make(checked.record->root) && changeStamp() == plan.stamp;
    return plan.usable;
}

// Copies a 13-byte block in the pieces that the tools library writes a Number in (the
// length, sign and exponent bytes, then eight and two bytes of coefficient), so that a
// block written a moment ago is read back from the processor's store queue instead of
// waiting for it to drain, as one wide read across those pieces would.
void copyFixed(uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    std::memcpy(to + 3, from + 3, 8);
    std::memcpy(to + 11, from + 11, 2);
}

bool isResultType(int16_t type) { return type == kNumber || type == kDateTime || type == kString; }

// The root's value, if it has the shape of the root type.
bool deliver(Register& root, Result& result) {
    if (result.rootType == kString) {
        if (root.shape != Shape::kString) return false;
        root.shape = Shape::kUnknown;
        result.text = Value::ofString(root.text);
        return true;
    }
    if (root.shape != Shape::kFixed) return false;
    copyFixed(result.fixed, root.bytes);
    return true;
}

bool walkExpression(EC ec, HEXP hexp, const Checked& checked, Result& result) {
    EvaluationContext ctx = evaluationContext(ec, *checked.container, hexp, *checked.record);
    result.rootType = reinterpret_cast<const ExprNode*>(ctx.heapBase + checked.record->root)->dataType;
    if (!isResultType(result.rootType)) return false;
    Value v = evaluateNode(ctx, checked.record->root);
    if (result.rootType == kString) {
        if (!v.isString()) return false;
        result.text = std::move(v);
        return true;
    }
    if (!v.isFixed()) return false;
    std::memcpy(result.fixed, v.bytes(), values::kNumberSize);
    return true;
}

// Small plans keep their registers in this frame, others on the argument stack.
bool runPlan(Plan& plan, Result& result) {
    result.rootType = plan.rootType;
    if (!isResultType(plan.rootType)) return false;
    Running running(plan);
    size_t n = plan.steps.size();
    if (n <= kFrameRegisters) {
        Register registers[kFrameRegisters];
        PlanRun run(plan, registers);
        return run.run() && deliver(registers[n - 1], result);
    }
    constexpr size_t kSlotsPerRegister = sizeof(Register) / sizeof(void*);
    static_assert(sizeof(Register) % sizeof(void*) == 0, "registers fill whole argument slots");
    void** slots = values::pushArguments(uint32_t(n * kSlotsPerRegister));
    if (slots == nullptr) return false;
    auto* registers = reinterpret_cast<Register*>(slots);
    bool delivered;
    {
        PlanRun run(plan, registers);
        delivered = run.run() && deliver(registers[n - 1], result);
    }
    values::popArguments(slots);
    return delivered;
}

}  // namespace

bool evaluateExpression(EC ec, HEXP hexp, Result& result) {
    Plan& plan = placeOf(ec, hexp);
    // While the stamp stands, the container and the record the plan was made for are
    // still there, so the plan needs no checks of its own.
    bool standing = plan.made && plan.stamp == changeStamp();
    if (standing && plan.ec == ec && plan.hexp == hexp && plan.usable) return runPlan(plan, result);
    Checked checked = checkedExpression(ec, hexp);
    if (checked.record == nullptr) return false;
    if (standing || plan.running != 0 || !makePlan(plan, ec, hexp, checked)) {
        return walkExpression(ec, hexp, checked, result);
    }
    return runPlan(plan, result);
}

}  // namespace zef
