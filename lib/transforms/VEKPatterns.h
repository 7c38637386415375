//===- VEKPatterns.h - The patterns of lower-ryl-to-vek ---------*- C++ -*-===//

#ifndef RYL_LIB_TRANSFORMS_VEKPATTERNS_H
#define RYL_LIB_TRANSFORMS_VEKPATTERNS_H

#include "VEKBuilder.h"
#include "mlir/Transforms/DialectConversion.h"

namespace korvo::ryl::detail {

/// Adds the lowerings of stages, interface wraps and unwraps, endpoints and
/// null sources. Each leaves wraps and unwraps of channels behind.
void populateStructurePatterns(mlir::RewritePatternSet &patterns,
                               RYLVEKBuilder &declarations);

/// Checks that the compressed manifests of `design` can be lowered for
/// `platform`, as the design is written: one in each module, and the names of
/// what replaces it free.
LogicalResult verifyManifests(mlir::ModuleOp design, StringRef platform);

/// Adds the lowering of the compressed manifest for `platform`. The design
/// must have passed `verifyManifests`.
void populateManifestPatterns(mlir::RewritePatternSet &patterns,
                              StringRef platform);

/// Gives the users of each snoop's data the data of the wrap that it watches,
/// before any snoop is replaced. Data can hold channels, which other snoops
/// watch: replaced one by one in the order of the body, a snoop of a channel
/// in another snoop's data would find the wrap behind it only if that other
/// snoop came first. Snoops whose data reaches back to themselves stay as
/// they are.
void forwardSnoopData(mlir::Operation *top);

/// Adds the patterns that replace snoops by the signals they watch. They need
/// each replacement to take effect at once.
void populateSnoopPatterns(mlir::RewritePatternSet &patterns);

/// Erases the operation that it matches.
template <typename Op>
struct RemoveOpLowering : mlir::OpConversionPattern<Op> {
  using mlir::OpConversionPattern<Op>::OpConversionPattern;

  LogicalResult
  matchAndRewrite(Op op, typename Op::Adaptor,
                  mlir::ConversionPatternRewriter &rewriter) const override {
    rewriter.eraseOp(op);
    return success();
  }
};

} // namespace korvo::ryl::detail

#endif // RYL_LIB_TRANSFORMS_VEKPATTERNS_H
