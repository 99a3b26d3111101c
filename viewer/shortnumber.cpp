// Shortnumber: the compact screen text of an extended real. It starts from the
// exponent form of Realtext, strips what carries no information, and takes the
// plain positional form when that is strictly shorter and the exponent is
// within -35..35. Pure; no side effects.
#include "viewer/shortnumber.hpp"

#include <string>
#include "config/lookup.hpp"
#include "datafiles/numtext.hpp"

namespace {

// Exponent form without the sign place, trailing mantissa zeros and leading
// exponent zeros; "E+" and the exponent vanish when it is 0. mant receives the
// mantissa (with its "-"), and exp the exponent; false when there is no "E".
bool Strip_exponent_form(std::string& t, std::string& mant, int& exp) {
    std::size_t front = 0;
    while (front < t.size() && (t[front] == ' ' || t[front] == '+')) ++front;
    t.erase(0, front);
    std::size_t e = t.find('E');
    if (e == std::string::npos) return false;
    std::size_t m = e;
    while (m > 0 && t[m - 1] == '0') --m;
    if (m > 0 && t[m - 1] == '.') --m;
    t.erase(m, e - m);
    e = m;
    std::size_t d = e + 2;   // first exponent digit, after "E+" or "E-"
    std::size_t z = d;
    while (z < t.size() && t[z] == '0') ++z;
    t.erase(d, z - d);
    mant = t.substr(0, e);
    if (d == t.size()) {   // the exponent was 0
        t.erase(e);
        exp = 0;
        return true;
    }
    if (!Textinteger(std::string_view(t).substr(e + 1), exp)) exp = 0;
    return true;
}

std::string Positional(std::string mant, int exp, int digits) {
    bool negative = !mant.empty() && mant[0] == '-';
    if (negative) mant.erase(0, 1);
    char d1 = mant.empty() ? '0' : mant[0];
    std::string frac = mant.size() > 2 ? mant.substr(2) : std::string();
    std::string t;
    if (exp <= -2) {
        t = "0." + std::string(-exp - 1, '0') + d1 + frac;
    } else if (exp == -1) {
        t = std::string("0.") + d1 + frac;
    } else {
        std::string s = d1 + frac + std::string(35, '0');
        s.insert(s.begin() + exp + 1, '.');
        t = exp + 1 >= digits ? s.substr(0, exp + 1) : s.substr(0, std::size_t(digits) + 1);
    }
    if (negative) t.insert(t.begin(), '-');
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    return t;
}

}   // namespace

std::string Shortnumber(long double number, int digits) {
    std::string t = Strupcase(Realtext(number, digits + 6));
    std::string mant;
    int exp = 0;
    if (!Strip_exponent_form(t, mant, exp)) {
        // Not a number or an infinity: its text has no exponent.
        if (t == "NAN") return "NaN";
        return t == "-INF" ? "-Inf" : "Inf";
    }
    if (exp == 0 || exp < -35 || exp > 35) return t;
    std::string p = Positional(mant, exp, digits);
    return p.size() < t.size() ? p : t;
}
