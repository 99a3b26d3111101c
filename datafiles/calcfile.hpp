// The calc file: one row of cursor values per request, the header at the first.
#pragma once
#include <cstdio>
#include <string>
#include "numerics/tables.hpp"

struct Calcfile {
    std::FILE* f = nullptr;
    bool Cal = false;   // the header has been written
    std::string name;
};

// name is used only at the first request (empty gives "tarvel.cal").
void Calc_request(Calcfile& cal, const std::string& name, int P, const std::string (&Prms)[7],
                  long double Xr, const Tables& t, Splinevalues& Dv);
void Calc_close(Calcfile& cal);
