// The main program: the start-up from the log file to the screen layout, the
// main loop, then the quit path that ends a normal run; and the end of a run
// whose display is lost. Entry point: Main_program.
//
// The order of the start-up is what the log shows: its first line comes before
// anything can fail, and a driver or window size that cannot be used ends the
// run with the mode list before any data file is asked for.
#include "viewer/startup.hpp"
#include "config/colours.hpp"
#include "datafiles/datareader.hpp"
#include "datafiles/iofail.hpp"
#include "numerics/errorweights.hpp"
#include "platform/dialogs/dialogs.hpp"
#include "viewer/chart.hpp"
#include "viewer/graphics_startup.hpp"
#include "viewer/layout.hpp"
#include "viewer/mainloop.hpp"
#include "viewer/view.hpp"

namespace {

// The log of the run, for the display layers' routine, which has no argument of its own.
Logfile* Lost_display_log = nullptr;

// The display went away under the run: said in the log (unless the quit path
// has closed it already), then ended as every other failing input or output
// is. What the files hold so far stays.
void Display_lost(const char* display) {
    if (Lost_display_log->f) Log_line(*Lost_display_log, "The display was lost!");
    Io_failure_display(display ? display : "");
}

void Report_lost_display(Logfile& log) {
    Lost_display_log = &log;
    Gr_set_display_lost(Display_lost);
    dlg_set_display_lost(Display_lost);
}

// The data: a counting pass sizes the tables, then the file is read again
// from the start, past the same omitted rows, into them. The tables are
// created (and logged) before any point is read, so a file too big for the
// memory stops the run before the slow pass; the points are then checked
// (at least two) and sorted by x.
void Read_data(Run& r) {
    r.t.Nmax = Count_data_lines(r.W);
    Datafile_reopen(r.W);
    Skip_rows(r.W, r.s.Omitted);
    const int Nmax = r.t.Nmax;
    Placematrix(r.log, r.t, r.Ismice, 1, 1, Nmax, 1, 'X');
    Placematrix(r.log, r.t, r.Ismice, 1, 1, Nmax, 1, 'Y');
    Placematrix(r.log, r.t, r.Ismice, 1, 1, Nmax, 1, 'D');
    Placematrix(r.log, r.t, r.Ismice, 0, 0, Nmax, 4, 'A');
    Placematrix(r.log, r.t, r.Ismice, 0, 0, Nmax, 6, 'R');
    Read_points(r.W, r.t, r.s.Ix, r.s.Iy, r.s.Id, r.s.Da);
    Check_two_points(r.log, r.t);
    Sort_points(r.log, r.t);
}

// The errors of the first fit: the floor replaces missing errors and finds
// the y range the view starts from, then the optional local-slope estimate
// replaces them all.
void Set_errors(Run& r) {
    Error_floor(r.t, r.s.Id, r.v.Yi, r.v.Ya);
    Read_error_ratio(r.s, r.prm);
    if (r.s.Ratio_window > 0) Local_slope_errors(r.t, r.s.Ratio_window);
}

[[noreturn]] void Quit_path(Run& r) {
    GrDestroyContext(r.sc.Bitmapb);
    GrDestroyContext(r.sc.Bitmapa);
    if (r.cal.Cal) Calc_close(r.cal);
    Log_line(r.log, std::string(Version_text) + " has stopped nicely.");
    Log_close(r.log);
    Stopped(r.t, r.Ismice);
}

}   // namespace

void Main_program(Run& r) {
    Log_create(r.log, Read_log_name());
    Report_lost_display(r.log);
    Select_driver(r);
    Read_depth_and_resolution(r);
    // The colour chart is a run of its own: no data file is chosen for it.
    const bool chart = Colour_chart_due(r.s);
    if (!chart) Choose_data_file(r);
    Set_graphics_mode(r);
    Set_palette(r.s.Ibit, r.Col256);
    if (Colour_chart_due(r.s)) Colour_chart(r.Col256, r.s.Ibit, r.s.Iwp);
    Read_max_iteration(r.s);
    GrSetWindowTitle(Version_text);
    Read_digits_and_step(r.s);
    Read_columns_and_skip(r.s, r.prm);
    Skip_rows(r.W, r.s.Omitted);
    Read_switches(r.s, r.prm);
    Read_error_column(r.s, r.prm);
    Read_data(r);
    Set_errors(r);
    View_setup(r.v, r.t);
    View_zoom_factors(r.v, r.s.Sizstp);
    Read_output_name(r.s);
    r.out.name = r.s.out_name;   // the one place the output file gets its name
    // Only at 1 and 2 bits are white and black the colour defaults.
    const bool mono = r.s.Ibit <= 2;
    Read_colours(r.s, r.Col256, mono ? GrWhite() : 0, mono ? GrBlack() : 0);
    Read_sizes(r.s, GrMaxX());
    Screen_layout(r);
    Main_loop(r);
    Quit_path(r);
}
