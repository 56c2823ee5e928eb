// Constructor renumbering: the walks that rewrite, in place, every constructor number inside
// an imported article's terms, types, adjectives, formulas and definitions through the seven
// maps of ConstrRenumber (kept in the representation, where the library writer reads them).
#pragma once

#include "checker/base/constructor_kinds.h"
#include "checker/base/int_containers.h"
#include "checker/base/mobjects.h"
#include "checker/repr/corr_obj.h"

namespace checker::repr {
class DefiniensObj;
class ExpConstrDefObj;
}  // namespace checker::repr

namespace checker::import {

/// Creates the seven maps of ConstrRenumber, each holding only the entry 0 (capacity 1500).
/// Existing maps are replaced, their storage released.
void InitConstrRenumber();
/// Empties the seven maps and releases their storage.
void DisposeConstrRenumber();

/// Every walk rewrites the numbers of the object in place: number v of kind k becomes entry v
/// of the map of kind k. A number beyond its map ends the run with the container's index error;
/// a term or type kind that an imported item cannot hold with internal error 1800, such a
/// formula kind with 1808. Walking an object twice maps its numbers twice.
void RenumberTrm(repr::TrmObj& t);
void RenumberTrmList(repr::TrmList list);
void RenumberTyp(repr::TypObj& type);
/// Every type of a collection of TypObj, in index order.
void RenumberTypList(const base::MList& types);
/// Every adjective of the collection, in index order.
void RenumberAttrs(repr::MAttrCollection& attrs);
void RenumberFrm(repr::FrmObj& f);
/// Every formula of a collection of FrmObj, in index order.
void RenumberFrmList(const base::MList& formulas);
/// The constructor number by the map of its kind letter, the loci types, then both sides
/// (terms for 'K', formulas for 'R' and 'V').
void RenumberExpConstrDef(repr::ExpConstrDefObj& d);
/// The constructor number, loci types, assumptions, otherwise part, then each case's value and
/// guard, in that order.
void RenumberDefiniens(repr::DefiniensObj& d);
/// The second member of every pair, with the structure-mode map.
void RenumberStructPairs(base::IntRel& pairs);

/// Entry nr of the map of the kind (the container's index error beyond it).
int32_t RenumberedNr(base::ConstructorsKind kind, int32_t nr);

}  // namespace checker::import
