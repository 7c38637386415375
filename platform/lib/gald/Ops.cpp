//===- Ops.cpp - The gald dialect and its operations ----------------------===//

#include "korvo/gald/Ops.h"
#include "mlir/IR/Builders.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::gald;

#include "korvo/gald/Dialect.cpp.inc"

#define GET_OP_CLASSES
#include "korvo/gald/Ops.cpp.inc"

void GaldDialect::initialize() {
  addOperations<
#define GET_OP_LIST
#include "korvo/gald/Ops.cpp.inc"
      >();
}

LogicalResult ExtractOp::verify() {
  uint64_t width = getType().getWidth();
  if (getLowBit() + width > getInput().getType().getWidth())
    return emitOpError() << width << " bits from bit " << getLowBit()
                         << " do not lie within " << getInput().getType();
  return success();
}

Value gald::createOrFoldNot(OpBuilder &builder, Location loc, Value value,
                            bool twoState) {
  auto type = cast<IntegerType>(value.getType());
  auto createConstant = [&](const APInt &bits) -> Value {
    return vek::ConstantOp::create(builder, loc, IntegerAttr::get(type, bits));
  };
  if (auto constant = value.getDefiningOp<vek::ConstantOp>())
    return createConstant(~constant.getValueAttr().getValue());
  Value ones = createConstant(APInt::getAllOnes(type.getWidth()));
  return XorOp::create(builder, loc, value, ones, twoState);
}
