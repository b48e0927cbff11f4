// items.cpp - expression items: registration, enumeration, combo boxes, deletion, renaming,
// and the lookups by name.
#include "store/items.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "common/changes.h"
#include "common/growable_array.h"
#include "store/container.h"
#include "store/dependencies.h"
#include "store/expressions.h"
#include "store/rename.h"

namespace zef {

ItemRecord* itemAt(StoreId store, LocalHandle item) {
    return static_cast<ItemRecord*>(w16::LocalAddress(store, item));
}

LocalHandle* listOfKind(ExpressionContainer& c, int16_t kind) {
    switch (kind) {
        case kFunctionItem: return &c.functionList;
        case kDataItem: return &c.dataItemList;
        case kKeywordItem: return &c.keywordList;
        default: return nullptr;
    }
}

uint32_t itemRecordSize(int16_t kind, int16_t paramCount) {
    if (kind != kFunctionItem) return kItemRecordSize;
    return kItemRecordSize + 6u * uint32_t(paramCount < 0 ? 1 : paramCount);
}

size_t storedParamCount(StoreId store, LocalHandle item) {
    uint32_t size = w16::LocalSize(store, item);
    return size > kItemRecordSize ? (size - kItemRecordSize) / sizeof(ZEFPARAM) : 0;
}

const char* procNameOf(const ItemRecord& item) {
    return static_cast<const char*>(w16::FarAddress(item.procNameRef));
}

namespace {

// The elements of a list of item handles; the parser looks names up here for every name
// it reads, so the list is resolved once per walk. Nothing may allocate in the store while
// the span is used.
std::span<const LocalHandle> handlesOf(StoreId store, LocalHandle list) {
    int16_t n = array::count(store, list);
    if (n <= 0) return {};
    return {static_cast<const LocalHandle*>(array::element(store, list, 0)), size_t(n)};
}

}  // namespace

LocalHandle findItem(StoreId store, LocalHandle list, const char* name) {
    for (LocalHandle h : handlesOf(store, list)) {
        ItemRecord* item = itemAt(store, h);
        if (item != nullptr && std::strcmp(item->displayName, name) == 0) return h;
    }
    return 0;
}

bool hasByNameParameter(StoreId store, LocalHandle list, const char* name) {
    ItemRecord* item = itemAt(store, findItem(store, list, name));
    if (item == nullptr || item->paramCount <= 0) return false;
    for (int i = 0; i < item->paramCount; ++i) {
        if (item->params[i].passingMode != 0) return true;
    }
    return false;
}

LocalHandle deleteItemByName(StoreId store, LocalHandle list, const char* name) {
    int16_t n = array::count(store, list);
    for (int i = 0; i < n; ++i) {
        LocalHandle h = array::handleAt(store, list, i);
        ItemRecord* item = itemAt(store, h);
        if (item == nullptr || std::strcmp(item->displayName, name) != 0) continue;
        if (item->procNameRef != 0) w16::LocalFree(store, w16::FarHandle(item->procNameRef));
        w16::LocalFree(store, h);
        array::remove(store, list, i);
        return h;
    }
    return 0;
}

int16_t dataItemType(const ExpressionContainer& c, const char* name) {
    ItemRecord* item = itemAt(c.itemStore, findItem(c.itemStore, c.dataItemList, name));
    return item == nullptr ? kInvalid : item->dataType;
}

LocalHandle findKeywordItem(const ExpressionContainer& c, const char* name) {
    for (LocalHandle h : handlesOf(c.itemStore, c.keywordList)) {
        ItemRecord* item = itemAt(c.itemStore, h);
        if (item == nullptr) continue;
        bool match = item->fourth != 0 ? std::strcmp(item->displayName, name) == 0
                                       : strcasecmp(item->displayName, name) == 0;
        if (match) return h;
    }
    return 0;
}

int16_t keywordItemType(const ExpressionContainer& c, const char* name) {
    ItemRecord* item = itemAt(c.itemStore, findKeywordItem(c, name));
    return item == nullptr ? kInvalid : item->dataType;
}

int16_t keywordResultType(const ExpressionContainer& c, const char* name) {
    int16_t n = array::count(c.itemStore, c.keywordList);
    for (int i = 0; i < n; ++i) {
        ItemRecord* item = itemAt(c.itemStore, array::handleAt(c.itemStore, c.keywordList, i));
        if (item != nullptr && strcasecmp(item->displayName, name) == 0) return item->third;
    }
    return kInvalid;
}

int16_t functionType(const ExpressionContainer& c, const char* name) {
    ItemRecord* item = itemAt(c.itemStore, findItem(c.itemStore, c.functionList, name));
    return item == nullptr ? kInvalid : item->dataType;
}

}  // namespace zef

