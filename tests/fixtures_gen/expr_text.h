// A tiny text form of terms, types and formulas for test data, so that a fixture reads like
// what it means. Terms: A1 (locus), B1, C1, D1, N7 (numeral), X1, Z1, it, ? (incorrect),
// K3(t,...), U1(...), G1(...), F1(...), Fr(T;...;T|sample|formula) (Fraenkel). Types:
// adjectives, then the radix: "V1 -V2 V3(A1) M2(A1)" (-V2 is a negated adjective), G1(...) for
// a structure, ?T for the incorrect type. Formulas: % (verum), ? (incorrect), R1(...), V1(...),
// P1(...), ~F, &(F,F,...), all(T;F), is(t;T). A malformed text throws std::invalid_argument.
#pragma once

#include <memory>
#include <string_view>

#include "checker/repr/corr_obj.h"

namespace tests::fixtures {

/// The term the text stands for.
checker::repr::OwnedTrm Trm(std::string_view text);
/// The type the text stands for; its upper adjectives are a copy of its lower ones.
checker::repr::OwnedTyp Typ(std::string_view text);
/// The formula the text stands for.
checker::repr::OwnedFrm Frm(std::string_view text);
/// The adjectives of the text ("V1 -V2"), in a sorted collection.
checker::repr::OwnedAttrColl Attrs(std::string_view text);

}  // namespace tests::fixtures
