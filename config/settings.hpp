// Every setting of the run, read key by key at its own moment of the start-up,
// and the six positional command-line parameters.
#pragma once
#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include "platform/graphics/drivers.hpp"

struct Params {
    std::string p[7];   // 1..6; an absent parameter is empty
};
Params Params_from_args(int argc, char** argv);

// The keys with a default: each key's name, the values it takes and the
// default that a missing or refused value gives. Settings starts from these
// defaults and each read falls back to them.
struct Integer_key {
    const char* name;
    int lo, hi;   // the values taken
    int otherwise;
};
struct Real_key {
    const char* name;
    long double otherwise;
};
struct Text_key {
    const char* name;
    const char* otherwise;
};
// Taken only when it is one of the values listed.
struct Listed_key {
    const char* name;
    std::span<const int> values;
    int otherwise;
};
// Its default unless the value upper-cases to exactly the other of "YES" and "NO".
struct Switch_key {
    const char* name;
    bool otherwise;
};
struct Size_key {
    const char* name;
    int w, h;   // the default, in pixels
};

inline constexpr Text_key LogFileName{"LogFileName", "tarvel.log"};
// Gr_driver_xwin or Gr_driver_memory, exactly as written.
inline constexpr Text_key GraphGRXDriver{"GraphGRXDriver", Gr_driver_xwin};
// The depths that the graphics layer draws.
inline constexpr Listed_key GraphColorBits{"GraphColorBits", Gr_depths, 4};
inline constexpr Size_key GraphResolution{"GraphResolution", 640, 480};
// YES shows the colour-code chart in place of a run, at 8 bits or less.
inline constexpr Switch_key GetColorCodes{"GetColorCodes", false};
inline constexpr Text_key InputFileName{"InputFileName", ""};   // none: the file dialog
inline constexpr Integer_key MaxIteration{"MaxIteration", 10, 32000, 1000};
inline constexpr Integer_key NumberDigits{"NumberDigits", 1, 20, 7};
inline constexpr Integer_key DisplayDigits{"DisplayDigits", 1, 20, 5};
inline constexpr Real_key SizingStep{"SizingStep", 0.04L};
inline constexpr Integer_key ColumnX{"ColumnX", 1, INT_MAX, 1};
inline constexpr Integer_key ColumnY{"ColumnY", 1, INT_MAX, 2};
// A negative count skips as many rows as its magnitude.
inline constexpr Integer_key OmittedRows{"OmittedRows", INT_MIN, INT_MAX, 0};
inline constexpr Switch_key ShowCalculus{"ShowCalculus", true};   // markers and their lines
inline constexpr Switch_key WriteCurve{"WriteCurve", true};       // the output file's curve table
inline constexpr Integer_key ColumnError{"ColumnError", 1, INT_MAX, 0};   // 0: none
inline constexpr Real_key ErrorValue{"ErrorValue", -1.0L};   // -1: none, the error floor applies
// The half-window of the error-ratio estimate, written "YES n" ("YES" alone
// is 1); 0: no estimate.
inline constexpr Integer_key ErrorRatio{"ErrorRatio", 1, INT_MAX, 0};
inline constexpr Text_key OutputFileName{"OutputFileName", "tarvel.out"};
inline constexpr Integer_key SizeSymbol{"SizeSymbol", 1, 254, 4};
inline constexpr Integer_key WidthLine{"WidthLine", 1, 254, 3};
inline constexpr Integer_key WidthCalculus{"WidthCalculus", 1, 254, 1};
inline constexpr Integer_key WidthXplace{"WidthXplace", 1, 254, 1};
// The largest step lies below a tenth of the screen's width, which the row
// cannot know: Read_sizes takes the row with hi := Largest_jump(GrMaxX).
inline constexpr Integer_key JumpSize{"JumpSize", INT_MIN, INT_MAX, 1};
constexpr int Largest_jump(int max_x) { return max_x / 10 - 1; }
inline constexpr Text_key CalcDataFileName{"CalcDataFileName", "tarvel.cal"};
inline constexpr Text_key ImageBaseFileName{"ImageBaseFileName", "tarve"};

// The field width of reals that show that many significant digits: a sign
// place, the point and an exponent of four characters; at least 10.
constexpr int Real_width(int digits) { return digits + 6 < 10 ? 10 : digits + 6; }

struct Settings {
    std::string driver_raw;   // GraphGRXDriver as looked up
    std::string driver = GraphGRXDriver.otherwise;
    int Ibit = GraphColorBits.otherwise;
    int Iwp = GraphResolution.w, Ihp = GraphResolution.h;
    int Im = MaxIteration.otherwise;   // iteration limit of the fit
    // Field width of reals in the output and calc files.
    int P = Real_width(NumberDigits.otherwise);
    int Dd = DisplayDigits.otherwise;   // digits of the cursor and pointer read-outs
    // Pan step and zoom step, a fraction of the view's extent.
    long double Sizstp = SizingStep.otherwise;
    int Ix = ColumnX.otherwise, Iy = ColumnY.otherwise, Id = ColumnError.otherwise;
    int Omitted = OmittedRows.otherwise;       // rows to skip before the data (parameter 4 too)
    int Ratio_window = ErrorRatio.otherwise;   // half-window of the error-ratio estimate, 0 = none
    bool Dra = ShowCalculus.otherwise;         // markers and their lines
    bool Crv = WriteCurve.otherwise;           // curve table
    long double Da = ErrorValue.otherwise;
    std::string out_name;   // OutputFileName
    int32_t Clrbg = 0, Clrtxt = 0, Clrsym = 0, Clrlin = 0, Clrcal = 0, Clrxpl = 0, Clrkey = 0;
    int Sizsym = SizeSymbol.otherwise, Wthlin = WidthLine.otherwise,
        Wthcal = WidthCalculus.otherwise, Wthxpl = WidthXplace.otherwise,
        Jmpsiz = JumpSize.otherwise;
    std::string Prms[7];   // 1..6: echoes in the output and calc file headers
};

// Each read looks its keys up anew, in the start-up order.
std::string Read_log_name();          // LogFileName or "tarvel.log"
void Read_driver(Settings& s);        // GraphGRXDriver
void Read_colour_bits(Settings& s);   // GraphColorBits
// GraphResolution; false when the mode listing is due.
bool Read_resolution(Settings& s);
bool Colour_chart_due(const Settings& s);   // GetColorCodes with Ibit <= 8
std::string Read_input_file_name();         // InputFileName
void Read_max_iteration(Settings& s);
void Read_digits_and_step(Settings& s);   // NumberDigits, DisplayDigits, SizingStep
void Read_columns_and_skip(Settings& s, const Params& prm);   // ColumnX, ColumnY, OmittedRows; 2..4
void Read_switches(Settings& s, const Params& prm);       // ShowCalculus (and "-" in 4), WriteCurve
void Read_error_column(Settings& s, const Params& prm);   // ColumnError, 5; ErrorValue
// ErrorRatio and parameter 6: the half-window (0 = no estimate) into
// Ratio_window; sets Prms[6].
void Read_error_ratio(Settings& s, const Params& prm);
void Read_output_name(Settings& s);        // OutputFileName or "tarvel.out"
void Read_sizes(Settings& s, int max_x);   // SizeSymbol .. JumpSize
std::string Read_calc_name();              // CalcDataFileName or "tarvel.cal"
std::string Read_image_base();             // ImageBaseFileName or "tarve"
