// The loops of the complex transform: the butterflies both ways, the weights and the pointwise
// products. Included once in each of portable.cpp, avx2.cpp and avx512.cpp, in a namespace of its
// own, compiled for any x86-64, for AVX2 (four doubles a vector where SSE2 takes two) and (with
// GCC) for AVX-512 (eight): the same operations in the same order, so the same roundings, and
// the error bound of the products holds for each. Nothing here calls a function from outside the
// file, so that no code for the wider vectors is shared with (or taken by) the rest of the program.
//
// No include guard: each inclusion defines its own copy in the namespace around it.

// Decimation in frequency: natural order in, bit-reversed order out. Halves that fit the
// cache are finished before the next one starts; the last two levels, whose roots are 1 and
// -i, need no multiplication.
constexpr size_t kBlock = kTransformBlock;

// The roots of a level (see kWholeLevels): its first half is stored, its second half is the first
// turned a quarter, -i c = (ci, -cr), which the loops take as such (Turned) rather than reading a
// copy: the same operations on the same numbers, and so the same roundings, as with the second
// half stored. The short levels are read whole.

// Rows of butterflies: (x, y) -> (x + y, (x - y) w), w = c or -i c (Turned).
template <bool Turned>
[[gnu::always_inline]] inline void dif_rows(double *__restrict xr, double *__restrict xi, double *__restrict yr,
                                            double *__restrict yi, const double *__restrict cr,
                                            const double *__restrict ci, size_t count) {
    for (size_t j = 0; j < count; j++) {
        double ur = xr[j], ui = xi[j], vr = yr[j], vi = yi[j];
        xr[j] = ur + vr;
        xi[j] = ui + vi;
        double dr = ur - vr, di = ui - vi;
        if constexpr (Turned) {
            yr[j] = dr * ci[j] + di * cr[j];
            yi[j] = di * ci[j] - dr * cr[j];
        } else {
            yr[j] = dr * cr[j] - di * ci[j];
            yi[j] = dr * ci[j] + di * cr[j];
        }
    }
}

// One row of level len.
void dif_row(double *xr, double *xi, double *yr, double *yi, const double *wr, const double *wi, size_t len) {
    if (len <= kWholeLevels) return dif_rows<false>(xr, xi, yr, yi, wr - 2 * len, wi - 2 * len, len);
    const size_t h = len / 2;
    dif_rows<false>(xr, xi, yr, yi, wr + h, wi + h, h);
    dif_rows<true>(xr + h, xi + h, yr + h, yi + h, wr + h, wi + h, h);
}

void forward_stage(double *re, double *im, size_t n, size_t len, const double *wr, const double *wi) {
    for (size_t i = 0; i < n; i += 2 * len) dif_row(re + i, im + i, re + i + len, im + i + len, wr, wi, len);
}

// Levels 2 and 1 of every block of four: the roots are 1 and -i.
void dif_leaves(double *__restrict re, double *__restrict im, size_t n) {
    for (size_t i = 0; i < n; i += 4) {
        double ar = re[i] + re[i + 2], ai = im[i] + im[i + 2], cr = re[i] - re[i + 2], ci = im[i] - im[i + 2];
        double br = re[i + 1] + re[i + 3], bi = im[i + 1] + im[i + 3];
        double dr = im[i + 1] - im[i + 3], di = re[i + 3] - re[i + 1];  // (x1 - x3) (-i)
        re[i] = ar + br;
        im[i] = ai + bi;
        re[i + 1] = ar - br;
        im[i + 1] = ai - bi;
        re[i + 2] = cr + dr;
        im[i + 2] = ci + di;
        re[i + 3] = cr - dr;
        im[i + 3] = ci - di;
    }
}

void forward_last(double *re, double *im, size_t n) {  // level 1 alone, for n = 2
    for (size_t i = 0; i < n; i += 2) {
        double ur = re[i], ui = im[i], vr = re[i + 1], vi = im[i + 1];
        re[i] = ur + vr;
        im[i] = ui + vi;
        re[i + 1] = ur - vr;
        im[i + 1] = ui - vi;
    }
}

