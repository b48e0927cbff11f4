// plan.cpp - making, keeping and running evaluation plans (see plan.h).
//
// A plan is a list of steps, one for each node it resolved, children before parents;
// the last step is the root. Plans are kept in a small table with one place per handle
// (by a hash of container and handle). A plan that is running is never made again in
// place: an evaluation started by a procedure from inside it that needs its place (the
// same handle after a change, or another handle with the same place) is done by the walk.
#include "evaluator/plan.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/changes.h"
#include "common/growable_array.h"
#include "evaluator/evaluation.h"
#include "functions/date_literal.h"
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
    uint16_t left;      // operators: the operand steps
    uint16_t right;
    uint16_t firstArgument;  // calls: the first of `slots` entries of the plan's arguments
    int16_t slots;           // calls: the function's parameter count (0: no argument list)
    bool hasList;            // calls: the node has an argument list (the array is passed)
    const char* name;        // data items and calls: the name the procedure gets
    const void* data;        // number literals: the block; string and date literals: the text
    uint32_t length;         // string literals: the text's length
    ZEFPROC procedure;       // data items, calls: the entry; arithmetic: the operator procedure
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
    int16_t rootType = 0;
    std::vector<Step> steps;
    std::vector<Argument> arguments;
    std::string texts;  // string literals' texts, each followed by a zero byte
};

constexpr size_t kPlans = 64;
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
        uint16_t top = resolve(contextFor(plan_.hexp), root, 0);
        if (top == kNoStep || failed_) return false;
        // Literal texts are reached by offset until every text is in place.
        for (Step& s : plan_.steps) {
            if (s.op == Op::kStringLiteral) s.data = plan_.texts.data() + reinterpret_cast<uintptr_t>(s.data);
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
        const void* block = n.first == 0 ? nullptr : storedBlockOf(ctx, n.first);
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

    uint16_t dataItem(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref) {
        const char* name = storedText(ctx, n);
        const ItemRecord* item = findListItem(ctx, ctx.container.dataItemList, name);
        ZEFPROC entry = item == nullptr ? nullptr : procOf<ZEFPROC>(item->entryRef);
        if (!isValueType(n.dataType) || entry == nullptr) return walk(n, ref, ctx.hexp);
        Step s = stepFor(Op::kDataItem, shapeOf(n.dataType), n, ref, ctx.hexp);
        s.capacity = capacityOf(n.dataType);
        s.name = name;
        s.procedure = entry;
        return add(s);
    }

    uint16_t call(const EvaluationContext& ctx, const ExprNode& n, uint16_t ref, int depth) {
        const char* name = storedText(ctx, n);
        const ItemRecord* item = findListItem(ctx, ctx.container.functionList, name);
        ZEFPROC entry = item == nullptr ? nullptr : procOf<ZEFPROC>(item->entryRef);
        if (!isValueType(n.dataType) || entry == nullptr) return walk(n, ref, ctx.hexp);
        Step s = stepFor(Op::kCall, shapeOf(n.dataType), n, ref, ctx.hexp);
        s.capacity = capacityOf(n.dataType);
        s.name = name;
        s.procedure = entry;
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
        uint16_t left = resolve(ctx, uint16_t(n.first), depth);
        uint16_t right = left == kNoStep ? kNoStep : resolve(ctx, n.second, depth);
        if (right == kNoStep) return kNoStep;
        if (plan_.steps[left].shape != operands || plan_.steps[right].shape != operands) {
            plan_.steps.resize(mark);
            plan_.arguments.resize(argumentMark);
            plan_.texts.resize(textMark);
            return walk(n, ref, ctx.hexp);
        }
        Step s = stepFor(op, operands, n, ref, ctx.hexp);
        s.left = left;
        s.right = right;
        s.unit = n.flags;
        if (op == Op::kArithmetic) s.procedure = reinterpret_cast<ZEFPROC>(numberOperatorProcedure(ctx.container, n.kind));
        return add(s);
    }

    static const void* storedBlockOf(const EvaluationContext& ctx, uint32_t ref) {
        if (w16::FarStore(ref) == ctx.container.itemStore) return ctx.itemBase + w16::FarHandle(ref);
        return w16::FarAddress(ref);
    }

    Plan& plan_;
    bool failed_ = false;
};

