// Numeric functions of the command language.
#pragma once

namespace talvex::lib {

double intNumber(double x); // toward zero with a 1e-10 tolerance
double intAway(double x);   // away from zero
double roundAway(double x, double places);
double roundDown(double x, double places);
double modNumber(double a, double b); // integer remainder with the sign of a; b = 0 gives 0

} // namespace talvex::lib
