//===- Dialect.h - The vek dialect ------------------------------*- C++ -*-===//

#ifndef KORVO_VEK_DIALECT_H
#define KORVO_VEK_DIALECT_H

#include "korvo/support/LLVM.h"
#include "mlir/IR/Dialect.h"
#include "mlir/IR/DialectInterface.h"

#include "korvo/vek/Dialect.h.inc"
#include "korvo/vek/DialectInterfaces.h.inc"

namespace korvo::vek {

/// Builds the constant `value` of type `type`. Returns null if `value` is not
/// an integer of that type.
Operation *materializeConstant(OpBuilder &builder, Attribute value, Type type,
                               Location loc);

} // namespace korvo::vek

#endif // KORVO_VEK_DIALECT_H
