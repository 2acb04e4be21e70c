// Where an implementation of Direct3D 8 may give another result than the cases expect, case by
// case (and row by row), each with its reason by the Direct3D 8 rules. docs/wine.md lists the
// same decisions with what each implementation does.
#include "tests/conformance/conformance.h"

namespace conformance {

const std::vector<AllowedDifference> kAllowedDifferences = {
};

}  // namespace conformance
