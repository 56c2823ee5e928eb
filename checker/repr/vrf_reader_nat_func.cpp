// The reader of a finite function held as an element of Pair children (ThesisExpansions).
#include "checker/repr/vrf_reader.h"

namespace checker::repr {

void InVRFFileObj::ReadNatFunc(base::TXMLElemKind elem, base::NatFunc& into) {
    ExpectStart(elem);
    NextElementState();
    while (AtStart()) {
        ExpectStart(base::elPair);
        into.Assign(GetIntAttr(base::atX), GetIntAttr(base::atY));
        NextElementState();
        CloseElement();
    }
    CloseElement();
}

}  // namespace checker::repr