// Two levels in one pass over a block of 4L: the rows of level 2L, then those of level L,
// with the same operations in the same order as two passes of dif_row (the same roundings, so
// the error bound holds as it is), but each value loaded and stored once instead of twice.
// Rows j in [from, to) only: each row is apart from the others, so a pass cut into spans
// computes what the whole pass does. Inlined in each pass: the passes over blocks of a few
// rows, the most of a transform's blocks, spent a fifth more on a call apiece. Row j of level
// 2L takes a = its root, row j + L the root turned, -i a; level L's rows from L / 2 on take
// theirs turned (Turned).
template <bool Turned>
[[gnu::always_inline]] inline void dif_pair_rows(
    double *__restrict r0, double *__restrict i0, double *__restrict r1, double *__restrict i1,
    double *__restrict r2, double *__restrict i2, double *__restrict r3, double *__restrict i3,
    const double *__restrict ar, const double *__restrict ai, const double *__restrict cr,
    const double *__restrict ci, size_t from, size_t to, size_t shift) {
    for (size_t j = from; j < to; j++) {
        const double c0 = cr[j - shift], c1 = ci[j - shift];
        double x0r = r0[j], x0i = i0[j], x1r = r1[j], x1i = i1[j], x2r = r2[j], x2i = i2[j], x3r = r3[j], x3i = i3[j];
        double s0r = x0r + x2r, s0i = x0i + x2i, d0r = x0r - x2r, d0i = x0i - x2i;
        double t0r = d0r * ar[j] - d0i * ai[j], t0i = d0r * ai[j] + d0i * ar[j];
        double s1r = x1r + x3r, s1i = x1i + x3i, d1r = x1r - x3r, d1i = x1i - x3i;
        double t1r = d1r * ai[j] + d1i * ar[j], t1i = d1i * ai[j] - d1r * ar[j];
        r0[j] = s0r + s1r;
        i0[j] = s0i + s1i;
        double er = s0r - s1r, ei = s0i - s1i;
        r2[j] = t0r + t1r;
        i2[j] = t0i + t1i;
        double fr = t0r - t1r, fi = t0i - t1i;
        if constexpr (Turned) {
            r1[j] = er * c1 + ei * c0;
            i1[j] = ei * c1 - er * c0;
            r3[j] = fr * c1 + fi * c0;
            i3[j] = fi * c1 - fr * c0;
        } else {
            r1[j] = er * c0 - ei * c1;
            i1[j] = er * c1 + ei * c0;
            r3[j] = fr * c0 - fi * c1;
            i3[j] = fr * c1 + fi * c0;
        }
    }
}

[[gnu::always_inline]] inline void dif_pair_row(double *r0, double *i0, double *r1, double *i1, double *r2, double *i2,
                                                double *r3, double *i3, const double *wr, const double *wi, size_t L,
                                                size_t from, size_t to) {
    const double *ar = wr + L, *ai = wi + L;  // level 2L's first half
    if (L <= kWholeLevels)
        return dif_pair_rows<false>(r0, i0, r1, i1, r2, i2, r3, i3, ar, ai, wr - 2 * L, wi - 2 * L, from, to, 0);
    const double *cr = wr + L / 2, *ci = wi + L / 2;  // level L's
    const size_t h = L / 2, split = to < h ? to : from > h ? from : h;
    dif_pair_rows<false>(r0, i0, r1, i1, r2, i2, r3, i3, ar, ai, cr, ci, from, split, 0);
    dif_pair_rows<true>(r0, i0, r1, i1, r2, i2, r3, i3, ar, ai, cr, ci, split, to, h);
}

void forward_pair(double *re, double *im, size_t n, size_t L, const double *wr, const double *wi) {
    for (size_t i = 0; i < n; i += 4 * L)
        dif_pair_row(re + i, im + i, re + i + L, im + i + L, re + i + 2 * L, im + i + 2 * L, re + i + 3 * L,
                     im + i + 3 * L, wr, wi, L, 0, L);
}