// Runs a plan's steps. Number and DateTime steps write their 13 bytes into a block that
// the caller gives; String steps give String value blocks.
class PlanRun {
public:
    explicit PlanRun(const Plan& plan) : plan_(plan) {}

    Value value(uint16_t index) {
        const Step& s = plan_.steps[index];
        if (stale_) return walked(s);
        if (s.shape == Shape::kFixed) {
            Value v = Value::fixed();
            if (!v || !fixed(s, v.bytes())) return Value();
            return v;
        }
        return s.shape == Shape::kString ? text(s) : walked(s);
    }

private:
    EvaluationContext contextFor(HEXP hexp) const {
        return EvaluationContext{plan_.ec, *plan_.container, hexp, plan_.heapBase, plan_.itemBase};
    }

    // After anything that calls out: a procedure that changed the container leaves the
    // rest of this evaluation to the walk.
    void checkStamp() {
        if (changeStamp() != plan_.stamp) stale_ = true;
    }

    Value walked(const Step& s) {
        Value v = evaluateNode(contextFor(s.hexp), s.node);
        checkStamp();
        return v;
    }

    bool fixed(const Step& s, uint8_t* out) {
        if (stale_) {
            Value v = walked(s);
            if (!v.isFixed()) return false;
            std::memcpy(out, v.bytes(), values::kNumberSize);
            return true;
        }
        switch (s.op) {
            case Op::kNumberLiteral:
                std::memcpy(out, s.data, values::kNumberSize);
                return true;
            case Op::kDataItem: {
                out[0] = 0;
                int16_t ok = reinterpret_cast<ZEFVALUEPROC>(s.procedure)(plan_.ec, s.hexp, s.capacity, out, s.name);
                checkStamp();
                return ok != 0;
            }
            case Op::kArithmetic: case Op::kDateShift: {
                uint8_t a[16], b[16];
                bool haveLeft = fixed(plan_.steps[s.left], a);
                bool haveRight = fixed(plan_.steps[s.right], b);
                if (!haveLeft || !haveRight) return false;
                if (s.op == Op::kDateShift) {
                    shiftDateByCount(out, a, s.unit, s.kind, b);
                } else {
                    // The operator procedure is looked up again once the container changed.
                    auto procedure = stale_ ? numberOperatorProcedure(*plan_.container, s.kind)
                                            : reinterpret_cast<ZEFOPERATORPROC>(s.procedure);
                    numberOperation(plan_.ec, s.hexp, procedure, s.kind, out, a, b);
                    if (procedure != nullptr) checkStamp();
                }
                return true;
            }
            case Op::kCall: {
                out[0] = 0;
                return call(s, out);
            }
            case Op::kDateLiteral: return convertDateLiteral(static_cast<const char*>(s.data), out);
            default: return false;
        }
    }

    Value text(const Step& s) {
        if (stale_) return walked(s);
        switch (s.op) {
            case Op::kStringLiteral: {
                Value v = Value::string(s.length + 1);
                if (v) std::memcpy(v.text(), s.data, s.length);
                return v;
            }
            case Op::kDataItem: {
                Value result = Value::string(values::kStringStart);
                if (!result) return result;
                int16_t ok = reinterpret_cast<ZEFVALUEPROC>(s.procedure)(plan_.ec, s.hexp, s.capacity, result.block(),
                                                                        s.name);
                checkStamp();
                return ok != 0 ? std::move(result) : Value();
            }
            case Op::kConcat: {
                Value left = text(plan_.steps[s.left]);
                Value right = text(plan_.steps[s.right]);
                if (!left || !right) return Value();
                return concatenation(left, right);
            }
            case Op::kCall: {
                // The arguments are evaluated before the result block is taken, as the walk does.
                ArgumentArray args(s.slots);
                if (s.hasList && !args) return Value();
                if (!arguments(s, args)) return Value();
                Value result = Value::string(values::kStringStart);
                if (!result) return result;
                int16_t ok = reinterpret_cast<ZEFFUNCPROC>(s.procedure)(plan_.ec, s.hexp, s.capacity, result.block(),
                                                                       s.name, s.hasList ? args.slots() : nullptr);
                checkStamp();
                return ok != 0 ? std::move(result) : Value();
            }
            default: return Value();
        }
    }

