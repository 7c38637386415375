//===- Dialect.cpp - The ryl dialect --------------------------------------===//

#include "ryl/Dialect.h"
#include "korvo/gald/Ops.h"
#include "ryl/ChannelReaders.h"
#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

#include "ryl/Dialect.cpp.inc"

namespace {
/// Counts the readers of the channels in a module's body, once for the body.
struct ModuleBodyVerifier : vek::ModuleBodyVerifier {
  using vek::ModuleBodyVerifier::ModuleBodyVerifier;

  LogicalResult verifyModuleBody(Operation *module) const override {
    return verifyChannelReaders(module->getRegion(0));
  }
};
} // namespace

void RYLDialect::initialize() {
  registerAttributes();
  registerTypes();
  addOperations<
#define GET_OP_LIST
#include "ryl/Ops.cpp.inc"
      >();
  addInterfaces<ModuleBodyVerifier>();
}

Operation *RYLDialect::materializeConstant(OpBuilder &builder, Attribute value,
                                           Type type, Location loc) {
  if (isa<UnitAttr>(value))
    return vek::ConstantOp::create(builder, loc, builder.getBoolAttr(true));
  return vek::materializeConstant(builder, value, type, loc);
}
