// The main loop and its input dispatch. Each pass redraws what the last key
// requires, refreshes the cursor read-out, waits for an accepted key or mouse
// event, carries it out and clears what the next pass draws again.
// Entry point: Main_loop; the key tables and the smoothing keys are exposed
// for the tests.
#include "viewer/mainloop.hpp"
#include <algorithm>
#include "viewer/cursor.hpp"
#include "viewer/images.hpp"
#include "viewer/keyline.hpp"
#include "viewer/redraw.hpp"
#include "viewer/startup.hpp"
#include "viewer/view.hpp"

namespace {

// Every key the loop carries out; any other code restarts the wait.
constexpr int Accepted_keys[] = {
    Key_left, Key_right,   Key_up, Key_down,      'x',    'X',           'y',    'Y',
    'b',      Key_ctrl_up, 'B',    Key_ctrl_down, Key_f1, Key_ctrl_left, Key_f2, Key_ctrl_right,
    Key_f3,   Key_f4,      '0',    '1',           '2',    '3',           '4',    '5',
    '6',      '7',         '8',    '9',           '`',    '-',           'q',    'Q',
};

constexpr int Mouse_mask = Gr_m_motion | Gr_m_left_down | Gr_m_left_up | Gr_m_right_down |
                           Gr_m_right_up | Gr_m_keypress;   // 0x9f

// The factor of "0" to "9" and the backquote.
long double Smoothing_factor(int key) {
    switch (key) {
    case '1': return 1.1L;
    case '0': return 0.5L;
    case '`': return 1.01L;
    default: return key - '0';
    }
}

bool Is_f3_or_f4(int key) { return key == Key_f3 || key == Key_f4; }

void Mouse_event(Run& r) {
    GrMouseEvent Me;
    // One call that waits for the first event returns what calls with a
    // time-out of 0 repeated until one comes would, without keeping the
    // processor busy while nothing happens.
    do GrMouseGetEventT(Mouse_mask, &Me, -1);
    while (Me.flags == 0);
    if (Me.key > 0) {
        r.Ci = Me.key;
    } else if (Me.buttons == 1) {
        Left_click(r, Me.x, Me.y);
    } else if (Me.buttons == 0) {
        r.Ci = 0;
        Pointer_readout(r, Me.x, Me.y);
    } else if (Me.buttons == 2) {
        r.Ci = Key_f3;
    } else {
        r.Ci = 0;
    }
    // Wait for the release: each call returns at once, so this drops only what
    // is already queued, and the next key pressed after it is not lost.
    while (Me.key != 0 || Me.buttons != 0) GrMouseGetEventT(Mouse_mask, &Me, 0);
}

void Input_wait(Run& r) {
    do {
        if (r.Ismice) Mouse_event(r);
        else r.Ci = GrKeyRead();
    } while (!Is_accepted_key(r.Ci));
}

void Carry_out(Run& r) {
    const int key = r.Ci;
    if (Pan_or_zoom(r.v, r.s, key)) return;
    if (Is_smoothing_key(key)) {
        r.v.Tf = true;
        Smoothing_key(r.t, r.last_smoothing, key);
        return;
    }
    switch (key) {
    case Key_f1:
    case Key_ctrl_left: Cursor_move(r, true); break;
    case Key_f2:
    case Key_ctrl_right: Cursor_move(r, false); break;
    case Key_f3: Calc_key(r); break;
    case Key_f4: Save_image(r); break;
    default: break;   // "q", "Q": the quit path follows the clearing
    }
}

void Clear_graph_box(const Run& r) {
    GrSetClipBox(r.sc.Xmin, r.sc.Ymin, r.sc.Xmax, r.sc.Ymax);
    GrClearClipBox(r.s.Clrbg);
}

void Clear_before_next_pass(const Run& r) {
    const int key = r.Ci;
    if (Is_cursor_key(key) || Is_f3_or_f4(key)) return;
    if (Is_smoothing_key(key)) {
        GrSetClipBox(r.sc.Xim1, r.sc.Ymhei - r.sc.Hei + 1, r.sc.Xap1, r.sc.Ymhei);
        GrClearClipBox(r.s.Clrbg);
    }
    Clear_graph_box(r);
}

}   // namespace

bool Is_accepted_key(int key) {
    return std::find(std::begin(Accepted_keys), std::end(Accepted_keys), key) !=
           std::end(Accepted_keys);
}

bool Is_cursor_key(int key) {
    return key == Key_f1 || key == Key_f2 || key == Key_ctrl_left || key == Key_ctrl_right;
}

void Left_click(Run& r, int x, int y) {
    const Screen& sc = r.sc;
    r.Ci = 0;
    if (y <= sc.Ymax) {
        // Whole JumpSize steps toward the click, never past it.
        if (x < sc.Xri) {
            r.Ci = Key_f1;
            r.Jmptimes = (sc.Xri - x) / Jump_step(r.s);
        } else if (x > sc.Xri) {
            r.Ci = Key_f2;
            r.Jmptimes = (x - sc.Xri) / Jump_step(r.s);
        }
    } else if (y > sc.Ymax + sc.Hei) {
        for (int i = 1; i <= Key_label_count; ++i)
            if (sc.Lc[i].Left <= x && x <= sc.Lc[i].Right) {
                r.Ci = Label_key(i);
                break;
            }
    }
}

void Smoothing_key(Tables& t, int& last, int key) {
    if (key != '-') {
        last = key;
        const long double factor = Smoothing_factor(key);
        for (int i = 1; i <= t.N; ++i) t.D[i] = t.D[i] * factor;
    } else if (last == '0') {
        // The inverse of 0.5 exactly: the error added to itself.
        for (int i = 1; i <= t.N; ++i) t.D[i] = t.D[i] + t.D[i];
    } else if (last != 0) {
        // Before any factor has been applied there is nothing to undo.
        const long double factor = Smoothing_factor(last);
        for (int i = 1; i <= t.N; ++i) t.D[i] = t.D[i] / factor;
    }
}

void Main_loop(Run& r) {
    for (;;) {
        GrSetClipBox(r.sc.Xmin, r.sc.Ymin, r.sc.Xmax, r.sc.Ymax);
        if (!Is_cursor_key(r.Ci) && !Is_f3_or_f4(r.Ci)) Full_pass(r);
        if (!Is_f3_or_f4(r.Ci)) Cursor_readout(r);
        r.Jmptimes = 1;
        Input_wait(r);
        Carry_out(r);
        Clear_before_next_pass(r);
        if (r.Ci == 'q' || r.Ci == 'Q') Quit_path(r);
    }
}
