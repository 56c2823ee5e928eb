// ValueTreeCell: the cell of the splay trees that map a key to two value slots (NumTree with
// number keys, StrTree with text keys). The trees differ only in the key type and in who owns
// the key, which their headers state.
#pragma once

#include "termtool/lib/pstack.h"

namespace termtool::lib {

/// A cell of a keyed tree; an empty tree is a null root. The values are the user's and never
/// interpreted or released by the tree.
template <class Key>
struct ValueTreeCell {
    Key key;
    IntOrP val1;
    IntOrP val2;
    ValueTreeCell* lson;  ///< smaller keys
    ValueTreeCell* rson;  ///< larger keys
};

}  // namespace termtool::lib
