// The factory of the import objects: an empty object of every kind.
#pragma once

#include <memory>

#include "checker/import/imp_objects.h"

namespace checker::import {

/// A new empty import object of the kind (every kind has one), made as its Init makes it.
std::unique_ptr<ImpObj> ImpObjFactory(ImportKind kind);

}  // namespace checker::import
