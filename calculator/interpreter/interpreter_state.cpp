/*
 * Builds the global list of type names that the type codes 0 to 5 index.
 */
#include "interpreter/interpreter_state.h"

#include <iterator>

static const char *const kTypeNames[] = {"int", "float", "double", "std::string", "bool", "matrix"};
const std::vector<std::string> type_names(std::begin(kTypeNames), std::end(kTypeNames));

