//===- PassSupport.h - What several passes share ----------------*- C++ -*-===//

#ifndef RYL_LIB_TRANSFORMS_PASSSUPPORT_H
#define RYL_LIB_TRANSFORMS_PASSSUPPORT_H

#include "korvo/gald/Ops.h"
#include "korvo/vek/PortConverter.h"
#include "mlir/Transforms/DialectConversion.h"
#include "ryl/ChannelReaders.h"
#include "ryl/Ops.h"
#include "ryl/Passes.h"
#include "llvm/ADT/TypeSwitch.h"

namespace korvo::ryl::detail {

//===----------------------------------------------------------------------===//
// Handshakes
//===----------------------------------------------------------------------===//

// Besides its data, a channel has a *forward* signal that runs with the data
// (valid or empty) and, unless it is ValidOnly, a *backward* signal that runs
// against it (ready or rden).

struct Wrapped {
  Value channel;
  Value backward;
};

struct Unwrapped {
  Value data;
  Value forward;
};

/// Fails with an error at `loc` if no wrap can make a channel of this type.
LogicalResult checkWrappable(ChannelType type, Location loc);

/// Builds the wrap that makes a channel of exactly `type`.
Wrapped wrapChannel(OpBuilder &builder, Location loc, ChannelType type,
                    Value data, Value forward);

/// Builds the unwrap of `channel`. A ValidOnly channel ignores `backward`.
Unwrapped unwrapChannel(OpBuilder &builder, Location loc, Value channel,
                        Value backward);

//===----------------------------------------------------------------------===//
// Consumers
//===----------------------------------------------------------------------===//

/// Checks channels that valid-ready wraps are to take the place of, as the
/// verifier will check the wraps: each may have at most one consumer, and at
/// most one reader in the state that each pass leaves. The wraps take the
/// place of ports and instance results, whose elements the lowering reads as
/// the folds would, so the folds are always followed. The readers of each
/// module's body are counted once, for all its channels.
class WrappedChannelCheck {
public:
  /// Checks `channel`, with each error opened by `emitError`.
  LogicalResult check(Value channel,
                      function_ref<mlir::InFlightDiagnostic()> emitError);

  /// Checks each channel of `array`, an array of channels, behind aliases too.
  /// For each channel with more than one reader, `emitError` opens an error
  /// for the element at `index` (none when readers of the whole array clash,
  /// which makes every element fail), and a note goes to each reader. Other
  /// values pass.
  LogicalResult checkArray(
      Value array,
      function_ref<mlir::InFlightDiagnostic(std::optional<uint64_t> index)>
          emitError);

  /// Checks that `bundle` has at most one reader in each state, with each
  /// error opened by `emitError`.
  LogicalResult checkBundle(Value bundle,
                            function_ref<mlir::InFlightDiagnostic()> emitError);

  /// Checks `result`, a channel or an array of channels, behind aliases too,
  /// with the error at its operation. Other values pass.
  LogicalResult check(mlir::OpResult result);

private:
  /// Returns the count of the body that holds `value`, or null if no
  /// operation counts it.
  const ChannelReaderCounts *getReaders(Value value);

  DenseMap<Operation *, std::unique_ptr<ChannelReaderCounts>> bodies;
};

/// Fails with an error at `at` if `bundle` has other than one use, with a note
/// at each.
LogicalResult verifyBundleUses(Value bundle, Operation *at);

//===----------------------------------------------------------------------===//
// Other helpers
//===----------------------------------------------------------------------===//

/// Returns true if a channel or a bundle is `type` or lies anywhere in it,
/// behind aliases too.
bool holdsChannel(Type type);

Value createBit(OpBuilder &builder, Location loc, bool value);

/// Returns the location of `op` or, where it has none, as for what
/// ryl-build-manifest adds, that of its nearest ancestor that has one.
Location getReportLoc(Operation *op);

/// Returns true if `top` or an operation in it satisfies `test`. A pass that
/// finds nothing to do and says so spares the design a run of the verifier.
bool containsOp(Operation *top, function_ref<bool(Operation *)> test);

/// Gives the new operation `to` the attributes of `from` that have a dot in
/// their names.
void copyDialectAttrs(Operation *from, Operation *to);

/// Runs a partial conversion in which each rewrite takes effect at once, for
/// patterns that follow uses and definitions. Nothing is rolled back.
LogicalResult
applyConversionAtOnce(Operation *top, const mlir::ConversionTarget &target,
                      const mlir::FrozenRewritePatternSet &patterns);

/// Canonicalizes each of the wraps or packs `Ops` in `top` once, which removes
/// the pairs that meet directly. Left to MLIR's greedy driver, many such pairs
/// take quadratic time: it reads all operands of an instance whenever one of
/// them changes, and rescans the holes that erasures leave in its worklist.
template <typename... Ops>
void canonicalizeEach(Operation *top) {
  SmallVector<Operation *> ops;
  top->walk([&](Operation *op) {
    if (isa<Ops...>(op))
      ops.push_back(op);
  });

  mlir::PatternRewriter rewriter(top->getContext());
  for (Operation *op : ops) {
    rewriter.setInsertionPoint(op);
    llvm::TypeSwitch<Operation *>(op).Case<Ops...>(
        [&](auto typed) { (void)typed.canonicalize(typed, rewriter); });
  }
}

/// Converts the ports of each module directly in `top`, in order, with the
/// conversions that a `Builder` picks. Stops at the first failure.
template <typename Builder>
LogicalResult convertPorts(mlir::ModuleOp top) {
  vek::InstanceGraph graph(top);
  for (auto module : top.getOps<vek::VEKMutableModuleLike>()) {
    vek::PortConverterImpl converter(*graph.lookup(module.getModuleNameAttr()));
    converter.setBuilder(std::make_unique<Builder>(converter));
    if (failed(converter.run()))
      return failure();
  }
  return success();
}

} // namespace korvo::ryl::detail

#endif // RYL_LIB_TRANSFORMS_PASSSUPPORT_H
