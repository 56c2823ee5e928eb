// Temporary stand-in so the tree links; the term library's error module replaces it.
namespace termtool::lib {}