// The rows [from, to) of the pair of levels 2L and L over one block of 4L points.
void forward_pair_rows(double *re, double *im, size_t L, size_t from, size_t to, const double *wr,
                       const double *wi) {
    dif_pair_row(re, im, re + L, im + L, re + 2 * L, im + 2 * L, re + 3 * L, im + 3 * L, wr, wi, L, from, to);
}

void forward(double *re, double *im, size_t n, const double *wr, const double *wi) {
    if (n > kBlock) {
        if (n / 4 >= kBlock) {  // two levels, then the quarters
            forward_pair(re, im, n, n / 4, wr, wi);
            for (size_t q = 0; q < 4; q++) forward(re + q * (n / 4), im + q * (n / 4), n / 4, wr, wi);
            return;
        }
        forward_stage(re, im, n, n / 2, wr, wi);
        forward(re, im, n / 2, wr, wi);
        forward(re + n / 2, im + n / 2, n / 2, wr, wi);
        return;
    }
    if (n == 2) {
        forward_last(re, im, n);
        return;
    }
    size_t len = n / 2;
    if (n >= 8 && __builtin_ctzll(n) % 2 == 1) {  // an odd count of levels above the leaves: one alone
        forward_stage(re, im, n, len, wr, wi);
        len >>= 1;
    }
    for (; len >= 8; len >>= 2) forward_pair(re, im, n, len / 2, wr, wi);
    if (n >= 4) dif_leaves(re, im, n);
}

// Decimation in time with the conjugate roots: bit-reversed order in, natural order out, n
// times the inverse transform. The same passes as the forward transform, backwards.
// Rows of butterflies: (x, y) -> (x + y conj(w), x - y conj(w)), w = c or -i c (Turned).
template <bool Turned>
[[gnu::always_inline]] inline void dit_rows(double *__restrict xr, double *__restrict xi, double *__restrict yr,
                                            double *__restrict yi, const double *__restrict cr,
                                            const double *__restrict ci, size_t count) {
    for (size_t j = 0; j < count; j++) {
        double ur = xr[j], ui = xi[j], vr, vi;
        if constexpr (Turned) {
            vr = yr[j] * ci[j] - yi[j] * cr[j];
            vi = yi[j] * ci[j] + yr[j] * cr[j];
        } else {
            vr = yr[j] * cr[j] + yi[j] * ci[j];
            vi = yi[j] * cr[j] - yr[j] * ci[j];
        }
        xr[j] = ur + vr;
        xi[j] = ui + vi;
        yr[j] = ur - vr;
        yi[j] = ui - vi;
    }
}

void dit_row(double *xr, double *xi, double *yr, double *yi, const double *wr, const double *wi, size_t len) {
    if (len <= kWholeLevels) return dit_rows<false>(xr, xi, yr, yi, wr - 2 * len, wi - 2 * len, len);
    const size_t h = len / 2;
    dit_rows<false>(xr, xi, yr, yi, wr + h, wi + h, h);
    dit_rows<true>(xr + h, xi + h, yr + h, yi + h, wr + h, wi + h, h);
}

void inverse_stage(double *re, double *im, size_t n, size_t len, const double *wr, const double *wi) {
    for (size_t i = 0; i < n; i += 2 * len) dit_row(re + i, im + i, re + i + len, im + i + len, wr, wi, len);
}

// Levels 1 and 2 of every block of four: the conjugate roots are 1 and i.
void dit_leaves(double *__restrict re, double *__restrict im, size_t n) {
    for (size_t i = 0; i < n; i += 4) {
        double ar = re[i] + re[i + 1], ai = im[i] + im[i + 1], br = re[i] - re[i + 1], bi = im[i] - im[i + 1];
        double cr = re[i + 2] + re[i + 3], ci = im[i + 2] + im[i + 3];
        double dr = im[i + 3] - im[i + 2], di = re[i + 2] - re[i + 3];  // (x2 - x3) i
        re[i] = ar + cr;
        im[i] = ai + ci;
        re[i + 2] = ar - cr;
        im[i + 2] = ai - ci;
        re[i + 1] = br + dr;
        im[i + 1] = bi + di;
        re[i + 3] = br - dr;
        im[i + 3] = bi - di;
    }
}

