// platform.h - the part of the platform layer (libw16) that the libraries use and hosts
// do not: local heaps, procedure instances, module resources and string tables, and the
// window messages that the engine sends. Everything runs on the host's one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "w16.h"

#define W16INTERNAL __attribute__((visibility("default")))

namespace w16 {

// ---------------------------------------------------------------------------------------
// Local heaps ("stores"). A store is one block of at most 64 KB whose first 16 bytes are
// reserved. It starts with room for the requested number of bytes of allocations and
// grows on demand up to the 64 KB limit, after which allocations fail. Blocks are named by
// 16-bit handles:
//  - a fixed block's handle is its offset in the store (a multiple of 4) and the block
//    never moves;
//  - a movable block's handle (2 modulo 4) names an entry of the store's handle table and
//    stays valid when a resize moves the block. A movable block moves only when it is
//    resized and cannot grow in place; a pinned (locked) block never moves, and a resize
//    that would have to move it fails.
// Addresses stay valid for the life of a fixed block, and for a movable block until it is
// resized. Releasing a store releases every block in it at once.
// ---------------------------------------------------------------------------------------
using StoreId = uint16_t;  // 0 = none
using LocalHandle = uint16_t;  // 0 = none

constexpr uint16_t LMEM_FIXED = 0x0000;
constexpr uint16_t LMEM_MOVEABLE = 0x0002;
constexpr uint16_t LMEM_ZEROINIT = 0x0040;

constexpr uint32_t kStoreLimit = 65536;   // bytes, reserved header included
constexpr uint32_t kStoreReserved = 16;

// Creates a store with `room` bytes of allocation heap after the 16 reserved bytes
// (16 + room bytes, zero-filled); 0 when no store can be had.
W16INTERNAL StoreId LocalInit(uint32_t room);
// Releases a store with all its blocks.
W16INTERNAL void LocalRelease(StoreId);
W16INTERNAL bool LocalIsStore(StoreId);

W16INTERNAL LocalHandle LocalAlloc(StoreId, uint16_t flags, uint32_t size);
// Resizes a block (bytes beyond the old size are zero-filled); returns the handle, 0 when
// the block cannot be resized (the block is then unchanged). A fixed block can only be
// resized in place.
W16INTERNAL LocalHandle LocalReAlloc(StoreId, LocalHandle, uint32_t size);
W16INTERNAL void LocalFree(StoreId, LocalHandle);
W16INTERNAL uint32_t LocalSize(StoreId, LocalHandle);  // 0 for no block
// Address of a block's bytes; nullptr for a handle that names no block.
W16INTERNAL void* LocalAddress(StoreId, LocalHandle);
// Address of a block's bytes when the block holds exactly `size` bytes; nullptr for a
// handle that names no block or a block of another size. One lookup for both checks.
W16INTERNAL void* LocalAddressOfSize(StoreId, LocalHandle, uint32_t size);
// Address of a block's bytes, looked up without any check: only for a handle that the
// caller knows to name a live block of a live store (one it took from a record that it
// has checked and that keeps the handle for as long as the block lives).
W16INTERNAL void* LocalKnownAddress(StoreId, LocalHandle);
// Pins a movable block (counts nest) and returns its address; for a fixed block only the
// address.
W16INTERNAL void* LocalLock(StoreId, LocalHandle);
W16INTERNAL void LocalUnlock(StoreId, LocalHandle);

// A count that moves whenever a store is created or released, a block in any store is
// allocated, resized or freed, or a procedure entry is made or dropped. Whoever keeps
// addresses, handles or procedures that it resolved can tell by it that none of them can
// have moved or gone.
W16INTERNAL extern uint64_t changeCount;

// Bookkeeping for tests and benchmarks.
W16INTERNAL uint32_t LocalUsedBytes(StoreId);   // bytes of live blocks, headers included
W16INTERNAL uint32_t LocalBlockCount(StoreId);  // live blocks (handle entries included)
W16INTERNAL uint32_t LocalHeapSize(StoreId);    // current size of the store, reserved bytes included

// A far reference into a store, as stored records keep it: store id in the high word,
// handle in the low word.
constexpr uint32_t FarRef(StoreId store, LocalHandle handle) {
    return handle == 0 ? 0u : (uint32_t(store) << 16) | handle;
}
constexpr StoreId FarStore(uint32_t ref) { return StoreId(ref >> 16); }
constexpr LocalHandle FarHandle(uint32_t ref) { return LocalHandle(ref & 0xFFFF); }
W16INTERNAL void* FarAddress(uint32_t ref);  // nullptr for 0

// ---------------------------------------------------------------------------------------
// Global memory: the GlobalAlloc family of w16.h, and a count for leak tests.
// ---------------------------------------------------------------------------------------
W16INTERNAL uint32_t GlobalBlockCount();

// ---------------------------------------------------------------------------------------
// Procedure instances. Inside stored records and tables a procedure reference is a 32-bit
// id of an entry of this table. MakeProcInstance counts an instance of the procedure and
// FreeProcInstance releases one; ProcId gives the id without counting an instance (for
// references that are never released, such as item entry points). The same procedure
// always has the same id while it has one.
// ---------------------------------------------------------------------------------------
using Proc = void (*)(void);
using ProcRef = uint32_t;  // 0 = none

W16INTERNAL ProcRef MakeProcInstance(Proc);
using ::FreeProcInstance;  // w16.h: releases one instance
W16INTERNAL ProcRef ProcId(Proc);
W16INTERNAL Proc ProcAddress(ProcRef);  // nullptr for 0 or an unknown id
W16INTERNAL uint32_t ProcInstanceCount(ProcRef);
// Instances made by MakeProcInstance and not yet released, of every procedure.
W16INTERNAL uint32_t LiveProcInstanceCount();

// ---------------------------------------------------------------------------------------
// Modules, binary resources and string tables. A library registers its resources once
// when it is loaded and receives its instance handle.
// ---------------------------------------------------------------------------------------
struct StringResource {
    uint16_t id;
    const char* text;
};
struct BinaryResource {
    uint16_t type;
    uint16_t id;
    const void* data;
    uint32_t size;
};

// A named resource: a dialog template (RT_DIALOG, the platform's binary template layout)
// or a bitmap (RT_BITMAP, a device-independent bitmap: BITMAPINFOHEADER, colour table,
// rows bottom-up), compiled at build time from a resource source by tools/rc.
struct NamedResource {
    uint16_t type;
    const char* name;   // upper case; looked up without regard to case
    const void* data;
    uint32_t size;
};

// The string table must be sorted by id.
W16INTERNAL HINSTANCE RegisterModule(const char* fileName, std::span<const StringResource> strings,
                                     std::span<const BinaryResource> resources);
// Copies string `id` into the buffer, at most size - 1 characters and a terminator; returns
// the number of characters copied, 0 when the module has no such string (the buffer then
// holds the empty text when size > 0).
W16INTERNAL int LoadString(HINSTANCE, uint16_t id, char* buffer, int size);
// The string itself, or nullptr.
W16INTERNAL const char* FindString(HINSTANCE, uint16_t id);
// The bytes of a binary resource, or nullptr (size set to 0).
W16INTERNAL const void* FindResource(HINSTANCE, uint16_t type, uint16_t id, uint32_t* size);
W16INTERNAL const char* GetModuleFileName(HINSTANCE);
// The module of a name: its file name without directory, extension and "lib" prefix, in
// any case; 0 when none has it.
W16INTERNAL HINSTANCE FindModule(const char* name);
// Adds named resources to a module (the span must outlive it).
W16INTERNAL void AddNamedResources(HINSTANCE, std::span<const NamedResource>);
// The bytes of a named resource, or nullptr (size set to 0).
W16INTERNAL const void* FindNamedResource(HINSTANCE, uint16_t type, const char* name, uint32_t* size);

// ---------------------------------------------------------------------------------------
// Country settings: W16GETCOUNTRY reads the locale once; after this call it reads it again.
// ---------------------------------------------------------------------------------------
W16INTERNAL void SystemCountryChanged();
// United States conventions: the settings of the C and POSIX locales, and where a
// locale leaves a setting open.
W16INTERNAL W16COUNTRY UnitedStatesCountry();

}  // namespace w16
