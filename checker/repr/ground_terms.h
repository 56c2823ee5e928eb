// Evaluation of ground terms: before the Checker pass compares the terms of an inference, every
// ground (variable-free) subterm is replaced by an inferred constant, a 'D' term whose number is
// the term's entry in gInferredConsts, so that equal ground terms become one constant. While an
// entry is made, numerals and the built-in arithmetic get their exact values (the arithmetic
// writes its evaluation records into ".bex"), and the constants equal to the term through
// equality expansions and identify registrations are collected.
#pragma once

#include <cstdint>
#include <memory>

#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {

class EqualsDefObj;

/// Replaces every ground subterm of the formula in place. A formula kind without a walk ends
/// the run with internal error 2843.
void InferConstInFormula(FrmObj& f);
/// Replaces the ground subterms of both adjective collections and of the arguments.
void InferConstInType(TypObj& type);
/// InferConstInType on every type of the list.
void InferConstInTypeList(base::MList& types);
/// Rebuilds the collection with every adjective's arguments walked.
void InferConstInAttrs(OwnedAttrColl& attrs);
/// Replaces t in place: a ground term becomes its inferred constant. A term kind without a
/// walk ends the run with internal error 2845.
void InferConstInTerm(OwnedTrm& t);

/// The expansion term of the equality expansion instantiated on the functor term t's
/// arguments when the loci types fit, else null. Arguments beyond the essentials: internal
/// assertion 2553.
OwnedTrm InstantiateEqualsDef(const EqualsDefObj& def, const TrmObj& t);
/// The same on an argument list (borrowed), e.g. the base arguments of a redefinition.
OwnedTrm InstantiateEqualsDef(const EqualsDefObj& def, TrmList args);

/// Functors whose equality expansions and identifications are being walked.
extern base::IntSet UnderExpansion;

}  // namespace checker::repr