// Levels L and 2L in one pass, as two passes of dit_row would compute them; rows j in
// [from, to) only, the roots taken as in the forward pair.
template <bool Turned>
[[gnu::always_inline]] inline void dit_pair_rows(
    double *__restrict r0, double *__restrict i0, double *__restrict r1, double *__restrict i1,
    double *__restrict r2, double *__restrict i2, double *__restrict r3, double *__restrict i3,
    const double *__restrict ar, const double *__restrict ai, const double *__restrict cr,
    const double *__restrict ci, size_t from, size_t to, size_t shift) {
    for (size_t j = from; j < to; j++) {
        const double c0 = cr[j - shift], c1 = ci[j - shift];
        double x0r = r0[j], x0i = i0[j], x1r = r1[j], x1i = i1[j], x2r = r2[j], x2i = i2[j], x3r = r3[j], x3i = i3[j];
        double vr, vi, ur, ui;
        if constexpr (Turned) {
            vr = x1r * c1 - x1i * c0;
            vi = x1i * c1 + x1r * c0;
            ur = x3r * c1 - x3i * c0;
            ui = x3i * c1 + x3r * c0;
        } else {
            vr = x1r * c0 + x1i * c1;
            vi = x1i * c0 - x1r * c1;
            ur = x3r * c0 + x3i * c1;
            ui = x3i * c0 - x3r * c1;
        }
        double s0r = x0r + vr, s0i = x0i + vi, s1r = x0r - vr, s1i = x0i - vi;
        double s2r = x2r + ur, s2i = x2i + ui, s3r = x2r - ur, s3i = x2i - ui;
        double pr = s2r * ar[j] + s2i * ai[j], pi = s2i * ar[j] - s2r * ai[j];
        r0[j] = s0r + pr;
        i0[j] = s0i + pi;
        r2[j] = s0r - pr;
        i2[j] = s0i - pi;
        double qr = s3r * ai[j] - s3i * ar[j], qi = s3i * ai[j] + s3r * ar[j];
        r1[j] = s1r + qr;
        i1[j] = s1i + qi;
        r3[j] = s1r - qr;
        i3[j] = s1i - qi;
    }
}

[[gnu::always_inline]] inline void dit_pair_row(double *r0, double *i0, double *r1, double *i1, double *r2, double *i2,
                                                double *r3, double *i3, const double *wr, const double *wi, size_t L,
                                                size_t from, size_t to) {
    const double *ar = wr + L, *ai = wi + L;  // level 2L's first half
    if (L <= kWholeLevels)
        return dit_pair_rows<false>(r0, i0, r1, i1, r2, i2, r3, i3, ar, ai, wr - 2 * L, wi - 2 * L, from, to, 0);
    const double *cr = wr + L / 2, *ci = wi + L / 2;  // level L's
    const size_t h = L / 2, split = to < h ? to : from > h ? from : h;
    dit_pair_rows<false>(r0, i0, r1, i1, r2, i2, r3, i3, ar, ai, cr, ci, from, split, 0);
    dit_pair_rows<true>(r0, i0, r1, i1, r2, i2, r3, i3, ar, ai, cr, ci, split, to, h);
}

void inverse_pair(double *re, double *im, size_t n, size_t L, const double *wr, const double *wi) {
    for (size_t i = 0; i < n; i += 4 * L)
        dit_pair_row(re + i, im + i, re + i + L, im + i + L, re + i + 2 * L, im + i + 2 * L, re + i + 3 * L,
                     im + i + 3 * L, wr, wi, L, 0, L);
}

// The rows [from, to) of the pair of levels L and 2L over one block of 4L points.
void inverse_pair_rows(double *re, double *im, size_t L, size_t from, size_t to, const double *wr,
                       const double *wi) {
    dit_pair_row(re, im, re + L, im + L, re + 2 * L, im + 2 * L, re + 3 * L, im + 3 * L, wr, wi, L, from, to);
}

