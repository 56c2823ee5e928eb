// The set-up of the Checker pass: the article's reference counts (".ref"), the explanations file
// ".bex", the part of the environment the checker needs, the tables the replay and the inference
// checker work on, and the library theorems and schemes that the article cites.
#pragma once

#include <memory>
#include <string>

#include "checker/base/int_containers.h"
#include "checker/base/xml_names.h"
#include "checker/repr/corr_obj.h"
#include "checker/repr/lexem_list.h"
#include "checker/repr/vrf_writer.h"

namespace checker::checker {

/// Uses of library schemes, theorems and definitional theorems by (article, item). The
/// theorem counts live only while ".eth" is read; the scheme counts stay for the pass.
extern std::unique_ptr<base::BinIntFunc> gSchemeRefCounts;
extern std::unique_ptr<base::BinIntFunc> gTheoremRefCounts;
extern std::unique_ptr<base::BinIntFunc> gDefTheoremRefCounts;

/// Equality expansions (EqualsDefObj) under ('K', functor number), and functor identify
/// registrations (ExpConstrDefObj, borrowed from gIdentifyRegs) under ('K', base number).
extern std::unique_ptr<repr::MLexemAndListList> gEqualsExpansions;
extern std::unique_ptr<repr::MLexemAndListList> gFuncIdentifications;
/// Functors that the ground-term expansion skips; it stays empty.
extern std::unique_ptr<base::IntSet> gNoExpandFuncs;

/// Opens an explanations file (ArticleName + extension) with its stylesheet line and the start
/// tag of its root: aid the article's identifier, qovfiles the library directory encoded.
void OpenExplanations(repr::OutVRFFileObj& writer,
                      const std::string& extension,
                      base::TXMLElemKind root);

/// Reads ".ref" (schemes, theorems, definitional theorems), then LoadCheckerEnvironment(false).
void PrepareCheckerPass();
/// Opens ".bex" with its root start tag, loads the environment, derives the expansion tables,
/// replaces the environment's ground terms, creates the proposition and private-functor lists
/// and reads the cited theorems and, unless skipSchemes, the cited schemes.
void LoadCheckerEnvironment(bool skipSchemes);
/// The theorem tables from ".eth" and, unless skipSchemes, the scheme table from ".esh", each
/// with its sentinel; only the items that the reference counts name are read.
void LoadTheoremsAndSchemes(bool skipSchemes);
/// The inferred-constant replacement on the built-in types, the result and prefix types of the
/// constructors and the consequents of the three cluster lists.
void InferConstInEnvironment();

/// Adds the functor numbers of the term (for a redefinition also the base number) to the set;
/// internal error 2853 for a term kind without a rule.
void CollectTrmFunctors(const repr::TrmObj& t, base::NatSet& into);
void CollectTrmListFunctors(repr::TrmList list, base::NatSet& into);

/// Frees what the set-up and the replay left: the tables of this pass, the block stack and the
/// environment. Safe to call when nothing was set up.
void DisposeCheckerPass();

}  // namespace checker::checker
