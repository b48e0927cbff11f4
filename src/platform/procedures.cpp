// procedures.cpp - the procedure table: native procedures named by 32-bit ids, the
// stand-in for procedure instances.
#include <unordered_map>
#include <vector>

#include "platform.h"

namespace w16 {
namespace {

// Gives native procedures small integer ids, so that a record can hold 32 bits in place of a
// pointer. Counted instances and permanent references both go through intern, which finds or
// creates the entry. Releasing the last instance frees the id, unless ProcId has marked the entry
// permanent. The vector leads from id to procedure and the map from procedure to id, so both must
// change together.
struct ProcEntry {
    Proc proc = nullptr;
    uint32_t instances = 0;
    bool permanent = false;  // named by a reference that is never released
};

struct Table {
    std::vector<ProcEntry> entries = std::vector<ProcEntry>(1);  // index = id; entry 0 unused
    std::vector<ProcRef> freeIds;
    std::unordered_map<Proc, ProcRef> idOf;
};
Table& table() {
    static Table t;
    return t;
}

// Returns the existing id or makes an entry that nothing holds yet: the caller must then count an
// instance or mark it permanent. Freed ids are reused, last freed first: with 1 to 3 made and 2
// released, the next new procedure gets 2, not 4.
ProcRef intern(Proc proc) {
    auto& [entries, freeIds, idOf] = table();
    auto it = idOf.find(proc);
    if (it != idOf.end()) return it->second;
    ProcRef id;
    if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
    } else {
        id = ProcRef(entries.size());
        entries.emplace_back();
    }
    entries[id] = {proc, 0, false};
    idOf.emplace(proc, id);
    ++changeCount;
    return id;
}

}  // namespace

ProcRef MakeProcInstance(Proc proc) {
    auto& entries = table().entries;
    if (proc == nullptr) return 0;
    ProcRef id = intern(proc);
    ++entries[id].instances;
    return id;
}

}  // namespace w16

extern "C" void FreeProcInstance(FARPROC id) {
    using namespace w16;
    auto& entries = table().entries;
    if (id == 0 || id >= entries.size() || entries[id].proc == nullptr) return;
    ProcEntry& e = entries[id];
    // A permanent entry may stand at zero instances, where a decrement would wrap the unsigned
    // count.
    if (e.instances > 0) --e.instances;
    if (e.instances == 0 && !e.permanent) {
        // The map key is read from the entry, so this must come before the entry is cleared.
        table().idOf.erase(e.proc);
        e = ProcEntry{};
        table().freeIds.push_back(id);
        ++changeCount;
    }
}

extern "C" FARPROC MakeProcInstance(void (*proc)(void), HINSTANCE) { return w16::MakeProcInstance(proc); }

namespace w16 {

ProcRef ProcId(Proc proc) {
    auto& entries = table().entries;
    if (proc == nullptr) return 0;
    ProcRef id = intern(proc);
    entries[id].permanent = true;
    return id;
}

Proc ProcAddress(ProcRef id) {
    auto& entries = table().entries;
    if (id == 0 || id >= entries.size()) return nullptr;
    return entries[id].proc;
}

uint32_t LiveProcInstanceCount() {
    uint32_t n = 0;
    for (const ProcEntry& e : table().entries) n += e.instances;
    return n;
}

uint32_t ProcInstanceCount(ProcRef id) {
    auto& entries = table().entries;
    if (id == 0 || id >= entries.size()) return 0;
    return entries[id].instances;
}

}  // namespace w16
