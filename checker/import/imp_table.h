// The table of imported library articles: importing an article reads the constructors files
// of the articles of its signature that are not yet known, renumbers their constructors into
// the global numbering and appends them to ConstrTable; cutting off only counts the
// constructors of missing articles and prepares the maps for a file of a given signature.
// Article names are compared upper-cased, as the table holds them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "checker/base/errors.h"
#include "checker/base/int_containers.h"
#include "checker/repr/constr_counter.h"
#include "checker/repr/constr_table.h"

namespace checker::import {

class ImpObj;

/// The most articles the table takes.
inline constexpr int32_t kMaxImpCount = 400;

/// Imported articles, 0 to kMaxImpCount.
extern int32_t ImpCount;
/// Entries 1 to ImpCount: an article's upper-case name and the counts of all constructors
/// before it (its base); entry ImpCount + 1 holds the totals after the last one.
extern std::array<std::unique_ptr<repr::ImpConstrObj>, kMaxImpCount + 2> ImpTable;
/// The running constructor counts of all imported articles.
extern std::array<int32_t, repr::kConstrKindCount> ConstrTotals;
/// Entry 0 holds 0; entries 1, 2, ... the table indexes of the signature being handled.
extern base::NatSeq ImpSignature;
/// ImpCount before the current operation added articles.
extern int32_t FirstNewImp;
/// ImpCount when the last CutOff began.
extern int32_t CutOffStart;

/// An empty table (the entries freed) and a new signature holding only 0.
void InitImpTable();
/// Frees the entries of the table.
void DoneImpTable();
/// The totals := 0.
void ClearConstrTotals();
/// A new last article of the upper-cased name with counts 0, appended to ImpSignature; more
/// than kMaxImpCount ends the run with overflow 922.
void AddImpArticle(const std::string& name);
/// The index of the article whose constructors of the kind letter include nr, or 0.
int32_t ArticleOfConstr(char kindLetter, int32_t nr);
/// The index of the article of that name (compared upper-cased) among 1 to last, or 0.
int32_t FindImpArticle(const std::string& name, int32_t last);
/// Appends to each map of ConstrRenumber the global numbers of article j's constructors.
void AppendArticleConstrs(int32_t j);
/// Reads the signature of the article's constructors file into ImpSignature, adding the
/// articles not yet known.
void ReadImpSignature(const std::string& name);
/// Loads the constructors of the articles FirstNewImp + 1 to ImpCount into ConstrTable.
void LoadNewArticles();
/// Imports the article with its whole signature; the article itself comes last.
void ImportArticle(const std::string& name);
/// Counts the constructors of the articles FirstNewImp + 1 to ImpCount.
void CountNewArticles();
/// Prepares the maps for a file of the article whose signature `obj` holds, adding and
/// counting the articles not yet known.
void CutOff(const std::string& articleName, const ImpObj& obj);
/// Forgets the articles CutOff added, restores the totals and disposes of the maps.
void CutOffEnd();
/// Sets the current position and ends the run with internal error `code`.
[[noreturn]] void ImportStop(int code, base::Position pos, const std::string& articleName);

}  // namespace checker::import
