// Clause evaluations: a record of n (priority, heuristic value) entries, each with the links of
// its place in the evaluation tree of its index, and the splay trees (one per evaluation index)
// that order the records by priority, heuristic value and date, so that the best clause of an
// index is the leftmost record of its tree. A record is a node of all n trees at once.
#pragma once

#include <cstdint>
#include <cstdio>

namespace termtool::lib {
struct PStack;
}

namespace termtool::clauses {

struct Clause;
struct Evals;

/// Entry i of an Evals record, with its links in the tree of evaluation index i.
struct EvalEntry {
    int64_t priority;
    float heuristic;
    Evals* left;
    Evals* right;
};

/// Header of an evaluation record; `eval_no` entries follow it in the same block.
struct Evals {
    int eval_no;
    uint64_t date;
    Clause* owner;
    EvalEntry entries[1];
};

/// Creation stamp source of Evals records (starts at 0).
extern uint64_t EvaluationCounter;

/// A record for `n` >= 1 evaluations, entries zeroed; its date is the current
/// EvaluationCounter, which grows by 1. Owner and entries are the caller's to fill.
Evals* EvalsAlloc(int n);
/// Releases the record; none is ignored.
void EvalsFree(Evals* evals);

/// The root of the tree of one evaluation index (none when empty).
using EvalTree = Evals*;

/// "[%3ld:%.10f:%ld]" of entry i (priority, heuristic value, the record's date).
void EvalPrint(FILE* out, const Evals* evals, int i);
/// "/*", EvalPrint, "*/".
void EvalPrintComment(FILE* out, const Evals* evals, int i);
/// EvalPrint of every entry from 0 to n-1.
void EvalListPrint(FILE* out, const Evals* evals);
/// "/*", EvalListPrint, "*/".
void EvalListPrintComment(FILE* out, const Evals* evals);
/// Every entry's priority := p.
void EvalListSetPriority(Evals* evals, int64_t p);
/// Every entry's priority += d.
void EvalListChangePriority(Evals* evals, int64_t d);

/// Order of index i: priority, then (records of different dates) heuristic value, then date;
/// two records with the same priority and date are the same record (0).
int64_t EvalCompare(const Evals* a, const Evals* b, int i);
/// Whether a comes after b in the order of index i (unordered heuristic values: false).
bool EvalGreater(const Evals* a, const Evals* b, int i);

/// Inserts the record into the tree of index i: none when inserted, else the record already
/// there that compares equal (the tree is then unchanged).
Evals* EvalTreeInsert(EvalTree* root, Evals* evals, int i);
/// The record of the tree with the same priority in entry i and the same date, or none.
Evals* EvalTreeFind(EvalTree* root, Evals* evals, int i);
/// Removes the record (same priority and date) from the tree of index i and returns it, or none.
Evals* EvalTreeExtractEntry(EvalTree* root, Evals* evals, int i);
/// EvalTreeExtractEntry, then frees the record; whether it was there.
bool EvalTreeDeleteEntry(EvalTree* root, Evals* evals, int i);
/// The leftmost record (no splaying), or none.
Evals* EvalTreeFindSmallest(EvalTree root, int i);
/// A stack holding the leftmost path of the tree; release with PStackRelease.
termtool::lib::PStack* EvalTreeTraverseInit(EvalTree root, int i);
/// The next record in ascending order, or none.
Evals* EvalTreeTraverseNext(termtool::lib::PStack* stack, int i);
/// For every record in ascending order of index i: "/*", its entry list, "*/" and a newline.
void EvalTreePrintInOrder(FILE* out, EvalTree root, int i);

}  // namespace termtool::clauses
