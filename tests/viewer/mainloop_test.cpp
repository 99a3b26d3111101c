// The input dispatch of the main loop: accepted keys, left clicks and the
// smoothing keys with the "-" rule.
#include <gtest/gtest.h>
#include "viewer/keys.hpp"
#include "viewer/mainloop.hpp"

namespace {

Tables Errors(std::initializer_list<long double> ds) {
    Tables t;
    t.N = int(ds.size());
    t.D.hi = t.N;
    t.D.e = std::make_unique<long double[]>(t.N);
    std::copy(ds.begin(), ds.end(), t.D.e.get());
    return t;
}

// Applies the keys in order and returns the errors.
std::vector<long double> After(const char* keys, std::initializer_list<long double> ds,
                               int last = 0) {
    Tables t = Errors(ds);
    for (const char* k = keys; *k; ++k) Smoothing_key(t, last, *k);
    return std::vector<long double>(t.D.e.get(), t.D.e.get() + t.N);
}

}   // namespace

TEST(SmoothingKeys, Factors) {
    struct Case {
        const char* keys;
        long double want;
    };
    const Case cases[] = {
        {"1", 3 * 1.1L},
        {"2", 6},
        {"9", 27},
        {"0", 1.5L},
        {"`", 3 * 1.01L},
        {"55", 75},
        {"5-", 3},
        {"0-", 3},
        {"2-", 3},
        {"9-", 3},
        {"1-", 3 * 1.1L / 1.1L},
        {"`-", 3 * 1.01L / 1.01L},
        // "-" does not change the last smoothing key: "5 - -" leaves a fifth.
        {"5--", 3.0L / 5},
        {"0--", 6},
        {"25-", 6},
        // "-" before any factor leaves the errors as they are.
        {"-", 3},
        {"--", 3},
        {"-5", 15},
    };
    for (const Case& c : cases) EXPECT_EQ(After(c.keys, {3})[0], c.want) << c.keys;
}

TEST(SmoothingKeys, ZeroThenMinusIsExact) {
    const long double d[] = {0.1L, 1e-300L, 7.123456789L, 1e300L};
    std::vector<long double> got = After("0-", {d[0], d[1], d[2], d[3]});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], d[i]);
    got = After("5--", {d[0], d[1], d[2], d[3]});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], d[i] * 5 / 5 / 5);
}

TEST(SmoothingKeys, LastKeyRemembered) {
    Tables t = Errors({1});
    int last = 0;
    Smoothing_key(t, last, '7');
    EXPECT_EQ(last, '7');
    Smoothing_key(t, last, '-');
    EXPECT_EQ(last, '7');
    Smoothing_key(t, last, '`');
    EXPECT_EQ(last, '`');
}

TEST(Keys, AcceptedAndIgnored) {
    for (int key :
         std::initializer_list<int>{Key_left,    Key_right,     Key_up,        Key_down,
                                    Key_ctrl_up, Key_ctrl_down, Key_ctrl_left, Key_ctrl_right,
                                    Key_f1,      Key_f2,        Key_f3,        Key_f4,
                                    '0',         '5',           '9',           '`',
                                    '-',         'b',           'B',           'x',
                                    'X',         'y',           'Y',           'q',
                                    'Q',         Key_closed})
        EXPECT_TRUE(Is_accepted_key(key)) << key;
    // A closed window or the end of standard input quits as "q" does.
    EXPECT_TRUE(Is_key_of(Key_closed, Key_kind::quit));
    for (int key :
         std::initializer_list<int>{0, ' ', '\r', '\n', 27, 'a', 'z', '+', 0x13F, 0x147, 0x100})
        EXPECT_FALSE(Is_accepted_key(key)) << key;
    EXPECT_EQ(Label_key(0), 0);
    EXPECT_EQ(Label_key(Key_label_count + 1), 0);
}

namespace {

Run Clickable(int jump) {
    Run r;
    r.sc.Ymax = 431;
    r.sc.Hei = 15;
    r.sc.Xri = 300;
    r.s.Jmpsiz = jump;
    for (int i = 1; i <= Key_label_count; ++i)
        r.sc.Lc[i] = Clickrange{100 + 20 * i, 100 + 20 * i + 9};
    return r;
}

}   // namespace

TEST(LeftClick, ByPosition) {
    struct Case {
        int jump, x, y, key, times;
    };
    const Case cases[] = {
        {10, 275, 100, Key_f1, 2},            // 25 pixels left, JumpSize 10: two steps
        {10, 329, 431, Key_f2, 2},            // the graph box reaches row Ymax
        {10, 305, 0, Key_f2, 0},              // the frame row above the box counts too
        {10, 300, 100, 0, 1},                 // on the cursor's own column
        {10, 275, 432, 0, 1},                 // read-out band
        {10, 275, 446, 0, 1},                 // its last row, Ymax + Hei
        {10, 100 + 20 * 5, 447, Key_f1, 1},   // status line above label 5
        {10, 100 + 20 * 14 + 9, 475, '5', 1},
        {10, 100 + 20 * Key_label_count, 479, 'Q', 1},   // the last label, "q"
        {10, 100 + 20 * 5 + 10, 475, 0, 1},              // between two labels
        {0, 275, 100, Key_f1, 25},                       // JumpSize 0 or below acts as 1
        {-3, 310, 100, Key_f2, 10},
    };
    for (const Case& c : cases) {
        ::Run r = Clickable(c.jump);
        r.Jmptimes = 1;
        Left_click(r, c.x, c.y);
        EXPECT_EQ(r.Ci, c.key) << c.x << "," << c.y;
        EXPECT_EQ(r.Jmptimes, c.times) << c.x << "," << c.y;
    }
}
