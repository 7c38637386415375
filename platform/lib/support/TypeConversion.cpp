//===- TypeConversion.cpp - Retyping any operation ------------------------===//

#include "korvo/support/TypeConversion.h"
#include "korvo/vek/OpInterfaces.h"

using namespace mlir;
using namespace korvo;

LogicalResult korvo::doTypeConversion(Operation *op, ValueRange operands,
                                      ConversionPatternRewriter &rewriter,
                                      const TypeConverter *converter) {
  SmallVector<Type> resultTypes;
  if (failed(converter->convertTypes(op->getResultTypes(), resultTypes)))
    return rewriter.notifyMatchFailure(op, "a result type does not convert");

  SmallVector<vek::PortInfo> ports;
  if (auto module = dyn_cast<vek::VEKMutableModuleLike>(op))
    ports = module.getPortList();
  for (vek::PortInfo &port : ports) {
    port.type = converter->convertType(port.type);
    if (!port.type)
      return rewriter.notifyMatchFailure(op, "a port type does not convert");
  }

  Operation *newOp = op->cloneWithoutRegions();
  newOp->setOperands(operands);
  for (auto [result, type] : llvm::zip_equal(newOp->getResults(), resultTypes))
    result.setType(type);
  if (auto module = dyn_cast<vek::VEKMutableModuleLike>(newOp))
    module.setPorts(ports);
  rewriter.insert(newOp);

  for (auto [from, to] : llvm::zip(op->getRegions(), newOp->getRegions())) {
    rewriter.inlineRegionBefore(from, to, to.end());
    if (failed(rewriter.convertRegionTypes(&to, *converter)))
      return rewriter.notifyMatchFailure(op, "an argument does not convert");
  }
  rewriter.replaceOp(op, newOp);
  return success();
}
