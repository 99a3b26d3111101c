// Whole parts of extended reals without a truncating conversion. On the x87 a
// truncating conversion (or std::trunc) saves, changes and restores the control
// word each time, which dominated loops that take millions of them; a plain
// store rounds in the current direction instead, and one exact comparison
// turns that into the truncation. Entry points: Rounded, Truncated.
#pragma once
#include <cmath>

// The integer next to q in the current rounding direction; |q| < 2^62.
inline long long Rounded(long double q) {
#if defined(__x86_64__) || defined(__i386__)
    long long v;
    asm("fistpll %0" : "=m"(v) : "t"(q) : "st");
    return v;
#else
    return std::llrint(q);
#endif
}

// std::trunc(q), the same number (a zero may lose its sign): a rounding direction gives the floor or the
// ceiling, and the one farther from zero than q is moved back by one. Beyond
// 2^62 every extended real is a whole number already.
inline long double Truncated(long double q) {
    if (!(std::fabs(q) < 0x1p62L)) return std::trunc(q);
    long long d = Rounded(q);
    if (q >= 0 ? (long double)d > q : (long double)d < q) d += q >= 0 ? -1 : 1;
    return (long double)d;
}
