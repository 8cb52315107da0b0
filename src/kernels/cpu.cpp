// What the processor has, asked once: CPUID for the instructions, XGETBV for the registers the
// system keeps across switches (a processor with AVX whose system does not save its registers
// cannot use them).
#include "sets.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#define KAVLO_KERNELS_X86 1
#endif

namespace kernels {
namespace {

#if KAVLO_KERNELS_X86
// Whether the system keeps all of the register states `bits` of XCR0 (the processor's XSAVE and
// OSXSAVE looked at first).
bool systemKeeps(unsigned bits) {
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & (1u << 27))) return false;
    unsigned lo, hi;
    __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & bits) == bits;
}

// The bits of CPUID leaf 7's EBX, 0 where the leaf is missing.
unsigned leaf7() {
    unsigned eax, ebx, ecx, edx;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) ? ebx : 0;
}

// Each set's condition: AVX2 with AVX (ECX bit 28 of leaf 1) and its registers kept (XCR0 bits
// 1, 2); BMI2 and ADX; AVX-512 F and DQ with the mask and upper registers kept (bits 5 to 7),
// and beside them IFMA and VL.
unsigned detect() {
    unsigned eax, ebx, ecx, edx;
    const unsigned b7 = leaf7();
    const auto has = [&](unsigned bits) { return (b7 & bits) == bits; };
    const bool avx = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & (1u << 28)) && systemKeeps(0x6u);
    const bool avx2 = avx && has(1u << 5);
    const bool avx512 = avx2 && systemKeeps(0xe6u) && has(1u << 16 | 1u << 17);
    unsigned sets = 1u << unsigned(Set::Portable);
    if (avx2) sets |= 1u << unsigned(Set::Avx2);
    if (has(1u << 8 | 1u << 19)) sets |= 1u << unsigned(Set::Adx);
    if (avx512) sets |= 1u << unsigned(Set::Avx512);
    if (avx512 && has(1u << 21 | 1u << 31)) sets |= 1u << unsigned(Set::Avx512Ifma);
    return sets;
}
#else
unsigned detect() { return 1u << unsigned(Set::Portable); }
#endif

}  // namespace

bool processorHas(Set set) {
    static const unsigned sets = detect();
    return (sets >> unsigned(set)) & 1u;
}

}  // namespace kernels
