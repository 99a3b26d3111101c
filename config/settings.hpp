// Every setting of the run, read key by key at its own moment of the start-up,
// and the six positional command-line parameters.
#pragma once
#include <cstdint>
#include <string>

struct Params {
    std::string p[7];   // 1..6; an absent parameter is empty
};
Params Params_from_args(int argc, char** argv);

struct Settings {
    std::string driver_raw;   // GraphGRXDriver as looked up
    std::string driver = "xwin";
    int Ibit = 4, Iwp = 640, Ihp = 480;
    int Im = 1000;                // iteration limit of the fit
    int P = 13;                   // field width of reals in the output and calc files
    int Dd = 5;                   // digits of the cursor and pointer read-outs
    long double Sizstp = 0.04L;   // pan step and zoom step, a fraction of the view's extent
    int Ix = 1, Iy = 2, Id = 0;   // x, y and error columns
    int Omitted = 0;              // rows to skip before the data (OmittedRows, parameter 4)
    int Ratio_window = 0;         // half-window of the error-ratio estimate, 0 = none
    bool Dra = true;              // markers and their lines
    bool Crv = true;              // curve table
    long double Da = -1.0L;       // ErrorValue
    std::string out_name;         // OutputFileName
    int32_t Clrbg = 0, Clrtxt = 0, Clrsym = 0, Clrlin = 0, Clrcal = 0, Clrxpl = 0, Clrkey = 0;
    int Sizsym = 4, Wthlin = 3, Wthcal = 1, Wthxpl = 1, Jmpsiz = 1;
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
// Ratio_window, also returned; sets Prms[6].
int Read_error_ratio(Settings& s, const Params& prm);
void Read_output_name(Settings& s);        // OutputFileName or "tarvel.out"
void Read_sizes(Settings& s, int max_x);   // SizeSymbol .. JumpSize
std::string Read_calc_name();              // CalcDataFileName or "tarvel.cal"
std::string Read_image_base();             // ImageBaseFileName or "tarve"