using namespace zef;

namespace {

// Deletes every formula that uses the item through the host's callback, then the item.
// Kind 1 deletes from the data-item list and every other kind from the function list, but
// the formulas are asked about with the caller's kind: only kind 0 finds the calls of a
// function, kind 2 the references to a formula of the name, and any kind but 0, 1 and 2
// offers no formula.
int16_t deleteItemWithFormulas(EC ec, ExpressionContainer& c, int16_t kind, const char* name,
                               ZEFDELITEMPROC callback) {
    LocalHandle& list = kind == kDataItem ? c.dataItemList : c.functionList;
    int n = expressionCount(c);
    if (n == 0) {
        if (list != 0) deleteItemByName(c.itemStore, list, name);
        return 1;
    }
    int16_t result = 1;
    bool called = false;
    bool containerGone = false;  // the host's callback destroyed the container
    // The formulas that others refer to by name wait until their users are gone.
    std::vector<HEXP> deferred;
    auto offer = [&](HEXP hexp) {
        LocalHandle item = findItem(c.itemStore, list, name);
        if (item == 0) return false;
        result = callback != nullptr ? callback(ec, hexp, itemAt(c.itemStore, item)) : 0;
        called = true;
        containerGone = containerOf(ec) == nullptr;
        return true;
    };
    for (int i = 0; i < n && result != 0 && !containerGone; ++i) {
        HEXP hexp = ZEFHEXPFROMORDINAL(ec, int16_t(i));
        if (!ZEFISITEMUSED(ec, hexp, kind, name)) continue;
        if (isNamedFormulaReferenced(ec, hexp)) {
            deferred.push_back(hexp);
            continue;
        }
        int before = expressionCount(c);
        if (offer(hexp) && result != 0 && expressionCount(c) < before) {
            --n;
            --i;
        }
    }
    // Each pass offers the deferred formulas whose users are gone. A pass that removes
    // none of them ends the deletion: a callback that answers non-zero without destroying
    // its formula cannot make the walk go on for ever.
    while (!deferred.empty() && result != 0 && !containerGone) {
        std::vector<HEXP> next;
        size_t removed = 0;
        for (HEXP hexp : deferred) {
            if (result == 0 || containerGone) break;
            if (ZEFGETEXPRESSIONORDINAL(ec, hexp) < 0) {
                ++removed;
                continue;
            }
            if (isNamedFormulaReferenced(ec, hexp)) {
                next.push_back(hexp);
                continue;
            }
            int before = expressionCount(c);
            offer(hexp);
            if (expressionCount(c) < before) ++removed;
        }
        if (removed == 0) break;
        deferred.swap(next);
    }
    if (result == 0) return 0;
    if (containerGone) return result;
    deleteItemByName(c.itemStore, list, name);
    return called ? result : 1;
}

}  // namespace

extern "C" {

int16_t ZEFADDEXPRESSIONITEM(EC ec, const ExpressionItem* item) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || item == nullptr) return 0;
    LocalHandle* list = listOfKind(*c, item->kind);
    if (list == nullptr) return 0;
    StoreId store = c->itemStore;
    uint32_t size = itemRecordSize(item->kind, item->kind == kFunctionItem ? item->paramCount : 0);
    // The record is allocated before the list grows, so that a failed registration leaves
    // the list as it was.
    LocalHandle record = w16::LocalAlloc(store, w16::LMEM_FIXED | w16::LMEM_ZEROINIT, size);
    if (record == 0) return 0;
    if (*list == 0) {
        LocalHandle created = array::create(store, 2, 1);
        if (created == 0) {
            w16::LocalFree(store, record);
            return 0;
        }
        *list = created;
    } else if (array::insert(store, *list, -1) == 0) {
        w16::LocalFree(store, record);
        return 0;
    }
    array::setHandleAt(store, *list, array::count(store, *list) - 1, record);
    // The host's record has pointers at offsets 4 and 8; the stored record keeps ids there.
    auto* copy = static_cast<uint8_t*>(w16::LocalAddress(store, record));
    ItemRecord head{};
    head.kind = item->kind;
    head.dataType = item->dataType;
    std::memcpy(head.displayName, item->displayName, sizeof head.displayName);
    head.displayName[64] = 0;
    head.paramCount = item->paramCount;
    head.third = item->third;
    head.fourth = item->fourth;
    head.fifth = item->fifth;
    head.entryRef = w16::ProcId(reinterpret_cast<w16::Proc>(item->entry));
    std::memcpy(copy, &head, kItemRecordSize);
    std::memcpy(copy + kItemRecordSize, item->params, size - kItemRecordSize);
    if (item->procName == nullptr) return 1;
    LocalHandle name = storeText(store, item->procName);
    auto* stored = itemAt(store, record);
    stored->procNameRef = w16::FarRef(store, name);
    if (c->resolveCallback != 0 && item->entry == nullptr && name != 0) {
        ZEFPROC entry = procOf<ZEFRESOLVEPROC>(c->resolveCallback)(textAt(store, name));
        noteChange();
        itemAt(store, record)->entryRef = w16::ProcId(reinterpret_cast<w16::Proc>(entry));
    }
    return 1;
}

