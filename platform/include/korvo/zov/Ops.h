//===- Ops.h - The zov dialect and its operations ---------------*- C++ -*-===//

#ifndef KORVO_ZOV_OPS_H
#define KORVO_ZOV_OPS_H

#include "korvo/vek/Ops.h"

#include "korvo/zov/Dialect.h.inc"
#include "korvo/zov/Enums.h.inc"

#define GET_TYPEDEF_CLASSES
#include "korvo/zov/Types.h.inc"

#define GET_OP_CLASSES
#include "korvo/zov/Ops.h.inc"

namespace korvo::zov {

/// Suggests a name for the wire that carries `value`, through the attribute
/// `zov.namehint` of its defining operation. A port has its name already.
void setNameHint(Value value, StringRef name);

} // namespace korvo::zov

#endif // KORVO_ZOV_OPS_H
