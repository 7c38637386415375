//===- Ops.cpp - The plim dialect and its operations ----------------------===//

#include "korvo/plim/Ops.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace korvo::plim;

#include "korvo/plim/Dialect.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "korvo/plim/Types.cpp.inc"

#define GET_OP_CLASSES
#include "korvo/plim/Ops.cpp.inc"

void PlimDialect::initialize() {
  addTypes<ClockType>();
  addOperations<
#define GET_OP_LIST
#include "korvo/plim/Ops.cpp.inc"
      >();
}

std::optional<int64_t> ClockType::getBitWidth() const { return 1; }

LogicalResult CompRegOp::verify() {
  if (getNumOperands() != (getReset() ? 4 : 2))
    return emitOpError("needs both a reset and a reset value, or neither");
  return success();
}
