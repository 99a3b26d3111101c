// The configuration keys and the six command-line parameters. Each Read_ step
// is one moment of the start-up and looks its keys up anew; a missing or
// refused value silently takes its default.
#include "config/settings.hpp"

#include <climits>

#include "config/lookup.hpp"
#include "datafiles/blanks.hpp"
#include "datafiles/numtext.hpp"

namespace {

std::string Key(const char* name) { return Gettarvelenv("Tarvel", name); }

bool In_range(const Integer_key& k, int v) { return v >= k.lo && v <= k.hi; }

// The key's integer when it lies in its range, else its default.
int Key_integer(const Integer_key& k) {
    int v = 0;
    if (Textinteger(Key(k.name), v) && In_range(k, v)) return v;
    return k.otherwise;
}

long double Key_real(const Real_key& k) {
    long double v = 0;
    return Textreal(Key(k.name), v) ? v : k.otherwise;
}

int Key_listed(const Listed_key& k) {
    int v = 0;
    if (!Textinteger(Key(k.name), v)) return k.otherwise;
    for (int listed : k.values)
        if (v == listed) return v;
    return k.otherwise;
}

std::string Key_text(const Text_key& k) {
    std::string v = Key(k.name);
    return v.empty() ? k.otherwise : v;
}

bool Key_switch(const Switch_key& k) {
    const char* other = k.otherwise ? "NO" : "YES";
    return Strupcase(Key(k.name)) == other ? !k.otherwise : k.otherwise;
}

// Parameters 2 to 5 replace their key whenever they are integers.
void Override(const std::string& param, int& value) {
    int v = 0;
    if (Textinteger(param, v)) value = v;
}

// The half-window asked for by ErrorRatio: "YES" alone is 1, "YES" and an
// integer in the row's range is that integer, anything else the default.
int Key_half_window() {
    std::string v = Strupcase(Key(ErrorRatio.name));
    if (v.size() < 3 || v.compare(0, 3, "YES") != 0) return ErrorRatio.otherwise;
    if (v.size() == 3) return 1;
    v.erase(0, 3);
    while (v.size() > 1 && Is_space_or_control(v[0])) v.erase(0, 1);
    int k = 0;
    if (Textinteger(v, k) && In_range(ErrorRatio, k)) return k;
    return ErrorRatio.otherwise;
}

}   // namespace

Params Params_from_args(int argc, char** argv) {
    Params prm;
    for (int i = 1; i <= 6 && i < argc; ++i)
        if (argv[i] != nullptr) prm.p[i] = argv[i];
    prm.p[1] = Cut255(prm.p[1]);
    return prm;
}

std::string Read_log_name() { return Key_text(LogFileName); }

void Read_driver(Settings& s) {
    s.driver_raw = Key(GraphGRXDriver.name);
    const bool offered = s.driver_raw == Gr_driver_xwin || s.driver_raw == Gr_driver_memory;
    s.driver = offered ? s.driver_raw : GraphGRXDriver.otherwise;
}

void Read_colour_bits(Settings& s) { s.Ibit = Key_listed(GraphColorBits); }

bool Read_resolution(Settings& s) {
    std::string v = Key(GraphResolution.name);
    if (v + s.driver_raw == "??") return false;
    if (v.empty() || v == "?") {
        s.Iwp = GraphResolution.w;
        s.Ihp = GraphResolution.h;
        return true;
    }
    std::size_t sep = v.find('x');
    if (sep == std::string::npos) sep = v.find('X');
    if (sep == std::string::npos) return false;
    int w = 0, h = 0;
    if (!Textinteger(v.substr(0, sep), w) || !Textinteger(v.substr(sep + 1), h)) return false;
    s.Iwp = w;
    s.Ihp = h;
    return true;
}

bool Colour_chart_due(const Settings& s) { return Key_switch(GetColorCodes) && s.Ibit <= 8; }

std::string Read_input_file_name() { return Key_text(InputFileName); }

void Read_max_iteration(Settings& s) { s.Im = Key_integer(MaxIteration); }

void Read_digits_and_step(Settings& s) {
    s.P = Real_width(Key_integer(NumberDigits));
    s.Dd = Key_integer(DisplayDigits);
    s.Sizstp = Key_real(SizingStep);
}

void Read_columns_and_skip(Settings& s, const Params& prm) {
    s.Ix = Key_integer(ColumnX);
    Override(prm.p[2], s.Ix);
    s.Prms[2] = Integertext(s.Ix);
    s.Iy = Key_integer(ColumnY);
    Override(prm.p[3], s.Iy);
    s.Prms[3] = Integertext(s.Iy);
    const int rows = Key_integer(OmittedRows);
    // The most negative integer has no positive counterpart; the largest
    // integer skips every row just the same.
    s.Omitted = rows >= 0 ? rows : (rows == INT_MIN ? INT_MAX : -rows);
    Override(prm.p[4], s.Omitted);
    s.Prms[4] = Integertext(s.Omitted);
}

void Read_switches(Settings& s, const Params& prm) {
    s.Dra = Key_switch(ShowCalculus);
    if (prm.p[4].find('-') != std::string::npos) s.Dra = false;
    s.Crv = Key_switch(WriteCurve);
}

void Read_error_column(Settings& s, const Params& prm) {
    s.Id = Key_integer(ColumnError);
    Override(prm.p[5], s.Id);
    s.Prms[5] = Integertext(s.Id);
    s.Da = s.Id == 0 ? Key_real(ErrorValue) : ErrorValue.otherwise;
}

// A positive sixth parameter switches the estimate on when the key gives no
// positive half-window; a positive key value goes before it.
void Read_error_ratio(Settings& s, const Params& prm) {
    int k = Key_half_window();
    int param = 0;
    if (k == 0 && Textinteger(prm.p[6], param) && param > 0) k = param;
    s.Ratio_window = k;
    s.Prms[6] = k > 0 ? Integertext(k) : "";
}

void Read_output_name(Settings& s) { s.out_name = Key_text(OutputFileName); }

void Read_sizes(Settings& s, int max_x) {
    s.Sizsym = Key_integer(SizeSymbol);
    s.Wthlin = Key_integer(WidthLine);
    s.Wthcal = Key_integer(WidthCalculus);
    s.Wthxpl = Key_integer(WidthXplace);
    Integer_key jump = JumpSize;
    jump.hi = Largest_jump(max_x);
    s.Jmpsiz = Key_integer(jump);
}

std::string Read_calc_name() { return Key_text(CalcDataFileName); }

std::string Read_image_base() { return Key_text(ImageBaseFileName); }
