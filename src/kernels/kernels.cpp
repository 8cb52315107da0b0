// The one switch of the loops: the table in force is the portable one with the loops of each wider
// set laid over it, in the order of Set, where the setting and the processor allow them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "sets.h"

namespace kernels {

namespace {

struct SetRow {
    Set set;
    const Table *table;
    Setting from;
    const char *name;
};
constexpr SetRow kRows[kSets] = {
    {Set::Portable, &kPortable, Setting::Portable, "portable"},
    {Set::Avx2, &kAvx2, Setting::Avx2, "avx2"},
    {Set::Adx, &kAdx, Setting::Avx2, nullptr},
    {Set::Avx512, &kAvx512, Setting::Avx512, "avx512"},
    {Set::Avx512Ifma, &kAvx512Ifma, Setting::Avx512, nullptr},
};

const SetRow &rowOf(Set set) { return kRows[size_t(set)]; }

// Every entry of a table is a function pointer: the entries `from` has overwrite those of `into`.
using Slot = void (*)();
static_assert(sizeof(Table) % sizeof(Slot) == 0 && alignof(Table) == alignof(Slot));
void layOver(Table &into, const Table &from) {
    static const unsigned char kNull[sizeof(Slot)] = {};
    auto *to = reinterpret_cast<unsigned char *>(&into);
    const auto *slot = reinterpret_cast<const unsigned char *>(&from);
    for (size_t at = 0; at < sizeof(Table); at += sizeof(Slot))
        if (std::memcmp(slot + at, kNull, sizeof(Slot)) != 0) std::memcpy(to + at, slot + at, sizeof(Slot));
}

Setting &settingInForce() {
    static Setting setting = Setting::Portable;
    return setting;
}

// The setting of the environment, or the widest one.
[[maybe_unused]] const Setting kStarted = [] {
    Setting wanted = widest();
    if (const char *name = std::getenv("KAVLO_KERNELS")) settingNamed(name, wanted);
    return use(wanted);
}();

}  // namespace

const Table &table(Set set) { return *rowOf(set).table; }
Setting settingOf(Set set) { return rowOf(set).from; }

Setting setting() { return settingInForce(); }

Setting widest() {
    if (processorHas(Set::Avx512)) return Setting::Avx512;
    return processorHas(Set::Avx2) ? Setting::Avx2 : Setting::Portable;
}

Setting use(Setting wanted) {
    const Setting s = std::min(wanted, widest());
    Table t = kPortable;
    unsigned sets = 0;
    for (const SetRow &row : kRows)
        if (row.from <= s && processorHas(row.set)) {
            layOver(t, *row.table);
            sets |= 1u << unsigned(row.set);
        }
    detail::inForce = t;
    detail::setsInForce = sets;
    return settingInForce() = s;
}

bool settingNamed(const char *name, Setting &out) {
    for (const SetRow &row : kRows)
        if (row.name != nullptr && std::string_view(name) == row.name) {
            out = row.from;
            return true;
        }
    return false;
}

}  // namespace kernels
