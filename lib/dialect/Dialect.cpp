//===- Dialect.cpp - The ryl dialect --------------------------------------===//

#include "ryl/Dialect.h"
#include "korvo/gald/Ops.h"
#include "mlir/Interfaces/FoldInterfaces.h"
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

/// Keeps the constants of a record in the record. Hoisted to the nearest region
/// isolated from above, they would leave a pure module, which can see nothing
/// outside itself and whose own body holds no constant.
struct FoldInterface : DialectFoldInterface {
  using DialectFoldInterface::DialectFoldInterface;

  bool shouldMaterializeInto(Region *region) const override {
    return isa<AppIDHierRootOp, AppIDHierNodeOp, ServiceImplRecordOp>(
        region->getParentOp());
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
  addInterfaces<ModuleBodyVerifier, FoldInterface>();
}

Operation *RYLDialect::materializeConstant(OpBuilder &builder, Attribute value,
                                           Type type, Location loc) {
  if (isa<UnitAttr>(value))
    return vek::ConstantOp::create(builder, loc, builder.getBoolAttr(true));
  return vek::materializeConstant(builder, value, type, loc);
}
