// Writes a named environment fixture into a folder: qov_fixture <name> <folder> gives the
// files <folder>/<name>.ere, .atr, .ecl, .eno, .eth, .esh (and .dfs, .eid when it has them).
#include <cstdio>
#include <exception>
#include <string>

#include "checker/base/modules.h"
#include "tests/fixtures_gen/env_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qov_fixture <name> <folder>\n");
        return 2;
    }
    try {
        tests::fixtures::EnvFixture env = tests::fixtures::NamedEnvFixture(argv[1]);
        tests::fixtures::WriteEnvFixture(env, std::string(argv[2]) + "/" + argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qov_fixture: %s\n", e.what());
        return 1;
    }
    return 0;
}
