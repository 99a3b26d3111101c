// The configuration keys and the command-line parameters: defaults, limits,
// overrides and the echoes in Prms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cfgdir.hpp"
#include "config/settings.hpp"

namespace {

// Builds Params the way a real start does: the program name goes in front, so the first listed
// string becomes argv[1], which FromArguments shows landing in p[1]. The const_cast only fits the
// literals to the char** parameter.
Params Args(std::vector<const char*> list) {
    list.insert(list.begin(), "tarvelgx");
    std::vector<char*> argv;
    for (const char* a : list) argv.push_back(const_cast<char*>(a));
    return Params_from_args(static_cast<int>(argv.size()), argv.data());
}

// Every start-up read in its order, as a run with these parameters makes them.
Settings Read_all(const Params& prm, int max_x = 639) {
    Settings s;
    // The driver is read before the resolution because Read_resolution's result depends on the
    // driver, as the Resolution cases show.
    Read_driver(s);
    Read_colour_bits(s);
    Read_resolution(s);
    Read_max_iteration(s);
    Read_digits_and_step(s);
    // Only these three readers take the parameters, so values given on the command line can
    // override the file's column, skip, switch and error-column keys.
    Read_columns_and_skip(s, prm);
    Read_switches(s, prm);
    Read_error_column(s, prm);
    Read_output_name(s);
    // max_x only feeds the JumpSize limit. With the default 639 the limit is 63, so 62 is kept and
    // 63 falls back to 1.
    Read_sizes(s, max_x);
    return s;
}

}   // namespace

using Keys = Cfgdir;

// No configuration is written here, so every key and file name comes back at its default, and the
// driver's raw text is empty.
TEST_F(Keys, DefaultsWithoutAnyFile) {
    Params prm = Args({});
    Settings s = Read_all(prm);
    EXPECT_EQ(Read_log_name(), "tarvel.log");
    EXPECT_EQ(s.driver, "xwin");
    EXPECT_EQ(s.driver_raw, "");
    EXPECT_EQ(s.Ibit, 4);
    EXPECT_EQ(s.Iwp, 640);
    EXPECT_EQ(s.Ihp, 480);
    EXPECT_FALSE(Colour_chart_due(s));
    EXPECT_EQ(Read_input_file_name(), "");
    EXPECT_EQ(s.Im, 1000);
    EXPECT_EQ(s.P, 13);
    EXPECT_EQ(s.Dd, 5);
    EXPECT_EQ(s.Sizstp, 0.04L);
    EXPECT_EQ(s.Ix, 1);
    EXPECT_EQ(s.Iy, 2);
    EXPECT_EQ(s.Omitted, 0);
    EXPECT_TRUE(s.Dra);
    EXPECT_TRUE(s.Crv);
    EXPECT_EQ(s.Id, 0);
    EXPECT_EQ(s.Da, -1.0L);
    // Read_error_ratio is not part of Read_all, so it is called on its own. With no key and no
    // sixth parameter the window stays 0.
    Read_error_ratio(s, prm);
    EXPECT_EQ(s.Ratio_window, 0);
    EXPECT_EQ(s.out_name, "tarvel.out");
    EXPECT_EQ(s.Sizsym, 4);
    EXPECT_EQ(s.Wthlin, 3);
    EXPECT_EQ(s.Wthcal, 1);
    EXPECT_EQ(s.Wthxpl, 1);
    EXPECT_EQ(s.Jmpsiz, 1);
    // Prms[2] to Prms[5] echo the final Ix, Iy, Omitted and Id as text. Prms[6] stays empty while
    // there is no ratio window.
    EXPECT_EQ(s.Prms[2], "1");
    EXPECT_EQ(s.Prms[3], "2");
    EXPECT_EQ(s.Prms[4], "0");
    EXPECT_EQ(s.Prms[5], "0");
    EXPECT_EQ(s.Prms[6], "");
    EXPECT_EQ(Read_calc_name(), "tarvel.cal");
    EXPECT_EQ(Read_image_base(), "tarve");
}

