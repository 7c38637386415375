//===- Ops.h - The gald dialect and its operations --------------*- C++ -*-===//

#ifndef KORVO_GALD_OPS_H
#define KORVO_GALD_OPS_H

#include "korvo/vek/Ops.h"

#include "korvo/gald/Dialect.h.inc"

#define GET_OP_CLASSES
#include "korvo/gald/Ops.h.inc"

namespace korvo::gald {

/// Builds the complement of an integer: an xor with all ones, or a constant if
/// `value` is one.
Value createOrFoldNot(OpBuilder &builder, Location loc, Value value,
                      bool twoState = false);

} // namespace korvo::gald

#endif // KORVO_GALD_OPS_H
