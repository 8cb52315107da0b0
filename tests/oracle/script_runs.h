// Scripts run by a calculator as the editor runs them, for the oracle tests that read back
// what a script printed.
#pragma once

#include <cstdio>
#include <string>

#include "Calculator.h"
#include "entry/line_entry.h"
#include "kscript.h"

namespace oracle {

struct ScriptRun {
    int status;
    std::string out, err;
};

inline std::string readBack(FILE *f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
    std::fclose(f);
    return s;
}

// A script run by the calculator as the editor runs it, error reports on.
inline ScriptRun runScript(Calculator &calculator, const std::string &source) {
    FILE *out = std::tmpfile();
    FILE *err = std::tmpfile();
    vm_set_error_report(1);
    vm_set_error_stream(err);
    const int status = kscriptInterpret(calculator, source, out);
    vm_set_error_stream(nullptr);
    vm_set_error_report(0);
    return {status, readBack(out), readBack(err)};
}

} // namespace oracle
