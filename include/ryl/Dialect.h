//===- Dialect.h - The ryl dialect ------------------------------*- C++ -*-===//

#ifndef RYL_DIALECT_H
#define RYL_DIALECT_H

#include "korvo/support/LLVM.h"
#include "mlir/IR/Dialect.h"

#include "ryl/Dialect.h.inc"

#endif // RYL_DIALECT_H