// Each key accepts values only inside its range. Anything outside the range, unparsable, or
// followed by other text falls back to the key's default instead of being clamped.
TEST_F(Keys, IntegerLimits) {
    using Get = std::function<int(const Settings&)>;
    struct Case {
        const char* key;
        const char* value;
        int want;
        Get get;
    };
    const Get Im = [](const Settings& s) { return s.Im; };
    const Get P = [](const Settings& s) { return s.P; };
    const Get Dd = [](const Settings& s) { return s.Dd; };
    const Get Ix = [](const Settings& s) { return s.Ix; };
    const Get Iy = [](const Settings& s) { return s.Iy; };
    const Get Omitted = [](const Settings& s) { return s.Omitted; };
    const Get Id = [](const Settings& s) { return s.Id; };
    const Get Ibit = [](const Settings& s) { return s.Ibit; };
    const Get Sizsym = [](const Settings& s) { return s.Sizsym; };
    const Get Wthlin = [](const Settings& s) { return s.Wthlin; };
    const Get Wthcal = [](const Settings& s) { return s.Wthcal; };
    const Get Wthxpl = [](const Settings& s) { return s.Wthxpl; };
    const Get Jmpsiz = [](const Settings& s) { return s.Jmpsiz; };
    // Worked limits from these cases: NumberDigits n in 1..20 gives P = max(n + 6, 10), so 7 gives
    // 13 and 3 gives 10, while other values give 13. A leading $ reads hexadecimal, so $64 gives
    // 100. OmittedRows takes the magnitude of a negative count, and -2147483648 saturates at
    // 2147483647. GraphColorBits accepts only 1, 2, 8, 15, 16, 24 and 32. The size and width keys
    // reject 0, negatives and 255 but keep 254. JumpSize keeps 0 and negative values.
    const Case cases[] = {
        {"MaxIteration", "9", 1000, Im},
        {"MaxIteration", "10", 10, Im},
        {"MaxIteration", "32000", 32000, Im},
        {"MaxIteration", "32001", 1000, Im},
        {"MaxIteration", "$64", 100, Im},
        {"MaxIteration", "100 x", 1000, Im},
        {"NumberDigits", "3", 10, P},
        {"NumberDigits", "4", 10, P},
        {"NumberDigits", "7", 13, P},
        {"NumberDigits", "20", 26, P},
        {"NumberDigits", "21", 13, P},
        {"NumberDigits", "0", 13, P},
        {"NumberDigits", "1", 10, P},
        {"NumberDigits", "ten", 13, P},
        {"DisplayDigits", "0", 5, Dd},
        {"DisplayDigits", "1", 1, Dd},
        {"DisplayDigits", "20", 20, Dd},
        {"DisplayDigits", "21", 5, Dd},
        {"ColumnX", "0", 1, Ix},
        {"ColumnX", "-2", 1, Ix},
        {"ColumnX", "1", 1, Ix},
        {"ColumnX", "7", 7, Ix},
        {"ColumnY", "0", 2, Iy},
        {"ColumnY", "3", 3, Iy},
        {"OmittedRows", "-3", 3, Omitted},
        {"OmittedRows", "0", 0, Omitted},
        {"OmittedRows", "12", 12, Omitted},
        {"OmittedRows", "1.5", 0, Omitted},
        {"OmittedRows", "-2147483648", 2147483647, Omitted},
        {"ColumnError", "0", 0, Id},
        {"ColumnError", "-1", 0, Id},
        {"ColumnError", "1", 1, Id},
        {"ColumnError", "4", 4, Id},
        {"GraphColorBits", "1", 1, Ibit},
        {"GraphColorBits", "2", 2, Ibit},
        {"GraphColorBits", "8", 8, Ibit},
        {"GraphColorBits", "15", 15, Ibit},
        {"GraphColorBits", "16", 16, Ibit},
        {"GraphColorBits", "24", 24, Ibit},
        {"GraphColorBits", "32", 32, Ibit},
        {"GraphColorBits", "3", 4, Ibit},
        {"GraphColorBits", "0", 4, Ibit},
        {"GraphColorBits", "64", 4, Ibit},
        {"SizeSymbol", "254", 254, Sizsym},
        {"SizeSymbol", "255", 4, Sizsym},
        {"SizeSymbol", "1", 1, Sizsym},
        {"SizeSymbol", "0", 4, Sizsym},
        {"WidthLine", "0", 3, Wthlin},
        {"WidthLine", "254", 254, Wthlin},
        {"WidthCalculus", "255", 1, Wthcal},
        {"WidthCalculus", "2", 2, Wthcal},
        {"WidthXplace", "254", 254, Wthxpl},
        {"WidthXplace", "-1", 1, Wthxpl},
        {"JumpSize", "62", 62, Jmpsiz},
        {"JumpSize", "63", 1, Jmpsiz},
        {"JumpSize", "0", 0, Jmpsiz},
        {"JumpSize", "-5", -5, Jmpsiz},
    };
    for (const Case& c : cases) {
        // The whole file is rewritten for each case, so only one key differs from the defaults and
        // no case leaks into the next.
        Cfg(std::string("[Tarvel]\n") + c.key + " = " + c.value + "\n");
        EXPECT_EQ(c.get(Read_all(Args({}))), c.want) << c.key << " = " << c.value;
    }
}

