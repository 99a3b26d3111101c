// The main program: the start-up sequence from the log file to the screen
// layout as one list of steps, then the main loop; and the quit path that ends
// a normal run, and the end of a run whose display is lost. Entry points:
// Main_program, Quit_path.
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

// Steps 20 to 24: count, allocate, read, check and sort the points.
void Read_data(Run& r) {
    r.t.Nmax = Count_data_lines(r.W);
    Datafile_reopen(r.W);
    Skip_rows(r.W, r.s.K);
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

// Steps 25 and 26: the error floor, then the local-slope estimate.
void Set_errors(Run& r) {
    Error_floor(r.t, r.s.Id, r.v.Yi, r.v.Ya);
    r.s.K = Read_error_ratio(r.s, r.prm);
    if (r.s.K > 0) Local_slope_errors(r.t, r.s.K);
}

}  // namespace

void Main_program(Run& r) {
    Log_create(r.log, Read_log_name());                 // 1, 2
    r.Ismice = false;
    Report_lost_display(r.log);
    Select_driver(r);                                   // 3
    Read_depth_and_resolution(r);                       // 4, 5
    const bool chart = Colour_chart_due(r.s);           // 6
    if (!chart) Choose_data_file(r);                    // 7
    Set_graphics_mode(r);                               // 8
    Set_palette(r.s.Ibit, r.Col256);                    // 9
    if (Colour_chart_due(r.s))                          // 10
        Colour_chart(r.Col256, r.s.Ibit, r.s.Iwp);
    r.cal.Cal = false;                                  // 11
    Read_max_iteration(r.s);                            // 12
    r.t = Tables{};                                     // 13
    GrSetWindowTitle(Version_text);                     // 14
    Read_digits_and_step(r.s);                          // 15
    Read_columns_and_skip(r.s, r.prm);                  // 16
    Skip_rows(r.W, r.s.K);                              // 17
    Read_switches(r.s, r.prm);                          // 18
    Read_error_column(r.s, r.prm);                      // 19
    Read_data(r);                                       // 20 - 24
    Set_errors(r);                                      // 25, 26
    View_setup(r.v, r.t);                               // 27
    Read_output_name(r.s);                              // 28
    r.out.name = r.s.out_name;
    const bool mono = r.s.Ibit <= 2;                    // 29: white and black only
    Read_colours(r.s, r.Col256, mono ? GrWhite() : 0,   // where they are defaults
                 mono ? GrBlack() : 0);
    Read_sizes(r.s, GrMaxX());
    Screen_layout(r);                                   // 30, 31, 32: Ci = ' '
    Main_loop(r);
}

void Quit_path(Run& r) {
    GrDestroyContext(r.sc.Bitmapb);
    GrDestroyContext(r.sc.Bitmapa);
    if (r.cal.Cal) Calc_close(r.cal);
    Log_line(r.log, std::string(Version_text) + " has stopped nicely.");
    Log_close(r.log);
    Stopped(r.t, r.Ismice);
}
