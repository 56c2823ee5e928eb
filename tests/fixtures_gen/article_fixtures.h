// The article part of the tests' fixture generator: an analysed article described one element
// per line (the grammar is in README.md beside this file) written as the files the Checker pass
// reads: NAME.xml through the representation's writer, NAME.ref with the reference counts, an
// empty NAME.qov, the environment files of the named environment, and, when the description
// has them, the library theorems (.eth) and schemes (.esh) through the library writer.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tests::fixtures {

/// A description that breaks the grammar (an unbalanced brace, an unknown prefix form).
class ArticleFixtureError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Writes the files of the described article as `base` plus each extension (base is a path
/// without extension; its last component is the article's name). Also writes the library
/// directory `<folder of base>/lib/` holding qax.ini (release 7, version 8).
void WriteArticleFixture(std::string_view description, const std::string& base);

}  // namespace tests::fixtures
