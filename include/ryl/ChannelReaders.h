//===- ChannelReaders.h - What reads each channel ---------------*- C++ -*-===//

#ifndef RYL_CHANNELREADERS_H
#define RYL_CHANNELREADERS_H

#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Operation.h"
#include "ryl/Types.h"
#include "llvm/ADT/BitmaskEnum.h"
#include <vector>

namespace korvo::ryl {

/// The rewrites that hand a channel or a bundle on, or that take away what
/// reads one. Each pass makes some of them, and the state that it leaves is
/// the state of the design once those have run to the end.
enum class CarrierRewrites : unsigned {
  None = 0,
  /// A `vek.bitcast` to its own type, and a `vek.array_get` at an index that
  /// the folders make a constant within a `vek.array_create`, fold to what
  /// they take; an operation free of side effects that nothing reads goes.
  Folds = 1 << 0,
  /// A bundle pack and the unpack that alone uses its bundle cancel.
  BundlePairs = 1 << 1,
  /// A wrap and the unwrap of its standard that alone uses its channel
  /// cancel, and a wrap whose channel nothing uses goes.
  WrapPairs = 1 << 2,
  /// Snoops go, and the data of each becomes that of the wrap it watches.
  Snoops = 1 << 3,
  /// Service declarations, the AppID hierarchy and manifest records go, with
  /// all they hold.
  Records = 1 << 4,
  LLVM_MARK_AS_BITMASK_ENUM(/*LargestValue=*/Records)
};

/// The rewrites of each pass that makes any:
///
///   canonicalize              Folds | BundlePairs | WrapPairs
///   lower-ryl-bundles         Folds | BundlePairs
///   lower-ryl-to-vek          Folds | BundlePairs | WrapPairs | Snoops
///   ryl-clean-metadata        Records
///
/// The output of one pass is read again, and so must hold in the state that
/// any other pass leaves of it: the design is checked in each of these, and
/// in each union of one of them with the records' rewrite.
ArrayRef<CarrierRewrites> getPassRewrites();

/// Finds, for each channel and bundle in a body, the uses that read it in the
/// state that a set of rewrites leaves. Each rewrite is followed as the fold,
/// canonicalization or lowering that makes it would, with the condition that
/// the rewrite itself asks.
///
/// Where folds run, a get at any other index may read any element, so it
/// reads the whole array while anything uses what it gets. A snoop reads
/// nothing. Everything else that takes a value reads each channel in it, and
/// so does everything that takes an array around it.
///
/// The count reads each operation once, with a worklist and no recursion, and
/// its cost grows with the size of what it reads.
class ChannelReaders {
public:
  /// Reads `body` and the regions nested in it, in the state that `rewrites`
  /// leave. Its operations must have verified.
  ChannelReaders(mlir::Region &body, CarrierRewrites rewrites);

  ~ChannelReaders();
  ChannelReaders(ChannelReaders &&);
  ChannelReaders &operator=(ChannelReaders &&);

  /// Checks that `channel` has at most one reader. Otherwise `emitError`
  /// opens an error, and notes go to the first array that the channel goes
  /// into, with its index, and to each reader.
  LogicalResult
  checkChannel(mlir::Value channel,
               function_ref<mlir::InFlightDiagnostic()> emitError) const;

  /// Checks that each channel of `array`, an array of channels, has at most
  /// one reader. Otherwise `emitError` opens an error for the element at that
  /// index, or once for all of them when readers of the whole array clash,
  /// and a note goes to each reader.
  LogicalResult checkArray(
      mlir::Value array,
      function_ref<mlir::InFlightDiagnostic(std::optional<uint64_t> index)>
          emitError) const;

  /// Checks that `values`, which are to become one value, have at most one
  /// reader among them. Otherwise `emitError` opens an error, and a note goes
  /// to each reader.
  LogicalResult
  checkJoined(ArrayRef<mlir::Value> values,
              function_ref<mlir::InFlightDiagnostic()> emitError) const;

  /// Checks the channel of each valid-ready wrap read, as `checkChannel`
  /// does, with the error at the wrap. The wraps in `reported` are passed
  /// over, and those that fail are added to it.
  LogicalResult checkWraps(DenseSet<mlir::Operation *> &reported) const;

  /// Checks that the bundle of each pack, and that of each unpack, has
  /// exactly one reader, with the error at the pack, or at the first unpack of
  /// a bundle that no pack makes, and a note at each reader. The operations in
  /// `reported` are passed over, and those that fail are added to it.
  LogicalResult checkBundles(DenseSet<mlir::Operation *> &reported) const;

  /// Reports each channel that something reads but nothing makes: only a loop
  /// of carriers hands it on, so no fold can find where it comes from. The
  /// operations in `reported` are passed over, as above.
  LogicalResult checkProducers(DenseSet<mlir::Operation *> &reported) const;

private:
  struct State;
  std::unique_ptr<State> state;
};

/// The readers of the channels and bundles of one body, in the state that
/// each pass leaves. A body that holds nothing for a rewrite to act on is
/// read once for all the passes that differ only in that rewrite.
class ChannelReaderCounts {
public:
  /// Reads `body` in the state that each pass leaves. The rewrites that the
  /// body gives nothing to act on are left out, unless `followed` names them.
  explicit ChannelReaderCounts(
      mlir::Region &body, CarrierRewrites followed = CarrierRewrites::None);

  /// Runs `check` on the count of each state, until one fails.
  LogicalResult
  forEachState(function_ref<LogicalResult(const ChannelReaders &)> check) const;

  /// Checks the wraps, the bundles and the producers in each state, and
  /// reports each operation that fails once.
  LogicalResult verify() const;

private:
  std::vector<ChannelReaders> states;
};

/// Returns the index of the element that `get`, a `vek.array_get`, takes if a
/// constant within the array gives it, or none if it may take any element.
/// The get need not have verified.
std::optional<uint64_t> getConstantElement(mlir::Operation *get);

/// Returns the operation that counts the readers of the channels in `region`:
/// the outermost module, pure module or manifest record around it, the
/// operation that holds `region` included, or null if there is none or
/// `region` is null.
mlir::Operation *getReaderCountScope(mlir::Region *region);

/// Checks that each valid-ready channel made in `body`, and each channel
/// that something reads there, has one producer and at most one reader, and
/// that each bundle packed there has one reader, in the state that each pass
/// leaves. Each operation that `getReaderCountScope` returns calls this once
/// its body has verified.
LogicalResult verifyChannelReaders(mlir::Region &body);

} // namespace korvo::ryl

#endif // RYL_CHANNELREADERS_H
