// Division of binary naturals: Knuth's long division on the row kernels. Euclid's quotients are
// a word or two nearly always, where the long division is a pass or two over the divisor.
#include <algorithm>

#include "nat/words.h"

namespace nat::binary {

void divmod(const Words &a, const Words &b, Words &q, Words &r) {
    using u128 = unsigned __int128;
    if (compare(a, b) < 0) {
        r = a;
        q.clear();
        return;
    }
    if (b.size() == 1) {
        const Word d = b[0];
        Words quotient(a.size());
        Word rem = 0;
        for (size_t i = a.size(); i-- > 0;) {
            u128 cur = u128(rem) << 64 | a[i];
            quotient[i] = Word(cur / d);
            rem = Word(cur % d);
        }
        trim(quotient);
        q.swap(quotient);
        r.assign(rem ? 1 : 0, rem);
        return;
    }
    // The operands shifted so that the divisor's top bit is set: each quotient word's estimate
    // from the top two words of the rest and the divisor's top word is then at most two too
    // large, and the divisor's second word brings it to at most one.
    const size_t n = b.size(), m = a.size() - n;
    const int s = __builtin_clzll(b.back());
    Words v(n), u(a.size() + 1);
    for (size_t i = n; i-- > 0;) v[i] = b[i] << s | (s && i ? b[i - 1] >> (64 - s) : 0);
    u[a.size()] = s ? a.back() >> (64 - s) : 0;
    for (size_t i = a.size(); i-- > 0;) u[i] = a[i] << s | (s && i ? a[i - 1] >> (64 - s) : 0);
    Words quotient(m + 1);
    for (size_t j = m + 1; j-- > 0;) {
        u128 top = u128(u[j + n]) << 64 | u[j + n - 1];
        u128 qhat = top / v[n - 1], rhat = top % v[n - 1];
        while ((qhat >> 64) || qhat * v[n - 2] > (rhat << 64 | u[j + n - 2])) {
            qhat--;
            rhat += v[n - 1];
            if (rhat >> 64) break;
        }
        Word borrow = submul_1(u.data() + j, v.data(), n, Word(qhat));
        bool negative = u[j + n] < borrow;
        u[j + n] -= borrow;
        if (negative) {  // qhat was one too large: the divisor goes back once
            qhat--;
            u[j + n] += add_n(u.data() + j, u.data() + j, v.data(), n);
        }
        quotient[j] = Word(qhat);
    }
    trim(quotient);
    q.swap(quotient);
    Words rest(n);
    for (size_t i = 0; i < n; i++) rest[i] = u[i] >> s | (s ? u[i + 1] << (64 - s) : 0);
    trim(rest);
    r.swap(rest);
}

}  // namespace nat::binary
