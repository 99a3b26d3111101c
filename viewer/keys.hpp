// What each key does: one row per key the main loop carries out, with its
// kind and what that kind needs (the way a cursor or view key moves, the
// factor of a smoothing key). The input wait, the dispatch, the clearing
// between passes, the refit decision and the key labels all read this table,
// so a new key is one row here (and its code in the drivers' key tables).
// Entry points: Keys, Key_row, Find_key, Is_accepted_key, Is_key_of, Pass_refits.
#pragma once
#include <cstddef>
#include <iterator>
#include "platform/graphics/grx.hpp"

enum class Key_kind { cursor, smoothing, view, calc, image, quit };

// A cursor key moves the cursor line left or right. A view key pans the
// picture the way of its arrow, or zooms: in shrinks the extent of its axis,
// out grows it again; xy zooms x first, then y.
enum class Key_move { none, left, right, up, down, in_x, out_x, in_y, out_y, in_xy, out_xy };

struct Key_action {
    int code;   // the key code: a character, or Key_* of platform/graphics/grx.hpp
    Key_kind kind;
    Key_move move;   // cursor and view keys
    // Smoothing keys: what every error is multiplied by. "-" has none (0): it
    // divides by the factor of the last key that had one.
    long double factor;
};

inline constexpr Key_action Keys[] = {
    {Key_left, Key_kind::view, Key_move::left, 0},
    {Key_right, Key_kind::view, Key_move::right, 0},
    {Key_up, Key_kind::view, Key_move::up, 0},
    {Key_down, Key_kind::view, Key_move::down, 0},
    {'x', Key_kind::view, Key_move::in_x, 0},
    {'X', Key_kind::view, Key_move::out_x, 0},
    {'y', Key_kind::view, Key_move::in_y, 0},
    {'Y', Key_kind::view, Key_move::out_y, 0},
    {'b', Key_kind::view, Key_move::in_xy, 0},
    {Key_ctrl_up, Key_kind::view, Key_move::in_xy, 0},
    {'B', Key_kind::view, Key_move::out_xy, 0},
    {Key_ctrl_down, Key_kind::view, Key_move::out_xy, 0},
    {Key_f1, Key_kind::cursor, Key_move::left, 0},
    {Key_ctrl_left, Key_kind::cursor, Key_move::left, 0},
    {Key_f2, Key_kind::cursor, Key_move::right, 0},
    {Key_ctrl_right, Key_kind::cursor, Key_move::right, 0},
    {Key_f3, Key_kind::calc, Key_move::none, 0},
    {Key_f4, Key_kind::image, Key_move::none, 0},
    // 1.1L and 1.01L are the extended values nearest 1.1 and 1.01; the
    // other factors are exact, so "-" after "0" gives back every error
    // exactly: divided by 0.5, it is the error added to itself.
    {'0', Key_kind::smoothing, Key_move::none, 0.5L},
    {'1', Key_kind::smoothing, Key_move::none, 1.1L},
    {'2', Key_kind::smoothing, Key_move::none, 2.0L},
    {'3', Key_kind::smoothing, Key_move::none, 3.0L},
    {'4', Key_kind::smoothing, Key_move::none, 4.0L},
    {'5', Key_kind::smoothing, Key_move::none, 5.0L},
    {'6', Key_kind::smoothing, Key_move::none, 6.0L},
    {'7', Key_kind::smoothing, Key_move::none, 7.0L},
    {'8', Key_kind::smoothing, Key_move::none, 8.0L},
    {'9', Key_kind::smoothing, Key_move::none, 9.0L},
    {'`', Key_kind::smoothing, Key_move::none, 1.01L},
    {'-', Key_kind::smoothing, Key_move::none, 0},
    {'q', Key_kind::quit, Key_move::none, 0},
    {'Q', Key_kind::quit, Key_move::none, 0},
    // A request to close the window, its destruction, or the end of standard input.
    {Key_closed, Key_kind::quit, Key_move::none, 0},
};

// The index of a key code's row; -1 for a code the loop ignores. (An index,
// not a pointer: under UBSan a pointer compared with null is no constant
// expression, and the static checks below and in keyline.hpp need one.)
constexpr int Key_row(int code) {
    for (std::size_t i = 0; i < std::size(Keys); ++i)
        if (Keys[i].code == code) return int(i);
    return -1;
}

// The row of a key code; null for a code the loop ignores.
inline const Key_action* Find_key(int code) {
    const int i = Key_row(code);
    return i < 0 ? nullptr : &Keys[i];
}

// A second row for a code would never be found.
constexpr bool Key_codes_unique() {
    for (std::size_t i = 0; i < std::size(Keys); ++i)
        for (std::size_t j = i + 1; j < std::size(Keys); ++j)
            if (Keys[i].code == Keys[j].code) return false;
    return true;
}
static_assert(Key_codes_unique(), "a key code has two rows in Keys");

constexpr bool Is_accepted_key(int code) { return Key_row(code) >= 0; }

constexpr bool Is_key_of(int code, Key_kind kind) {
    const int i = Key_row(code);
    return i >= 0 && Keys[i].kind == kind;
}

// A pass refits on the first pass (the blank, which is no row) and after a
// smoothing key.
constexpr bool Pass_refits(int code) { return code == ' ' || Is_key_of(code, Key_kind::smoothing); }
