// Helpers of the scanner, command-line and signature tests: scanners over strings, and the shared
// child runs, position prefixes and scratch directories under the names these tests use.
#pragma once

#include "termtool/lib/scanner.h"
#include "termtool/lib/stream.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/termtool_lib/ondrik_child.h"

namespace scan_test {

using ondrik_test::ChildResult;
using ondrik_test::RunChild;
using ondrik_test::StringPos;
using tests::support::TempDir;

/// A scanner over `text` (comments kept unless `drop_comments`).
inline termtool::lib::Scanner* StringScanner(const char* text, bool drop_comments = false) {
    return termtool::lib::CreateScanner(
        termtool::lib::StreamTypeUserString, text, drop_comments, nullptr);
}

}  // namespace scan_test