void inverse(double *re, double *im, size_t n, const double *wr, const double *wi) {
    if (n > kBlock) {
        if (n / 4 >= kBlock) {
            for (size_t q = 0; q < 4; q++) inverse(re + q * (n / 4), im + q * (n / 4), n / 4, wr, wi);
            inverse_pair(re, im, n, n / 4, wr, wi);
            return;
        }
        inverse(re, im, n / 2, wr, wi);
        inverse(re + n / 2, im + n / 2, n / 2, wr, wi);
        inverse_stage(re, im, n, n / 2, wr, wi);
        return;
    }
    if (n == 2) {
        forward_last(re, im, n);  // level 1 is the same butterfly both ways
        return;
    }
    if (n >= 4) dit_leaves(re, im, n);
    size_t len = 4;
    for (; 4 * len <= n; len <<= 2) inverse_pair(re, im, n, len, wr, wi);
    if (len < n) inverse_stage(re, im, n, len, wr, wi);
}

// The weights' conjugates c_j are stored for j <= n / 2; above, c_j = -i conj(c_(n-j)) = (-ci, -cr)
// of c_(n-j) (Mirrored), which the loops take as such: the same operations on the same numbers
// as with them stored.

// The weights' spans [from, to) of j: those stored, then those mirrored.
inline size_t mirror_split(size_t from, size_t to, size_t n) {
    const size_t m = n / 2 + 1;
    return to < m ? to : from > m ? from : m;
}

template <bool Mirrored>
[[gnu::always_inline]] inline void weigh_both(double *__restrict re, double *__restrict im, const double *__restrict cr,
                                              const double *__restrict ci, size_t from, size_t to, size_t n) {
    for (size_t j = from; j < to; j++) {
        double a = re[j], b = im[j];
        if constexpr (Mirrored) {
            const double wr = cr[n - j], wi = ci[n - j];
            re[j] = -(a * wi + b * wr);
            im[j] = a * wr - b * wi;
        } else {
            re[j] = a * cr[j] + b * ci[j];
            im[j] = b * cr[j] - a * ci[j];
        }
    }
}

template <bool Mirrored>
[[gnu::always_inline]] inline void weigh_real(double *__restrict re, double *__restrict im, const double *__restrict cr,
                                              const double *__restrict ci, size_t from, size_t to, size_t n) {
    for (size_t j = from; j < to; j++) {
        double a = re[j];
        if constexpr (Mirrored) {
            re[j] = -(a * ci[n - j]);
            im[j] = a * cr[n - j];
        } else {
            re[j] = a * cr[j];
            im[j] = -a * ci[j];
        }
    }
}

// (x_j + i x_(j+n)) w^j in place: the real parts in x[0..n), the imaginary ones in x[n..2n).
// (cr, ci) holds the conjugates of w^j (see above).
// Only x[0..count) is read (count <= 2n): the pieces past it are zero, and so is their part,
// so the zeros are written here rather than by a pass of their own.
void weigh(double *x, size_t n, size_t count, const double *__restrict cr, const double *__restrict ci) {
    double *__restrict re = x, *__restrict im = x + n;
    size_t both = count > n ? count - n : 0, real = count < n ? count : n, j;
    j = mirror_split(0, both, n);
    weigh_both<false>(re, im, cr, ci, 0, j, n);
    weigh_both<true>(re, im, cr, ci, j, both, n);
    j = mirror_split(both, real, n);
    weigh_real<false>(re, im, cr, ci, both, j, n);
    weigh_real<true>(re, im, cr, ci, j, real, n);
    for (j = real; j < n; j++) re[j] = im[j] = 0;
}

template <bool Mirrored>
[[gnu::always_inline]] inline void unweigh_span(double *__restrict re, double *__restrict im,
                                                const double *__restrict cr, const double *__restrict ci, size_t from,
                                                size_t to, size_t n, double scale) {
    for (size_t j = from; j < to; j++) {  // times w^-j: the low half real, the high half imaginary
        double a = re[j] * scale, b = im[j] * scale;
        if constexpr (Mirrored) {
            const double wr = cr[n - j], wi = ci[n - j];
            re[j] = b * wr - a * wi;
            im[j] = -(b * wi + a * wr);
        } else {
            re[j] = a * cr[j] - b * ci[j];
            im[j] = b * cr[j] + a * ci[j];
        }
    }
}

