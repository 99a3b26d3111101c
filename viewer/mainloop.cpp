// The main loop and its input dispatch. Each pass redraws what the last key
// requires, refreshes the cursor read-out, waits for an accepted key or mouse
// event, carries it out and clears what the next pass draws again; a quit key
// ends the loop there. What each key does is its row of the key table
// (viewer/keys.hpp). Entry point: Main_loop; the left click and the smoothing
// keys are exposed for the tests.
#include "viewer/mainloop.hpp"
#include "viewer/cursor.hpp"
#include "viewer/images.hpp"
#include "viewer/keyline.hpp"
#include "viewer/keys.hpp"
#include "viewer/redraw.hpp"
#include "viewer/view.hpp"

namespace {

constexpr int Mouse_mask = Gr_m_motion | Gr_m_left_down | Gr_m_left_up | Gr_m_right_down |
                           Gr_m_right_up | Gr_m_keypress;   // 0x9f

// After F3 and F4 the graph and the read-out stand as they were: the next pass
// draws nothing.
bool Draws_nothing(int key) {
    return Is_key_of(key, Key_kind::calc) || Is_key_of(key, Key_kind::image);
}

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
    // is already queued, and the next key pressed after it is not lost. A
    // closed window is no input to drop: it takes the place of the key.
    while (Me.key != 0 || Me.buttons != 0) {
        GrMouseGetEventT(Mouse_mask, &Me, 0);
        if (Me.key == Key_closed) r.Ci = Key_closed;
    }
}

void Input_wait(Run& r) {
    do {
        if (r.Ismice) Mouse_event(r);
        else r.Ci = GrKeyRead();
    } while (!Is_accepted_key(r.Ci));
}

// r.Ci is an accepted key: the input wait took no other.
void Carry_out(Run& r) {
    const Key_action& k = *Find_key(r.Ci);
    switch (k.kind) {
    case Key_kind::view: Pan_or_zoom(r.v, r.s, r.Ci); break;
    case Key_kind::smoothing:
        r.v.Tf = true;
        Smoothing_key(r.t, r.last_smoothing, r.Ci);
        break;
    case Key_kind::cursor: Cursor_move(r, k.move == Key_move::left); break;
    case Key_kind::calc: Calc_key(r); break;
    case Key_kind::image: Save_image(r); break;
    case Key_kind::quit: break;   // the loop ends after the clearing
    }
}

void Clear_graph_box(const Run& r) {
    GrSetClipBox(r.sc.Xmin, r.sc.Ymin, r.sc.Xmax, r.sc.Ymax);
    GrClearClipBox(r.s.Clrbg);
}

void Clear_before_next_pass(const Run& r) {
    switch (Find_key(r.Ci)->kind) {
    case Key_kind::cursor:
    case Key_kind::calc:
    case Key_kind::image: return;
    case Key_kind::smoothing:
        // The refit's status line may be shorter than the one it replaces.
        GrSetClipBox(r.sc.Xim1, r.sc.Ymhei - r.sc.Hei + 1, r.sc.Xap1, r.sc.Ymhei);
        GrClearClipBox(r.s.Clrbg);
        break;
    case Key_kind::view:
    case Key_kind::quit: break;
    }
    Clear_graph_box(r);
}

}   // namespace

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
    const long double factor = Find_key(key)->factor;
    if (factor != 0) {
        last = key;
        for (int i = 1; i <= t.N; ++i) t.D[i] = t.D[i] * factor;
    } else if (last != 0) {
        // Before any factor has been applied there is nothing to undo.
        const long double undone = Find_key(last)->factor;
        for (int i = 1; i <= t.N; ++i) t.D[i] = t.D[i] / undone;
    }
}

void Main_loop(Run& r) {
    for (;;) {
        GrSetClipBox(r.sc.Xmin, r.sc.Ymin, r.sc.Xmax, r.sc.Ymax);
        // A cursor key has moved the line and redrawn its strip itself.
        if (!Is_key_of(r.Ci, Key_kind::cursor) && !Draws_nothing(r.Ci)) Full_pass(r);
        if (!Draws_nothing(r.Ci)) Cursor_readout(r);
        r.Jmptimes = 1;
        Input_wait(r);
        Carry_out(r);
        Clear_before_next_pass(r);
        if (Is_key_of(r.Ci, Key_kind::quit)) return;
    }
}
