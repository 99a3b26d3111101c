// The calc file: created anew at the first request of a run with its three
// header lines, then one row of cursor values per request. Every line reaches
// the file as soon as it is written (File_put), so no row is lost when the run
// ends without closing the file. Entry points: Calc_request, Calc_close.
#include "datafiles/calcfile.hpp"

#include "datafiles/fileput.hpp"
#include "datafiles/iofail.hpp"
#include "datafiles/logfile.hpp"
#include "datafiles/numtext.hpp"
#include "datafiles/outputfile.hpp"
#include "numerics/evaluate.hpp"

namespace {

void Calc_put(Calcfile& cal, const std::string& line) { File_put(cal.f, line, cal.name); }

void Calc_create(Calcfile& cal, const std::string& name, int P, const std::string (&Prms)[7]) {
    cal.name = name.empty() ? "tarvel.cal" : name;
    cal.f = std::fopen(cal.name.c_str(), "w");
    if (!cal.f) Io_failure("create", cal.name);
    Calc_put(cal, std::string(Version_text) + " calculated the next user required values \n");
    Calc_put(cal, "(with the \"" + Prms[1] + " x" + Prms[2] + " y" + Prms[3] + " r" + Prms[4] +
                      " e" + Prms[5] + " " + Prms[6] + "\" parameters):\n");
    Calc_put(cal, Head_line(Curve_heads, P) + "\n");
    cal.Cal = true;
}

}   // namespace

long double Calc_request(Calcfile& cal, const std::string& name, int P,
                         const std::string (&Prms)[7], long double Xr, const Tables& t,
                         Splinevalues& Dv) {
    if (!cal.Cal) Calc_create(cal, name, P, Prms);
    long double Yr = Value(t, Xr, Dv);
    std::string row = Realtext(Xr, P);
    for (long double v : {Yr, Dv.d1, Dv.d2, Dv.d3, Dv.integral}) {
        row += ' ';
        row += Realtext(v, P);
    }
    Calc_put(cal, row + "\n");
    return Yr;
}

void Calc_close(Calcfile& cal) {
    if (!cal.Cal || !cal.f) return;
    std::FILE* f = cal.f;
    cal.f = nullptr;
    cal.Cal = false;
    if (std::fclose(f) != 0) Io_failure("close", cal.name);
}
