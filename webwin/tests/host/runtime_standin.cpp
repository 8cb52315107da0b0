// Stands in for a JavaScript runtime (deno, node or bun, by the name it is copied to) where the
// real one cannot run: answers the version check, and for a script run prints its name, each
// argument it was handed and the variables the bridge sets, then a line on standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char **argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-v") == 0 || std::strcmp(argv[1], "--version") == 0)) {
        std::puts("0.0.0-standin");
        return 0;
    }
    std::printf("program %s\n", std::filesystem::path(argv[0]).stem().string().c_str());
    for (int i = 1; i < argc; ++i) std::printf("arg [%s]\n", argv[i]);
    for (const char *name : {"NO_COLOR", "DENO_NO_UPDATE_CHECK"}) {
        const char *value = std::getenv(name);
        std::printf("%s %s\n", name, value == nullptr ? "-" : value);
    }
    std::fflush(stdout);
    std::fputs("error line\n", stderr);
    return 0;
}
