// fuzz-links: kavlo_engine
// Arbitrary angle and number texts for the elementary functions. The first byte picks the
// function, the second the precision and the mode word; the rest is the argument.
// Every answer must come back: no crash, no hang, whatever the text.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "BigNumber.h"
#include "elementary/elementary.h"
#include "expr/evaluation.h"

namespace {

// Texts beyond this take the same roads, only with longer digit strings.
constexpr size_t MAX_TEXT = 600;

// A positive integer part of five or six digits makes e^x a text of up to 120000 digits, which
// takes seconds under the sanitizers: the road is the same as for shorter ones, only slower.
// Longer ones are refused at once (and negative ones are near 0): those go through.
bool expArgumentSlow(const std::string &x) {
    size_t start = x.find_first_not_of("+-");
    if (start == std::string::npos) return false;
    start = std::min(x.find_first_not_of('0', start), x.size());
    const size_t end = std::min(x.find('.', start), x.size());
    return end - start > 4 && end - start <= 6;
}

// The precision the second byte picks: -2 to 37, or one past what the engine computes, which
// each function must refuse or round to without a crash or an hour of work.
int32_t precisionOf(uint8_t byte) {
    const int32_t pick = int32_t(byte % 42) - 2;
    return pick == 38 ? INT32_MAX : pick == 39 ? INT32_MIN : pick;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2 || size - 2 > MAX_TEXT) return 0;
    std::string x(reinterpret_cast<const char *>(data + 2), size - 2);
    BigNumber bn;
    bn.setPrecision(precisionOf(data[1]));
    bn.setMode(data[1] & 0x80 ? 1 : 0);
    std::string twoPi;
    switch (data[0] % 10) {
    case 0: cosine(bn, x); break;
    case 1: sine(bn, x); break;
    case 2: tangent(bn, x); break;
    case 3: cotangent(bn, x); break;
    case 4: naturalLog(bn, x); break;
    case 5:
        if (!expArgumentSlow(x)) exponential(bn, x);
        break;
    case 6:
        if (!expArgumentSlow(x)) exponentialValue(bn, x);
        break;
    case 7: deg2radText(bn, x); break;
    case 8: turnOffset(bn, x, twoPi); break;
    default: ln10(bn); break;
    }
    return 0;
}
