// Graphics start-up: the driver named by the configuration, the colour depth
// and the window size, the graphics mode and the palette; Graphicmodes writes
// the modes that the drivers offer to the log when none of this can be used,
// and a display that could not be opened is named on standard error.
#include "viewer/graphics_startup.hpp"
#include <cstdio>
#include "datafiles/iofail.hpp"
#include "datafiles/numtext.hpp"

namespace {

struct Driver_entry {
    const char* name;
    int first_frame_mode, last_frame_mode;   // the driver's own frame modes
};
// Gdr: the screen driver first (the default), then the off-screen one. These
// are the frame modes the listing walks, fixed by the program's listing rules,
// not the graphics layer's records: the layer gives xwin records for 2 to 9
// only, and a frame mode without records gives no cells, so the wider range
// lists exactly the modes the driver has.
constexpr Driver_entry Gdr[2] = {{Gr_driver_xwin, 2, 16}, {Gr_driver_memory, 17, 24}};

constexpr const char* Listing_head[] = {
    "",
    "The required graphic mode cannot be initialized. Supported graphic modes for",
    "the available drivers are (BPP: color depth in bits, Width and Height:",
    "horizontal and vertical sizes of the graph given in pixels):",
    "",
};

constexpr const char* Listing_tail[] = {
    "Behind the driver name, (!) denotes that (besides the standard sizes) the",
    "driver allows to choose arbitrary width and height within the physical",
    "limitation of the graphics adapter and the RAM.",
    "",
    "Please, choose valid graphic driver and mode (i.e. correct BPP, width and",
    "height values) in the \"tarvel.cfg\" configuration file!",
    "",
};

constexpr int Cell_width = 19;
constexpr int Cells_a_line = 4;

// The section of one driver: its line, then its present modes four a line.
void List_driver(Logfile& log, const Driver_entry& d) {
    GrSetDriver(d.name);
    const GrVideoDriver* current = GrCurrentVideoDriver();
    if (current == nullptr || current->name == nullptr || std::string(current->name) != d.name)
        return;
    Log_line(log, Driver_line(d.name, current->flags));
    std::string line;
    int cells = 0;
    for (int fmode = d.first_frame_mode; fmode <= d.last_frame_mode; ++fmode)
        for (const GrVideoMode* m = GrFirstVideoMode(fmode); m != nullptr; m = GrNextVideoMode(m)) {
            if (m->present == 0) continue;
            line += Mode_cell(*m);
            if (++cells % Cells_a_line == 0) {
                Log_line(log, line);
                line.clear();
            }
        }
    if (!line.empty()) Log_line(log, line);
}

// The listing goes to the log, which a user who sees no window may never
// read: a display that could not be opened is also said on standard error,
// as X programs say it, with the way to run without one. The name is shown as
// the input/output report shows names: on one line, its control bytes escaped.
void Say_unopened_display() {
    const char* display = Gr_unopened_display();
    if (display == nullptr) return;
    if (*display == '\0') std::fputs("tarvelgx: cannot open display: DISPLAY is not set", stderr);
    else std::fprintf(stderr, "tarvelgx: cannot open display '%s'", Escaped(display).c_str());
    std::fprintf(stderr, " (without a window: GraphGRXDriver = %s)\n", Gr_driver_memory);
}

}   // namespace

std::string Mode_cell(const GrVideoMode& m) {
    std::string cell = Integertext(m.bpp, 3) + " " + Integertext(m.width, 5) + "x" +
                       Integertext(m.height) + "        ";
    return cell.substr(0, Cell_width);
}

std::string Driver_line(const std::string& name, int flags) {
    const std::string text = flags != 0 ? name + " (!)" : name;
    return Padtext("*** Driver: " + text + " ***", int(text.size()) / 2 + 45);
}

void Graphicmodes(Run& r) {
    for (const char* line : Listing_head) Log_line(r.log, line);
    std::string header;
    for (int i = 0; i < Cells_a_line; ++i) header += "BPP Width Height   ";
    Log_line(r.log, header);
    for (const Driver_entry& d : Gdr) List_driver(r.log, d);
    for (const char* line : Listing_tail) Log_line(r.log, line);
    Log_line(r.log, std::string(Version_text) + " has stopped.");
    Log_close(r.log);
    Stopped(r.t, r.Ismice);
}

void Select_driver(Run& r) {
    Read_driver(r.s);
    if (GrSetDriver(r.s.driver.c_str()) != 0) return;
    Say_unopened_display();
    Graphicmodes(r);
}

void Read_depth_and_resolution(Run& r) {
    Read_colour_bits(r.s);
    if (!Read_resolution(r.s)) Graphicmodes(r);
}

void Set_graphics_mode(Run& r) {
    if (GrSetMode(26, r.s.Iwp, r.s.Ihp, r.s.Ibit, 0, 0) == 0) Graphicmodes(r);
}

void Set_palette(int Ibit, int32_t (&Col256)[256]) {
    if (Ibit > 8) return;
    int first_allocated = 0;
    if (Ibit == 8) {
        // The sixteen classic colours are the palette's first cells as they stand.
        for (int i = 0; i < 16; ++i) Col256[i] = i;
        first_allocated = 16;
    }
    const int last = Ibit == 8 ? 255 : (1 << Ibit) - 1;
    for (int i = first_allocated; i <= last; ++i)
        Col256[i] = GrAllocColor(Gr_default_palette[i][0], Gr_default_palette[i][1],
                                 Gr_default_palette[i][2]);
}
