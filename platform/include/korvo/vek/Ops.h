//===- Ops.h - Operations of the vek dialect --------------------*- C++ -*-===//

#ifndef KORVO_VEK_OPS_H
#define KORVO_VEK_OPS_H

#include "korvo/vek/OpInterfaces.h"
#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/RegionKindInterface.h"
#include "mlir/Interfaces/InferTypeOpInterface.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"

#define GET_OP_CLASSES
#include "korvo/vek/Ops.h.inc"

#endif // KORVO_VEK_OPS_H