int16_t ZEFENUMEXPITEMS(EC ec, int16_t kind, ZEFENUMITEMPROC callback, int32_t user) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return 0;
    LocalHandle* list = listOfKind(*c, kind);
    if (list == nullptr || *list == 0) return 0;
    StoreId store = c->itemStore;
    LocalHandle pinned = *list;
    w16::LocalLock(store, pinned);
    int16_t n = array::count(store, pinned);
    for (int i = 0; i < n && callback != nullptr; ++i) {
        ItemRecord* item = itemAt(store, array::handleAt(store, pinned, i));
        if (item != nullptr) callback(ec, item->displayName, user);
        if (containerOf(ec) == nullptr) return 1;  // the callback destroyed the container
    }
    w16::LocalUnlock(store, pinned);
    return 1;
}

int16_t ZEFLOADCOMBOBOX(EC ec, int16_t kind, HWND combo) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return 0;
    LocalHandle* list = listOfKind(*c, kind);
    if (list == nullptr || *list == 0) return 0;
    int16_t sent = 0;
    // The window procedure runs host code: the container is looked up again after it.
    for (int i = 0; (c = containerOf(ec)) != nullptr && i < array::count(c->itemStore, *listOfKind(*c, kind)); ++i) {
        ItemRecord* item = itemAt(c->itemStore, array::handleAt(c->itemStore, *listOfKind(*c, kind), i));
        if (item == nullptr) continue;
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->displayName));
        ++sent;
    }
    return sent;
}

uint16_t ZEFDELEXPITEMNOCHECK(EC ec, int16_t kind, const char* name) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || name == nullptr) return 0;
    LocalHandle* list = listOfKind(*c, kind);
    if (list == nullptr || *list == 0) return 0;
    return deleteItemByName(c->itemStore, *list, name);
}

int16_t ZEFDELETEEXPITEM(EC ec, int16_t kind, const char* name, ZEFDELITEMPROC callback) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || name == nullptr) return 1;
    return deleteItemWithFormulas(ec, *c, kind, name, callback);
}

int16_t ZEFDELETEALLECVARS(EC ec) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || c->dataItemList == 0) return 0;
    for (int i = array::count(c->itemStore, c->dataItemList) - 1; i >= 0; --i) {
        ItemRecord* item = itemAt(c->itemStore, array::handleAt(c->itemStore, c->dataItemList, i));
        if (item == nullptr) return 0;
        char name[65];
        std::snprintf(name, sizeof name, "%s", item->displayName);
        if (ZEFDELEXPITEMNOCHECK(ec, kDataItem, name) == 0) return 0;
    }
    return 1;
}

int16_t ZEFRENAMEEXPRESSIONITEM(EC ec, int16_t kindFlag, const char* oldName, const char* newName) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr || oldName == nullptr || newName == nullptr) return 0;
    // A name that does not fit the item record is refused.
    if (std::strlen(newName) > 64) return 0;
    LocalHandle list = kindFlag == 0 ? c->functionList : c->dataItemList;
    ItemRecord* item = itemAt(c->itemStore, findItem(c->itemStore, list, oldName));
    if (item == nullptr) return 0;
    char previous[256];
    std::snprintf(previous, sizeof previous, "%s", oldName);
    int n = expressionCount(*c);
    noteChange();
    std::memset(item->displayName, 0, sizeof item->displayName);
    std::memcpy(item->displayName, newName, std::strlen(newName));
    uint16_t nodeKind = kindFlag == 0 ? kNodeCall : kNodeItem;
    for (int i = 0; i < n; ++i) {
        rewriteExpressionForRename(ec, ZEFHEXPFROMORDINAL(ec, int16_t(i)), nodeKind, previous, newName);
    }
    return 0;
}

}  // extern "C"