    bool call(const Step& s, uint8_t* out) {
        ArgumentArray args(s.slots);
        if (s.hasList && !args) return false;
        if (!arguments(s, args)) return false;
        int16_t ok = reinterpret_cast<ZEFFUNCPROC>(s.procedure)(plan_.ec, s.hexp, s.capacity, out, s.name,
                                                               s.hasList ? args.slots() : nullptr);
        checkStamp();
        return ok != 0;
    }

    // Fills the slots in order; an argument without a value leaves its slot empty.
    bool arguments(const Step& s, ArgumentArray& args) {
        if (!s.hasList) return true;
        for (int i = 0; i < s.slots; ++i) {
            const Argument& a = plan_.arguments[size_t(s.firstArgument) + size_t(i)];
            Value v;
            if (a.byName) {
                v = nameValue(contextFor(s.hexp), *reinterpret_cast<const ExprNode*>(plan_.heapBase + a.node));
            } else if (a.step != kNoStep) {
                v = value(a.step);
            }
            if (v) args.set(i, std::move(v));
        }
        return true;
    }

    const Plan& plan_;
    bool stale_ = false;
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
    plan.rootType = reinterpret_cast<const ExprNode*>(ctx.heapBase + checked.record->root)->dataType;
    plan.usable = PlanMaker(plan).make(checked.record->root) && changeStamp() == plan.stamp;
    return plan.usable;
}

bool isResultType(int16_t type) { return type == kNumber || type == kDateTime || type == kString; }

Value shaped(int16_t rootType, Value v) {
    bool fits = rootType == kString ? v.isString() : v.isFixed();
    return fits ? std::move(v) : Value();
}

Value walkExpression(EC ec, HEXP hexp, const Checked& checked, int16_t* rootType) {
    EvaluationContext ctx = evaluationContext(ec, *checked.container, hexp, *checked.record);
    *rootType = reinterpret_cast<const ExprNode*>(ctx.heapBase + checked.record->root)->dataType;
    if (!isResultType(*rootType)) return Value();
    return shaped(*rootType, evaluateNode(ctx, checked.record->root));
}

Value runPlan(Plan& plan, int16_t* rootType) {
    *rootType = plan.rootType;
    if (!isResultType(plan.rootType)) return Value();
    Running running(plan);
    return shaped(plan.rootType, PlanRun(plan).value(uint16_t(plan.steps.size() - 1)));
}

}  // namespace

Value evaluateExpression(EC ec, HEXP hexp, int16_t* rootType) {
    Plan& plan = placeOf(ec, hexp);
    // While the stamp stands, the container and the record the plan was made for are
    // still there, so the plan needs no checks of its own.
    if (plan.made && plan.ec == ec && plan.hexp == hexp && plan.stamp == changeStamp()) {
        if (plan.usable) return runPlan(plan, rootType);
    }
    Checked checked = checkedExpression(ec, hexp);
    if (checked.record == nullptr) return Value();
    bool current = plan.made && plan.ec == ec && plan.hexp == hexp && plan.stamp == changeStamp();
    if (current || plan.running != 0 || !makePlan(plan, ec, hexp, checked)) {
        return walkExpression(ec, hexp, checked, rootType);
    }
    return runPlan(plan, rootType);
}

}  // namespace zef
