// The calc file: created anew at the first request of a run with its three
// header lines, then one row of cursor values per request. Every line reaches
// the file as soon as it is written (File_put), so no row is lost when the run
// ends without closing the file. Entry points: Calc_request, Calc_close.
#include "datafiles/calcfile.hpp"

#include "datafiles/fileput.hpp"
#include "datafiles/iofail.hpp"
#include "datafiles/logfile.hpp"
#include "datafiles/outputfile.hpp"
#include "numerics/evaluate.hpp"

namespace {

void Calc_put(Calcfile& cal, std::string_view line) { File_put(cal.f, line, cal.name); }

void Calc_create(Calcfile& cal, const std::string& name, int P, const std::string (&Prms)[7]) {
    cal.name = name.empty() ? "tarvel.cal" : name;
    cal.f = std::fopen(cal.name.c_str(), "w");
    if (!cal.f) Io_failure("create", cal.name);
    Calc_put(cal, std::string(Version_text) + " calculated the next user required values \n");
    Calc_put(cal, "(with the \"" + Parameter_echo(Prms) + "\" parameters):\n");
    Calc_put(cal, Head_line(Curve_heads, P) + "\n");
    cal.Cal = true;
}

}   // namespace

void Calc_request(Calcfile& cal, const std::string& name, int P, const std::string (&Prms)[7],
                  long double Xr, const Tables& t, Splinevalues& Dv) {
    if (!cal.Cal) Calc_create(cal, name, P, Prms);
    // A row of the output file's curve table at the cursor.
    Value(t, Xr, Dv);
    char row[Row_room];
    Calc_put(cal, {row, std::size_t(Curve_row_text(row, P, Xr, Dv))});
}

void Calc_close(Calcfile& cal) {
    if (!cal.Cal || !cal.f) return;
    std::FILE* f = cal.f;
    cal.f = nullptr;
    cal.Cal = false;
    if (std::fclose(f) != 0) Io_failure("close", cal.name);
}
