// Records the errors reported while a test runs, in place of the errors file.
#pragma once

#include <string>
#include <vector>

#include "checker/base/errors.h"

namespace parser_test {

/// While it lives, every reported error is appended to Errors() as "line col code".
class ErrorRecorder {
public:
    ErrorRecorder() : m_saved(checker::base::ErrorHook) {
        Current() = this;
        checker::base::ErrorHook = &Record;
    }

    ~ErrorRecorder() {
        checker::base::ErrorHook = m_saved;
        Current() = nullptr;
    }

    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    const std::vector<std::string>& Errors() const { return m_errors; }

    /// The codes alone, in order.
    std::vector<int> Codes() const { return m_codes; }

private:
    static ErrorRecorder*& Current() {
        static ErrorRecorder* current = nullptr;
        return current;
    }

    static void Record(checker::base::Position pos, int code) {
        ErrorRecorder* r = Current();
        r->m_errors.push_back(std::to_string(pos.Line) + " " + std::to_string(pos.Col) + " " +
                              std::to_string(code));
        r->m_codes.push_back(code);
    }

    checker::base::ErrorHookProc m_saved;
    std::vector<std::string> m_errors;
    std::vector<int> m_codes;
};

}  // namespace parser_test
