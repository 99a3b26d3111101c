// The compact screen text of an extended real.
#pragma once
#include <string>

std::string Shortnumber(long double number, int digits);