// The cases fit a limit of max_x div 10 that the jump must stay below. At 1019 the limit is 101,
// so 101 is rejected and becomes 1. At 1029 the limit is 102, so 101 is kept.
TEST_F(Keys, JumpSizeBelowATenthOfTheScreen) {
    Cfg("[Tarvel]\nJumpSize = 101\n");
    EXPECT_EQ(Read_all(Args({}), 1019).Jmpsiz, 1);
    EXPECT_EQ(Read_all(Args({}), 1029).Jmpsiz, 101);
}

// Any real that parses is kept, zero and negatives included, and a trailing blank is allowed. Text
// that is no number leaves the default 0.04.
TEST_F(Keys, SizingStep) {
    struct Case {
        const char* value;
        long double step;
    } cases[] = {{"0.1", 0.1L},   {"-1", -1.0L},   {"0", 0.0L},
                 {"1e-2", 0.01L}, {"step", 0.04L}, {"0.1 ", 0.1L}};
    for (const Case& c : cases) {
        Cfg(std::string("[Tarvel]\nSizingStep = ") + c.value + "\n");
        Settings s = Read_all(Args({}));
        EXPECT_EQ(s.Sizstp, c.step) << c.value;
    }
}

// Command-line values bypass the key limits: columns of 0, negative columns and a negative skip
// count are kept as given. An empty, unparsable or blank-trailed parameter leaves the file's value
// in place, while a leading blank is accepted.
TEST_F(Keys, ParametersOverrideColumns) {
    Cfg("[Tarvel]\nColumnX = 3\nColumnY = 4\nOmittedRows = -5\nColumnError = 6\n"
        "ShowCalculus = yes\nErrorValue = 0.5\n");
    // In the second case the parameter error column 0 lets ErrorValue 0.5 apply, which the file's
    // ColumnError 6 blocks in the first case. A '-' anywhere in the fourth parameter turns Dra off
    // even when that parameter is no number, as with a-b. $10 reads as 16. The file's OmittedRows
    // -5 becomes 5, but the parameter -3 stays -3.
    struct Case {
        std::vector<const char*> args;
        int Ix, Iy, K, Id;
        bool Dra;
        long double Da;
    } cases[] = {
        {{}, 3, 4, 5, 6, true, -1.0L},
        {{"d.dat", "0", "-7", "-3", "0"}, 0, -7, -3, 0, false, 0.5L},
        {{"d.dat", "", "5"}, 3, 5, 5, 6, true, -1.0L},
        {{"d.dat", "x", "$10", "a-b", "3"}, 3, 16, 5, 3, false, -1.0L},
        {{"d.dat", " 2", "2 ", "9", "-1"}, 2, 4, 9, -1, true, -1.0L},
        {{"d.dat", "1", "2", "3", "4", "5", "6", "7"}, 1, 2, 3, 4, true, -1.0L},
    };
    for (const Case& c : cases) {
        Settings s = Read_all(Args(c.args));
        // The label is the first parameter after the data file name, which is enough to tell the
        // cases apart in a failure message.
        std::string what = c.args.empty() ? "no parameters" : c.args.size() > 1 ? c.args[1] : "";
        EXPECT_EQ(s.Ix, c.Ix) << what;
        EXPECT_EQ(s.Iy, c.Iy) << what;
        EXPECT_EQ(s.Omitted, c.K) << what;
        EXPECT_EQ(s.Id, c.Id) << what;
        EXPECT_EQ(s.Dra, c.Dra) << what;
        EXPECT_EQ(s.Da, c.Da) << what;
        // The echoes carry the values finally in force, parameters included, not the file's text.
        EXPECT_EQ(s.Prms[2], std::to_string(c.Ix)) << what;
        EXPECT_EQ(s.Prms[3], std::to_string(c.Iy)) << what;
        EXPECT_EQ(s.Prms[4], std::to_string(c.K)) << what;
        EXPECT_EQ(s.Prms[5], std::to_string(c.Id)) << what;
    }
}

