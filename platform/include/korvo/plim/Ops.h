//===- Ops.h - The plim dialect and its operations --------------*- C++ -*-===//

#ifndef KORVO_PLIM_OPS_H
#define KORVO_PLIM_OPS_H

#include "korvo/vek/Ops.h"

#include "korvo/plim/Dialect.h.inc"

#define GET_TYPEDEF_CLASSES
#include "korvo/plim/Types.h.inc"

#define GET_OP_CLASSES
#include "korvo/plim/Ops.h.inc"

#endif // KORVO_PLIM_OPS_H
