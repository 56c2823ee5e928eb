// Temporary stand-in so the tree links; the clause layer replaces it.
namespace termtool::clauses {}
