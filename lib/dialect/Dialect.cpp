//===- Dialect.cpp - The ryl dialect --------------------------------------===//

#include "ryl/Dialect.h"
#include "korvo/gald/Ops.h"
#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

#include "ryl/Dialect.cpp.inc"

void RYLDialect::initialize() {
  registerAttributes();
  registerTypes();
  addOperations<
#define GET_OP_LIST
#include "ryl/Ops.cpp.inc"
      >();
}

Operation *RYLDialect::materializeConstant(OpBuilder &builder, Attribute value,
                                           Type type, Location loc) {
  if (isa<UnitAttr>(value))
    return vek::ConstantOp::create(builder, loc, builder.getBoolAttr(true));
  return vek::materializeConstant(builder, value, type, loc);
}
