//===- ChannelReaders.h - What reads each channel ---------------*- C++ -*-===//

#ifndef RYL_CHANNELREADERS_H
#define RYL_CHANNELREADERS_H

#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Operation.h"
#include "ryl/Types.h"
#include <vector>

namespace korvo::ryl {

/// Finds, for each channel in a body, the uses that read it once every
/// operation that only carries channels on has folded away. These are the
/// carriers, each followed as the fold, canonicalization or rewrite that
/// removes it would:
///
///   - a `vek.bitcast` to its own type, aliases looked through;
///   - `vek.array_create`, and `vek.array_get` at a constant index within the
///     array, at any depth;
///   - a bundle pack and the unpack that alone reads its bundle, through
///     arrays and casts of the bundle too;
///   - a wrap and the unwrap of the same standard that alone reads its
///     channel, for the channels in their data;
///   - the data of a snoop, which becomes the data of the wrap that it
///     watches.
///
/// A get at any other index may read any element, so it reads the whole
/// array if anything but a snoop reads it. A snoop reads nothing. Everything
/// else that takes a value reads each channel in it, and so does everything
/// that takes an array around it.
///
/// The count reads each operation once, with a worklist and no recursion, and
/// its cost grows with the size of what it reads.
class ChannelReaders {
public:
  /// Reads `body` and the regions nested in it. Its operations must have
  /// verified.
  explicit ChannelReaders(mlir::Region &body);

  /// Reads what carries the channels of `value` on, wherever it stands. The
  /// operations that it reads need not have verified.
  explicit ChannelReaders(mlir::Value value);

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

  /// Checks the channel of each valid-ready wrap read, as `checkChannel`
  /// does, with the error at the wrap.
  LogicalResult checkWraps() const;

  /// Reports each channel that something reads but nothing makes: only a loop
  /// of carriers hands it on, so no fold can find where it comes from.
  LogicalResult checkProducers() const;

private:
  struct State;
  std::unique_ptr<State> state;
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
/// that something reads there, has one producer and at most one reader once
/// the carriers fold away. Each operation that `getReaderCountScope` returns
/// calls this once its body has verified.
LogicalResult verifyChannelReaders(mlir::Region &body);

} // namespace korvo::ryl

#endif // RYL_CHANNELREADERS_H
