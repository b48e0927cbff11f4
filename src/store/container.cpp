// container.cpp - library start-up, expression containers and their settings.
#include "store/container.h"

#include <cstring>

#include "common/changes.h"
#include "editor/resources.h"
#include "editor/string_table.h"
#include "language/scanner.h"
#include "language/scanner_tables.h"
#include "store/expressions.h"

namespace zef {
namespace {

// Room asked for in each LocalInit of this file: the library heap and the two stores of every
// container.
constexpr uint32_t kStoreRoom = 4096;

// Operator numbers of ZEFSETOPERATORCALLBACK name the groups out of memory order.
constexpr int kGroupOfOperator[5] = {kGroupPlus, kGroupMinus, kGroupDivide, kGroupMultiply, kGroupConcat};

void loadWords(Library& lib) {
    // Equal positions in the two lists fill the same index of words and captions: index 1 takes
    // word 214 and caption 212.
    static constexpr uint16_t kWordIds[3] = {208, 214, 215};
    static constexpr uint16_t kCaptionIds[3] = {207, 212, 213};
    for (int i = 0; i < 3; ++i) {
        w16::LoadString(lib.instance, kWordIds[i], lib.words[i], sizeof lib.words[i]);
        w16::LoadString(lib.instance, kCaptionIds[i], lib.captions[i], sizeof lib.captions[i]);
    }
    for (int i = 0; i < 5; ++i) {
        w16::LoadString(lib.instance, uint16_t(227 + i), lib.typeNames[i], sizeof lib.typeNames[i]);
    }
}

}  // namespace

// The block holds the terminator too, so n + 1 bytes are taken. The text must not be null. The
// block belongs to the store and goes when the store is released.
LocalHandle storeText(StoreId store, const char* text) {
    size_t n = std::strlen(text);
    if (n > 0xFFFF) return 0;
    LocalHandle h = w16::LocalAlloc(store, w16::LMEM_FIXED, uint32_t(n + 1));
    if (h != 0) std::memcpy(w16::LocalAddress(store, h), text, n + 1);
    return h;
}

const char* textAt(StoreId store, LocalHandle handle) {
    if (handle == 0) return nullptr;
    return static_cast<const char*>(w16::LocalAddress(store, handle));
}

void startLibrary(HINSTANCE instance) {
    Library& lib = library();
    // A heap marks the library as started. The constructor at the end of the file runs at load, so
    // once it has made the heap a later LIBMAIN returns here and its instance is not used.
    if (lib.heap != 0) return;
    static const w16::BinaryResource resources[] = {
        {kScannerResourceType, kScannerResourceId, kScannerResource, kScannerResourceSize}};
    lib.instance = instance != 0 ? instance : w16::RegisterModule("ZEF21.DLL", stringTable, resources);
    w16::AddNamedResources(lib.instance, editor::namedResources());
    uint32_t tablesSize = 0;
    const void* tables = w16::FindResource(lib.instance, kScannerResourceType, kScannerResourceId, &tablesSize);
    setUpScanner(tables, tablesSize);
    // The heap must exist before ZEFCREATEEC is called below, since that takes the container
    // record from it.
    lib.heap = w16::LocalInit(kStoreRoom);
    loadWords(lib);
    // The default container serves ZEFVALIDNAME without a container. Its stores are the
    // library's own, so it lives as long as the library.
    lib.defaultContainer = ZEFCREATEEC(0, nullptr, nullptr, 0);
}

// The record goes last, since c points into the library heap and is dead after LocalFree. Trees
// and operator entries are released while the record and its stores can still be read.
void destroyContainer(EC ec) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return;
    releaseAllTrees(*c);
    for (auto& group : c->operatorTable) {
        // Only the entries need a release of their own; their names lie in itemStore and go with
        // it.
        for (ProcRef entry : group.entry) {
            if (entry != 0) w16::FreeProcInstance(entry);
        }
    }
    w16::LocalRelease(c->itemStore);
    w16::LocalRelease(c->textStore);
    setContainerLive(ec, false);
    w16::LocalFree(library().heap, ec);
}

}  // namespace zef

using namespace zef;

