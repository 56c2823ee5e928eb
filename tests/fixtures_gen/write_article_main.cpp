// Front end of the article fixture writer for end-to-end cases:
// qov_write_article <description file | -> <base name>.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/fixtures_gen/article_fixtures.h"

// Reads a whole article description from a file or standard input and passes it with the base name
// to WriteArticleFixture, returning 0 on success and 2 for wrong usage, unreadable input or a
// std::exception from the writer.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: qov_write_article <description file | -> <base name>\n";
        return 2;
    }
    std::string text;
    if (std::string(argv[1]) == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(argv[1], std::ios::binary);
        // Without this check a file that failed to open would pass as an empty description.
        if (!in) {
            std::cerr << "qov_write_article: cannot read " << argv[1] << "\n";
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    try {
        tests::fixtures::WriteArticleFixture(text, argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "qov_write_article: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
