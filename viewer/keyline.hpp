// The key line at the foot of the window: each clickable label in the order it
// is drawn, with the key a left click on it stands for, which names a row of
// the key table. The drawing, the click ranges and the click dispatch all
// follow from this one table; a new label is one new row.
// Entry points: Key_line, Key_label_count, Label_key.
#pragma once
#include <iterator>
#include "platform/graphics/grx.hpp"
#include "viewer/keys.hpp"

struct Key_label {
    const char* label;   // the text drawn in the key colour, and clickable
    int key;             // the key code a left click on it gives
};

inline constexpr Key_label Key_line[] = {
    {"left", Key_left}, {"right", Key_right}, {"up", Key_up}, {"down", Key_down}, {"F1", Key_f1},
    {"F2", Key_f2},     {"F3", Key_f3},       {"F4", Key_f4}, {"`", '`'},         {"1", '1'},
    {"2", '2'},         {"3", '3'},           {"4", '4'},     {"5", '5'},         {"6", '6'},
    {"7", '7'},         {"8", '8'},           {"9", '9'},     {"0", '0'},         {"-", '-'},
    {"b", 'b'},         {"B", 'B'},           {"x", 'x'},     {"X", 'X'},         {"y", 'y'},
    {"Y", 'Y'},         {"q", 'Q'},
};

// Labels are numbered 1 .. Key_label_count, as their click ranges Lc are.
inline constexpr int Key_label_count = int(std::size(Key_line));

// The line ends "..., Y and quit": the last label is the "q" of the word the
// drawing completes with "uit", and only that letter is clickable.
static_assert(Key_line[Key_label_count - 1].label[0] == 'q' &&
              Key_line[Key_label_count - 1].label[1] == '\0');

// A click on a label whose key has no row would be ignored by the input wait.
constexpr bool Labels_name_keys() {
    for (const Key_label& l : Key_line)
        if (!Is_accepted_key(l.key)) return false;
    return true;
}
static_assert(Labels_name_keys(), "a key label's key has no row in Keys");

// The key of label 1 .. Key_label_count; 0 for any other number.
inline int Label_key(int label) {
    return label >= 1 && label <= Key_label_count ? Key_line[label - 1].key : 0;
}