extern "C" {

int16_t LIBMAIN(HINSTANCE instance, uint16_t, uint16_t, const char*) {
    startLibrary(instance);
    return 1;
}

int16_t WEP(int16_t) { return 1; }

const char* ZEFGETVERSION(void) { return ZEF21_VERSION; }

// Returns 0 if the record or one of its stores cannot be made, after giving back what was taken.
// The record starts zeroed, so fields not set here, such as the operator table, begin empty.
EC ZEFCREATEEC(HWND owner, ZEFRESOLVEPROC resolve, ZEFRENAMEPROC rename, uint16_t flags) {
    StoreId heap = library().heap;
    LocalHandle ec = w16::LocalAlloc(heap, w16::LMEM_FIXED | w16::LMEM_ZEROINIT, sizeof(ExpressionContainer));
    if (ec == 0) return 0;
    auto* c = static_cast<ExpressionContainer*>(w16::LocalAddress(heap, ec));
    c->ownerWindow = owner;
    // Callbacks are kept as procedure ids, not as addresses; procOf turns an id back into a
    // callable pointer.
    c->resolveCallback = w16::ProcId(reinterpret_cast<w16::Proc>(resolve));
    c->renameCallback = w16::ProcId(reinterpret_cast<w16::Proc>(rename));
    c->creationFlags = flags;
    c->concatenationAllowed = (flags & ZEF_FLAG_NOCONCAT) ? 0 : 1;
    for (int16_t& counter : c->generatedNameCounters) counter = 1;
    c->itemStore = w16::LocalInit(kStoreRoom);
    // The second store is tried only when the first exists, so the one test of textStore covers
    // both failures.
    c->textStore = c->itemStore != 0 ? w16::LocalInit(kStoreRoom) : 0;
    if (c->textStore == 0) {
        w16::LocalRelease(c->itemStore);
        w16::LocalFree(heap, ec);
        return 0;
    }
    // Marked live only when complete; destroyContainer clears the mark.
    setContainerLive(ec, true);
    return ec;
}

// The default container lives as long as the library: a handle that happens to name it
// destroys nothing.
int16_t ZEFDESTROYEC(EC ec) {
    if (ec != library().defaultContainer) destroyContainer(ec);
    return 1;
}

int16_t ZEFSETOPERATORCALLBACK(EC ec, int16_t op, int16_t slot, const char* procName) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return 0;
    ZEFPROC entry = nullptr;
    if (c->resolveCallback != 0 && procName != nullptr) {
        // The host's resolver turns the name into a procedure. Without a resolver, or if it
        // returns null, the name is still stored, with an entry of 0.
        entry = procOf<ZEFRESOLVEPROC>(c->resolveCallback)(procName);
    }
    if (op < 0 || op > 4) return 1;
    // Four slots per group; a slot outside 0 to 3 is refused without storing anything.
    if (slot < 0 || slot >= kOperatorSlots || procName == nullptr) return 0;
    // The operator number must go through the table and is not a group index itself: 2 selects
    // divide and 3 multiply.
    OperatorGroupEntry& group = c->operatorTable[kGroupOfOperator[op]];
    // The entry that the new one replaces is released, so that every procedure instance
    // the table took is given back by the time the container is destroyed.
    noteChange();
    if (group.entry[slot] != 0) w16::FreeProcInstance(group.entry[slot]);
    group.entry[slot] = entry != nullptr ? w16::MakeProcInstance(reinterpret_cast<w16::Proc>(entry)) : 0;
    LocalHandle copy = storeText(c->itemStore, procName);
    if (copy == 0) {
        group.text[slot] = 0;
        // Failure to store the name costs the whole container, so ec is dead for the caller after
        // this. The new entry is already in the table and is released along with the others.
        destroyContainer(ec);
        return 0;
    }
    group.text[slot] = w16::FarRef(c->itemStore, copy);
    return 1;
}

HINSTANCE ZEFSETHELPPATH(EC ec, const char* path, HINSTANCE helpModule) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return helpModule;
    // A path that is null or does not fit with its terminator leaves the old one in place; the
    // module is set either way.
    if (path != nullptr && std::strlen(path) < sizeof c->helpPath) std::strcpy(c->helpPath, path);
    c->helpModule = helpModule;
    return helpModule;
}

// The result is the callback passed in, even for an unknown container, so it tells nothing about
// success or about the former callback.
ZEFDELPERMPROC ZEFSETDELPERMISSIONCALLBACK(EC ec, ZEFDELPERMPROC callback) {
    ExpressionContainer* c = containerOf(ec);
    if (c != nullptr) c->delPermissionCallback = w16::ProcId(reinterpret_cast<w16::Proc>(callback));
    return callback;
}

ZEFLISTVALUESPROC ZEFSETLISTVALUESCALLBACK(EC ec, ZEFLISTVALUESPROC callback) {
    ExpressionContainer* c = containerOf(ec);
    if (c != nullptr) c->listValuesCallback = w16::ProcId(reinterpret_cast<w16::Proc>(callback));
    return callback;
}

// Swaps in the new value and returns the old one; 0 also stands for an unknown container.
int32_t ZEFSETUSERLONG(EC ec, int32_t value) {
    ExpressionContainer* c = containerOf(ec);
    if (c == nullptr) return 0;
    int32_t previous = c->userValue;
    c->userValue = value;
    return previous;
}

int32_t ZEFGETUSERLONG(EC ec) {
    ExpressionContainer* c = containerOf(ec);
    return c == nullptr ? 0 : c->userValue;
}

}  // extern "C"

// The library starts when it is loaded.
__attribute__((constructor)) static void startAtLoad() { startLibrary(0); }
