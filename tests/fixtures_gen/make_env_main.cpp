// The fixture generator as a program, for the end-to-end cases: reads a vocabulary description
// from standard input and writes <base>.dct, <base>.prf and <base>.frm.
// Usage: qov_make_env <base>
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include "tests/fixtures_gen/lexical_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <base>\n", argv[0]);
        return 2;
    }
    try {
        const std::string description((std::istreambuf_iterator<char>(std::cin)),
                                      std::istreambuf_iterator<char>());
        tests::fixtures::VocabularyFixture(description).WriteFiles(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