// Undoes the weights and the factor n in place: coefficient j then lies in x[j], j < 2n.
void unweigh(double *x, size_t n, const double *__restrict cr, const double *__restrict ci) {
    double *__restrict re = x, *__restrict im = x + n;
    const double scale = 1.0 / double(n);
    const size_t j = mirror_split(0, n, n);
    unweigh_span<false>(re, im, cr, ci, 0, j, n, scale);
    unweigh_span<true>(re, im, cr, ci, j, n, n, scale);
}

// z <- a b on the complex values (real parts in [0, n), imaginary ones in [n, 2n)); z, a and b
// may be one array.
void pointwise(double *z, const double *a, const double *b, size_t n) {
    for (size_t j = 0; j < n; j++) {
        double ar = a[j], ai = a[n + j], br = b[j], bi = b[n + j];
        z[j] = ar * br - ai * bi;
        z[n + j] = ar * bi + ai * br;
    }
}

// z <- a b + sign c d on the complex values, sign 1 or -1.
void pointwise_sum(double *__restrict z, const double *__restrict a, const double *__restrict b,
                   const double *__restrict c, const double *__restrict d, double sign, size_t n) {
    for (size_t j = 0; j < n; j++) {
        z[j] = a[j] * b[j] - a[n + j] * b[n + j] + sign * (c[j] * d[j] - c[n + j] * d[n + j]);
        z[n + j] = a[j] * b[n + j] + a[n + j] * b[j] + sign * (c[j] * d[n + j] + c[n + j] * d[j]);
    }
}

// z[2r + c] <- a[r][0] b[c][0] + ... + a[r][terms-1] b[c][terms-1] for r, c < 2 on the complex
// values: a 2 x 2 block of the entries of a matrix product, summed in frequency. Four points at
// a time, whose eight sums stay in registers through the terms, so that each transform read
// serves two products. The points from..to only (of n), multiples of 4.
void pointwise_block(double *const *z, const double *const *a0, const double *const *a1, const double *const *b0,
                     const double *const *b1, size_t terms, size_t n, size_t from, size_t to) {
    typedef double Quad __attribute__((vector_size(32), aligned(8), may_alias));
    for (size_t j = from; j < to; j += 4) {
        Quad r00 = {}, i00 = {}, r01 = {}, i01 = {}, r10 = {}, i10 = {}, r11 = {}, i11 = {};
        for (size_t k = 0; k < terms; k++) {
            const Quad xr0 = *(const Quad *)(a0[k] + j), xi0 = *(const Quad *)(a0[k] + n + j);
            const Quad xr1 = *(const Quad *)(a1[k] + j), xi1 = *(const Quad *)(a1[k] + n + j);
            const Quad yr0 = *(const Quad *)(b0[k] + j), yi0 = *(const Quad *)(b0[k] + n + j);
            const Quad yr1 = *(const Quad *)(b1[k] + j), yi1 = *(const Quad *)(b1[k] + n + j);
            r00 += xr0 * yr0 - xi0 * yi0;
            i00 += xr0 * yi0 + xi0 * yr0;
            r01 += xr0 * yr1 - xi0 * yi1;
            i01 += xr0 * yi1 + xi0 * yr1;
            r10 += xr1 * yr0 - xi1 * yi0;
            i10 += xr1 * yi0 + xi1 * yr0;
            r11 += xr1 * yr1 - xi1 * yi1;
            i11 += xr1 * yi1 + xi1 * yr1;
        }
        *(Quad *)(z[0] + j) = r00;
        *(Quad *)(z[0] + n + j) = i00;
        *(Quad *)(z[1] + j) = r01;
        *(Quad *)(z[1] + n + j) = i01;
        *(Quad *)(z[2] + j) = r10;
        *(Quad *)(z[2] + n + j) = i10;
        *(Quad *)(z[3] + j) = r11;
        *(Quad *)(z[3] + n + j) = i11;
    }
}
