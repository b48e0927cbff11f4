// copy.cpp - ZEFCOPYEC: a new container rebuilt from an existing one through the public
// operations. Items are registered again from the source's item records and every formula
// is parsed again from its source text, so the copy owns fresh stores and fresh trees.
//
// Carried over: owner window, resolve and rename callbacks, creation flags, user value,
// delete-permission and list-values callbacks, the conversion templates with their flags
// (only when the source holds at least one template), the date pictures (only when the
// source holds the time picture), the function, data and keyword items, the formulas in
// list order. Not carried over: operator procedures, the help path and module, the
// generated-name counters, the parse trees. A formula that refers to a formula placed
// after it, or that no longer parses, is missing from the copy; so is an item whose
// registration fails. Only a failure to create the copy is reported (result 0).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#include "common/growable_array.h"
#include "common/library.h"
#include "store/container.h"
#include "store/expressions.h"
#include "store/items.h"

namespace zef {
namespace {

// An ExpressionItem with room for its parameter descriptors, filled from a stored record
// as a host would pass it. The descriptors are taken from the record as far as the record
// holds them; the rest are zero.
class ItemArgument {
public:
    ItemArgument(StoreId store, LocalHandle handle, const ItemRecord& record) {
        int16_t declared = record.kind == kFunctionItem ? record.paramCount : 0;
        size_t room = size_t(std::max<int16_t>(declared, 1));
        size_t bytes = offsetof(ExpressionItem, params) + room * sizeof(ZEFPARAM);
        storage_.resize((bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        item_ = new (storage_.data()) ExpressionItem{};
        item_->kind = record.kind;
        item_->dataType = record.dataType;
        item_->procName = procNameOf(record);
        item_->entry = reinterpret_cast<ZEFPROC>(w16::ProcAddress(record.entryRef));
        std::memcpy(item_->displayName, record.displayName, sizeof item_->displayName);
        item_->paramCount = record.paramCount;
        item_->third = record.third;
        item_->fourth = record.fourth;
        item_->fifth = record.fifth;
        size_t stored = storedParamCount(store, handle);
        std::memset(item_->params, 0, room * sizeof(ZEFPARAM));
        std::memcpy(item_->params, record.params, std::min(stored, room) * sizeof(ZEFPARAM));
    }
    const ExpressionItem* get() const { return item_; }

private:
    std::vector<std::max_align_t> storage_;
    ExpressionItem* item_;
};

// Walks a list of the source with the list pinned, since the calls allocate.
template <typename Visit>
void walkPinned(StoreId store, LocalHandle list, Visit visit) {
    if (list == 0) return;
    w16::LocalLock(store, list);
    int n = array::count(store, list);
    for (int i = 0; i < n; ++i) visit(array::handleAt(store, list, i));
    w16::LocalUnlock(store, list);
}

void copyDateSettings(const ExpressionContainer& source, EC copy) {
    const LocalHandle* templates = source.conversionTemplates;
    if (templates[0] != 0 || templates[1] != 0 || templates[2] != 0) {
        ZEFSETDATECONVERT(copy, textAt(source.itemStore, templates[0]), textAt(source.itemStore, templates[1]),
                          textAt(source.itemStore, templates[2]), source.conversionFlags);
    }
    const LocalHandle* pictures = source.datePictures;
    if (pictures[0] != 0) {
        ZEFSETDATEPICTURE(copy, textAt(source.itemStore, pictures[0]), textAt(source.itemStore, pictures[1]),
                          textAt(source.itemStore, pictures[2]));
    }
}

EC copyContainer(EC sourceEc) {
    const ExpressionContainer* source = containerOf(sourceEc);
    if (source == nullptr) return 0;
    EC copy = ZEFCREATEEC(source->ownerWindow, procOf<ZEFRESOLVEPROC>(source->resolveCallback),
                          procOf<ZEFRENAMEPROC>(source->renameCallback), source->creationFlags);
    ExpressionContainer* target = containerOf(copy);
    if (target == nullptr) return 0;
    target->userValue = source->userValue;
    target->delPermissionCallback = source->delPermissionCallback;
    target->listValuesCallback = source->listValuesCallback;
    copyDateSettings(*source, copy);

    StoreId store = source->itemStore;
    for (LocalHandle list : {source->functionList, source->dataItemList, source->keywordList}) {
        walkPinned(store, list, [&](LocalHandle handle) {
            const ItemRecord* record = itemAt(store, handle);
            if (record != nullptr) ZEFADDEXPRESSIONITEM(copy, ItemArgument(store, handle, *record).get());
        });
    }
    walkPinned(store, source->expressionList, [&](HEXP hexp) {
        const ExpressionRecord* e = expressionRecord(sourceEc, hexp);
        const char* text = e == nullptr ? nullptr : expressionText(*source, *e);
        if (text == nullptr) return;
        const char* name = expressionName(*source, *e);
        ZEFERROR error{};
        int16_t type = 0;
        ZEFPARSESTRING(copy, text, name != nullptr ? name : "", &error, &type);
    });
    return copy;
}

}  // namespace
}  // namespace zef

extern "C" EC ZEFCOPYEC(EC source) { return zef::copyContainer(source); }
