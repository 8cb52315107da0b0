// The equation solvers: closed forms of degree 1 to 3, linear Diophantine equations, and the
// 24 game.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <vector>

class BigNumber;

// Coefficient lists run by power (element i multiplies x^i); absent elements count as "0".
int solve_linear_equation(BigNumber &bn, const std::vector<std::string> &coefficients, std::string &root,
                          std::ostream &out);
int solve_eqn_of_deg2(BigNumber &bn, const std::vector<std::string> &coefficients,
                      std::vector<std::string> &roots, std::ostream &out);
int solve_cubic_equation(BigNumber &bn, const std::vector<std::string> &coefficients,
                         std::vector<std::string> &roots, std::ostream &out);
// Writes every 24-game template that the four number texts make equal to the target.
int solve24Templates(BigNumber &bn, const std::array<std::string, 4> &numbers, const std::string &target,
                     std::ostream &out);

// Solves a*x + b*y = c in integers and prints the worked solution (the Euclid lines, the
// quotients, a check of the particular solution, the general solution in t). Returns 0
// when there is no solution or the texts are not integers, 1 otherwise.
int solve_linear_diophantine2(const std::string &a, const std::string &b, std::ostream &out,
                              const std::string &c);

// Solves a1*X1 + ... + aK*XK = b in integers by successive reduction: prints the equation
// and the expression of the last variable, and fills `lines` with the substitutions that
// lead back to X1 ... XK. Returns 1 when it answered, 0 for an empty or non-integer input.
int solve_indefinite_equation(const std::vector<std::string> &coefficients, const std::string &b,
                              std::vector<std::string> &lines, std::ostream &out);

// The expression templates of the 24 game over the letters a, b, c and d, in their fixed
// order (built once from the table's rows and letter words).
const std::vector<std::string> &game24_templates();
