// Command-line front end of the fixture generator, for end-to-end cases whose environment files
// must exist on disk before the program runs:
//   qov_write_fixtures <vocabulary description file> <base name>
// writes <base>.dct, <base>.prf and <base>.frm; "-" reads the description from standard input.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/fixtures_gen/lexical_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qov_write_fixtures <vocabulary description file | -> <base name>\n";
        return 2;
    }
    std::string description;
    const std::string source = argv[1];
    if (source == "-") {
        description.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::cerr << "qov_write_fixtures: cannot read " << source << "\n";
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        description = text.str();
    }
    try {
        tests::fixtures::VocabularyFixture(description).WriteFiles(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "qov_write_fixtures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