// ErrorValue applies only while the error column is 0. With a non-zero column or an unparsable
// value, Da is reset to -1.
TEST_F(Keys, ErrorValueOnlyWithoutErrorColumn) {
    struct Case {
        const char* file;
        long double Da;
    } cases[] = {
        {"[Tarvel]\nErrorValue = 0.5\n", 0.5L},
        {"[Tarvel]\nErrorValue = 0\n", 0.0L},
        {"[Tarvel]\nErrorValue = -2.5\n", -2.5L},
        {"[Tarvel]\nErrorValue = big\n", -1.0L},
        {"[Tarvel]\nColumnError = 3\nErrorValue = 0.5\n", -1.0L},
        {"[Tarvel]\nColumnError = 0\nErrorValue = 1e3\n", 1000.0L},
    };
    for (const Case& c : cases) {
        Cfg(c.file);
        Settings s;
        // Da starts at 7 so that each case proves Read_error_column writes Da itself instead of
        // leaving an earlier value.
        s.Da = 7.0L;
        Read_error_column(s, Args({}));
        EXPECT_EQ(s.Da, c.Da) << c.file;
    }
}

// Only the exact word NO, in any letter case, turns a switch off. NOT, N, an empty value and NO NO
// all leave it on.
TEST_F(Keys, Switches) {
    struct Case {
        const char* value;
        bool on;
    } cases[] = {{"NO", false}, {"no", false}, {"No", false}, {"NOT", true},  {"N", true},
                 {"", true},    {"YES", true}, {"nO", false}, {"NO NO", true}};
    for (const Case& c : cases) {
        Cfg(std::string("[Tarvel]\nShowCalculus = ") + c.value + "\nWriteCurve = " + c.value +
            "\n");
        Settings s = Read_all(Args({}));
        EXPECT_EQ(s.Dra, c.on) << c.value;
        EXPECT_EQ(s.Crv, c.on) << c.value;
    }
    Cfg("[Tarvel]\nShowCalculus = YES\n");
    // A '-' in the fourth parameter turns ShowCalculus off over the file's YES, whether alone or
    // after a number. A plain number leaves it on.
    EXPECT_FALSE(Read_all(Args({"d.dat", "", "", "-"})).Dra);
    EXPECT_FALSE(Read_all(Args({"d.dat", "", "", "3-"})).Dra);
    EXPECT_TRUE(Read_all(Args({"d.dat", "", "", "3"})).Dra);
}

