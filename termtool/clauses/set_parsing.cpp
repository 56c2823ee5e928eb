// Reading problem files statement by statement, with includes, include selections, include
// cycle detection and the end-of-file check of included files.
#include "termtool/clauses/set_parsing.h"

#include <sys/stat.h>

#include <vector>

#include "termtool/clauses/eqn_parse.h"
#include "termtool/clauses/inference_doc.h"
#include "termtool/lib/dstr.h"
#include "termtool/lib/errors.h"
#include "termtool/lib/output.h"
#include "termtool/lib/scanner.h"
#include "termtool/lib/term_bank.h"

namespace termtool::clauses {

using namespace termtool::lib;

namespace {

/// What a statement keyword starts: kFOF is a formula statement of the keyword "fof".
enum class StatementKind { kNone, kInclude, kFormula, kFOF, kClause };

/// The statement the current token starts: the keywords "include", "input_formula|fof" and
/// "input_clause|cnf", told apart by their length first so that no word list is read.
StatementKind statementKindOf(Scanner* in) {
    const Token* tok = AktToken(in);
    if (!TestTok(tok, Identifier)) {
        return StatementKind::kNone;
    }
    // "fof", the keyword of most statements, is tested before the other lengths.
    if (TokenIsWord(tok, "fof")) {
        return StatementKind::kFOF;
    }
    switch (DStrLen(tok->literal)) {
        case 3:
            return TokenIsWord(tok, "cnf") ? StatementKind::kClause : StatementKind::kNone;
        case 7:
            return TokenIsWord(tok, "include") ? StatementKind::kInclude : StatementKind::kNone;
        case 12:
            return TokenIsWord(tok, "input_clause") ? StatementKind::kClause : StatementKind::kNone;
        case 13:
            return TokenIsWord(tok, "input_formula") ? StatementKind::kFormula
                                                     : StatementKind::kNone;
        default:
            return StatementKind::kNone;
    }
}

struct FileId {
    dev_t dev;
    ino_t ino;
};

/// Files of the include chain being read, outermost first.
std::vector<FileId> open_chain;

/// The device and inode of the file `in` reads; false for texts and unknown files.
bool fileIdOf(Scanner* in, FileId* id) {
    Stream* s = in->streams;
    if (s == nullptr || s->stream_type != StreamTypeFile || s->file == nullptr) {
        return false;
    }
    struct stat st;
    if (fstat(fileno(s->file), &st) != 0) {
        return false;
    }
    id->dev = st.st_dev;
    id->ino = st.st_ino;
    return true;
}

/// Ends with a syntax error at the include statement when `inc` would reopen a file of the
/// chain or nest includes too deeply.
void checkInclude(Scanner* inc) {
    const char* origin = inc->include_origin ? inc->include_origin : "";
    const char* name = inc->streams ? StreamName(inc->streams) : "";
    if (open_chain.size() >= static_cast<size_t>(kMaxIncludeDepth)) {
        Error(ErrStrPrintf("%s Include statement for %s nested deeper than %d levels",
                           origin,
                           name,
                           kMaxIncludeDepth),
              kExitSyntaxError);
    }
    FileId id;
    if (!fileIdOf(inc, &id)) {
        return;
    }
    // An output file named by -o that an include statement reads was emptied when the output
    // was opened: the run cannot give the facts asked for, so it must not end as a success.
    struct stat out;
    if (GlobalOut != nullptr && GlobalOut != stdout && fstat(fileno(GlobalOut), &out) == 0 &&
        out.st_dev == id.dev && out.st_ino == id.ino) {
        Error(ErrStrPrintf("%s Output file %s is also an input file", origin, name),
              kExitUsageError);
    }
    for (const FileId& open : open_chain) {
        if (open.dev == id.dev && open.ino == id.ino) {
            Error(ErrStrPrintf("%s Include cycle: %s is already being read", origin, name),
                  kExitSyntaxError);
        }
    }
}

/// Deletes with `delete_entry` every member of the ring of `anchor` whose name is not in the
/// selection, and marks the selected names that were found (val1 1).
template <class Item, class DeleteEntry>
void keepSelected(Item* anchor, StrTreeCell*& selection, DeleteEntry delete_entry) {
    for (Item* item = anchor->succ; item != anchor;) {
        Item* next = item->succ;
        StrTreeCell* cell =
            (item->info && item->info->name) ? StrTreeFind(selection, item->info->name) : nullptr;
        if (cell) {
            cell->val1.i_val = 1;
        } else {
            delete_entry(item);
        }
        item = next;
    }
}

/// Keeps only the members named in the selection and ends with status 8 when a selected name
/// was not found.
void applySelection(Scanner* in,
                    ClauseSet* clauses,
                    FormulaSet* formulas,
                    StrTreeCell*& selection) {
    keepSelected(formulas->anchor, selection, FormulaSetDeleteEntry);
    keepSelected(clauses->anchor, selection, ClauseSetDeleteEntry);
    DStr* missing = DStrAlloc();
    PStack* walk = StrTreeTraverseInit(selection);
    while (StrTreeCell* cell = StrTreeTraverseNext(walk)) {
        if (cell->val1.i_val == 0) {
            if (DStrLen(missing) > 0) {
                DStrAppendStr(missing, ", ");
            }
            DStrAppendStr(missing, cell->key);
        }
    }
    PStackRelease(walk);
    if (DStrLen(missing) > 0) {
        DStr* msg = DStrAlloc();
        if (in->include_origin) {
            DStrAppendStr(msg, in->include_origin);
            DStrAppendStr(msg, " ");
        }
        DStrAppendStr(msg,
                      "\"include\" statement cannot find the following requested "
                      "clauses/formulae in ");
        DStrAppendStr(msg, in->streams ? StreamName(in->streams) : "");
        DStrAppendStr(msg, ": ");
        DStrAppendDStr(msg, missing);
        Error(DStrView(msg), kExitIncludeSelectionError);
    }
    DStrFree(missing);
}

}  // namespace

namespace {

/// The statements of a file in the TPTP or TSTP format, as FormulaAndClauseSetParse reads them.
/// Out of line, so that the memo scope around it costs the statement loop no register.
[[gnu::noinline]] long readStatements(Scanner* in,
                                      ClauseSet* clauses,
                                      FormulaSet* formulas,
                                      TermBank* terms,
                                      StrTreeCell** selection) {
    FileId self;
    bool registered = fileIdOf(in, &self);
    if (registered) {
        open_chain.push_back(self);
    }
    // Whether fof statements go the inline way below: neither the scanner's format nor the
    // options change while the file is read, so this is tested once instead of per statement.
    const bool inline_fof = ScannerGetFormat(in) != TPTPFormat && !ClausesHaveDisjointVariables &&
                            FormulaTermEncoding != 0;
    long count = 0;
    for (StatementKind kind; (kind = statementKindOf(in)) != StatementKind::kNone;) {
        if (kind == StatementKind::kInclude) {
            StrTreeCell* names = nullptr;
            Scanner* inc = ScannerParseInclude(in, &names);
            checkInclude(inc);
            ClauseSet* inc_clauses = ClauseSetAlloc();
            FormulaSet* inc_formulas = FormulaSetAlloc();
            count += FormulaAndClauseSetParse(inc, inc_clauses, inc_formulas, terms, &names);
            // An included file must end after its statements, like a top-level file.
            CheckInpTok(inc, TokEnd);
            DestroyScanner(inc);
            StrTreeFree(names);
            ClauseSetInsertSet(clauses, inc_clauses);
            FormulaSetInsertSet(formulas, inc_formulas);
            ClauseSetFree(inc_clauses);
            FormulaSetFree(inc_formulas);
        } else if (kind == StatementKind::kFOF && inline_fof) {
            // WFormulaParse's steps for a fof statement, inline (every statement of most files
            // comes here), without testing the keyword again. LOP input never comes here, and
            // "fof" in the TPTP format goes to WFormulaParse, which refuses it; so do the
            // statements read with the options that WFormulaParse serves.
            StatementStart start = statementStartAt(in);
            NextToken(in);
            FormulaSetInsert(formulas, readFOFStatementAfterKeyword<true>(in, terms, start));
            count++;
        } else if (kind == StatementKind::kFormula || kind == StatementKind::kFOF) {
            FormulaSetInsert(formulas, WFormulaParse(in, terms));
            count++;
        } else {
            ClauseSetInsert(clauses, ClauseParse(in, terms));
            count++;
        }
    }
    if (selection && *selection) {
        applySelection(in, clauses, formulas, *selection);
    }
    if (registered) {
        open_chain.pop_back();
    }
    return count;
}

}  // namespace

long FormulaAndClauseSetParse(Scanner* in,
                              ClauseSet* clauses,
                              FormulaSet* formulas,
                              TermBank* terms,
                              StrTreeCell** selection) {
    if (ScannerGetFormat(in) == LOPFormat) {
        return ClauseSetParseList(in, clauses, terms);
    }
    // The atoms of the file (and of the files it includes) share the memo of their encodings.
    eqn_parse::AtomMemoScope memo(terms);
    return readStatements(in, clauses, formulas, terms, selection);
}

void FormulaSetDocInital(FILE*, long level, FormulaSet* set) {
    if (level < 2) {
        return;
    }
    for (WFormula* f = set->anchor->succ; f != set->anchor; f = f->succ) {
        DocFormulaCreation(GlobalOut, OutputLevel, f, kDocInitial, nullptr);
    }
}

}  // namespace termtool::clauses