// Only the exact text memory selects memory. Every other value, Memory and memory2 included, gives
// xwin, while driver_raw keeps the text as written.
TEST_F(Keys, Driver) {
    struct Case {
        const char* value;
        const char* driver;
    } cases[] = {{"xwin", "xwin"},   {"memory", "memory"}, {"XWIN", "xwin"},
                 {"Memory", "xwin"}, {"memory2", "xwin"},  {"?", "xwin"}};
    for (const Case& c : cases) {
        Cfg(std::string("[Tarvel]\nGraphGRXDriver = ") + c.value + "\n");
        Settings s;
        Read_driver(s);
        EXPECT_EQ(s.driver, c.driver) << c.value;
        EXPECT_EQ(s.driver_raw, c.value);
    }
}

// A resolution is a width, one x or X, then a height, with no blanks and both numbers present. No
// range check applies, so -5x0 is accepted, and a leading $ reads a number as hexadecimal.
TEST_F(Keys, Resolution) {
    struct Case {
        const char* res;
        const char* driver;
        bool ok;
        int w, h;
    } cases[] = {
        {"", "", true, 640, 480},          {"?", "", true, 640, 480},
        {"", "xwin", true, 640, 480},      {"?", "?", false, 0, 0},
        {"??", "", false, 0, 0},           {"", "??", false, 0, 0},
        {"?", "xwin", true, 640, 480},     {"800x600", "", true, 800, 600},
        {"1024X768", "", true, 1024, 768}, {"-5x0", "", true, -5, 0},
        {"800*600", "", false, 0, 0},      {"x600", "", false, 0, 0},
        {"800x", "", false, 0, 0},         {"800 x 600", "", false, 0, 0},
        {"10x20X30", "", false, 0, 0},     {"10X20x30", "", false, 0, 0},
        {"$320x$F0", "", true, 800, 240},  {"??x", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::string text = std::string("[Tarvel]\nGraphResolution = ") + c.res + "\n";
        if (*c.driver != '\0') text += std::string("GraphGRXDriver = ") + c.driver + "\n";
        Cfg(text);
        Settings s;
        // Both are zeroed so that a failed read shows as 0x0, proving a false result leaves the
        // sizes untouched.
        s.Iwp = s.Ihp = 0;
        Read_driver(s);
        EXPECT_EQ(Read_resolution(s), c.ok) << c.res << " / " << c.driver;
        EXPECT_EQ(s.Iwp, c.w) << c.res;
        EXPECT_EQ(s.Ihp, c.h) << c.res;
    }
}

// The chart is due only for the word YES in any letter case. Depths 1, 4 and 8 pass, but at depth
// 15 it is not due even with YES.
TEST_F(Keys, ColourChartSwitch) {
    struct Case {
        const char* value;
        int Ibit;
        bool due;
    } cases[] = {{"YES", 8, true},   {"yes", 1, true}, {"Yes", 4, true}, {"YES", 15, false},
                 {"YESS", 8, false}, {"Y", 8, false},  {"", 8, false}};
    for (const Case& c : cases) {
        Cfg(std::string("[Tarvel]\nGetColorCodes = ") + c.value + "\n");
        Settings s;
        s.Ibit = c.Ibit;
        EXPECT_EQ(Colour_chart_due(s), c.due) << c.value << " at " << c.Ibit;
    }
}

// File names are taken as written, a blank or a lone ? included. The exception is the output name,
// which here keeps only the text before the #.
TEST_F(Keys, TextKeys) {
    Cfg("[Tarvel]\nLogFileName = my.log\nInputFileName = ?\nOutputFileName = res#x.txt\n"
        "CalcDataFileName = c d.cal\nImageBaseFileName = Pic\n");
    Settings s;
    Read_output_name(s);
    EXPECT_EQ(Read_log_name(), "my.log");
    EXPECT_EQ(Read_input_file_name(), "?");
    EXPECT_EQ(s.out_name, "res");
    EXPECT_EQ(Read_calc_name(), "c d.cal");
    EXPECT_EQ(Read_image_base(), "Pic");
    // Read again at every call: an edit made during the run counts.
    Cfg("[Tarvel]\nImageBaseFileName = Next\n");
    EXPECT_EQ(Read_image_base(), "Next");
}

// YES alone gives a window of 1. YES followed by a positive integer, with or without blanks or
// tabs between, gives that integer, and anything else gives 0. The sixth parameter is used only
// when the key gives 0, and it must itself be a positive integer.
TEST_F(Keys, ErrorRatio) {
    struct Case {
        const char* value;   // nullptr: no key
        const char* param;   // nullptr: no sixth parameter
        int K;
    } cases[] = {
        {"YES", nullptr, 1},
        {"yes", nullptr, 1},
        {"YES 3", nullptr, 3},
        {"YES3", nullptr, 3},
        {"YES   3", nullptr, 3},
        {"YES\t3", nullptr, 3},
        {"YES 3.5", nullptr, 0},
        {"YESNO", nullptr, 0},
        {"NO", nullptr, 0},
        {"", nullptr, 0},
        {"YE", nullptr, 0},
        {"YES -2", nullptr, 0},
        {"YES 0", nullptr, 0},
        {"yes $10", nullptr, 16},
        {nullptr, "4", 4},
        {"YES 2", "5", 2},
        {"YES", "5", 1},
        {nullptr, "0", 0},
        {nullptr, "-1", 0},
        {nullptr, "word", 0},
        {nullptr, "", 0},
        {"NO", "3", 3},
        {"YES 0", "3", 3},
        // A negative half-window from the key gives way to a valid parameter.
        {"YES -2", "3", 3},
        {"YES -2", "0", 0},
    };
    for (const Case& c : cases) {
        Cfg(c.value != nullptr ? std::string("[Tarvel]\nErrorRatio = ") + c.value + "\n" : "");
        // Five parameters fill p[1] to p[5]; p[6] is then set directly, as if a sixth argument had
        // been given.
        Params prm = Args({"d.dat", "", "", "", ""});
        if (c.param != nullptr) prm.p[6] = c.param;
        Settings s;
        // The stale echo proves that Read_error_ratio overwrites Prms[6], emptying it when no
        // window results.
        s.Prms[6] = "stale";
        std::string what =
            std::string(c.value ? c.value : "(none)") + " / " + (c.param ? c.param : "(none)");
        Read_error_ratio(s, prm);
        EXPECT_EQ(s.Ratio_window, c.K) << what;
        EXPECT_EQ(s.Prms[6], c.K > 0 ? std::to_string(c.K) : "") << what;
    }
}

// Each argument after the program name goes to p[1], p[2] and so on, cut to 255 characters.
// Missing ones read as empty, and argc 0 with a null argv gives empty parameters.
TEST(Params, FromArguments) {
    std::string long_name(300, 'f');
    const char* argv[] = {"tarvelgx", long_name.c_str(), "", "3", nullptr};
    Params prm = Params_from_args(4, const_cast<char**>(argv));
    EXPECT_EQ(prm.p[1], long_name.substr(0, 255));
    EXPECT_EQ(prm.p[2], "");
    EXPECT_EQ(prm.p[3], "3");
    EXPECT_EQ(prm.p[4], "");
    EXPECT_EQ(prm.p[6], "");
    const char* many[] = {"t", "1", "2", "3", "4", "5", "6", "7", nullptr};
    prm = Params_from_args(8, const_cast<char**>(many));
    EXPECT_EQ(prm.p[6], "6");
    prm = Params_from_args(0, nullptr);
    EXPECT_EQ(prm.p[1], "");
}
