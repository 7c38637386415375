//===- Ops.h - Operations of the ryl dialect --------------------*- C++ -*-===//

#ifndef RYL_OPS_H
#define RYL_OPS_H

#include "korvo/plim/Ops.h"
#include "korvo/vek/Ops.h"
#include "korvo/zov/Ops.h"
#include "mlir/IR/PatternMatch.h"
#include "ryl/Interfaces.h"
#include <map>
#include <memory>

#define GET_OP_CLASSES
#include "ryl/Ops.h.inc"

namespace korvo::ryl {

/// Returns true if a service port that carries `serviceType` accepts a request
/// for `requestType`. The port may be the looser one: it can hold `!ryl.any`,
/// and its windows and aliases accept what they stand for.
bool checkInnerTypeMatch(Type serviceType, Type requestType);

/// Checks that a request's bundle fits a service port's, channel by channel in
/// any order. The first mismatch is reported on `request`.
LogicalResult checkBundleTypeMatch(Operation *request,
                                   ChannelBundleType serviceBundle,
                                   ChannelBundleType requestBundle,
                                   bool skipDirectionCheck);

/// Reports on `user` that `symbol` names no service declaration among the
/// top-level symbols of `scope`, which may be null, with a note on the first
/// few declarations that `scope` holds.
mlir::InFlightDiagnostic emitServiceDeclNotFound(Operation *user,
                                                 FlatSymbolRefAttr symbol,
                                                 Operation *scope);

/// Checks that `modport` names a modport of an interface with the signals
/// `valid`, `ready` and `data`, whose data is what `channel` carries. The
/// first mismatch is reported on `op`.
LogicalResult verifyZOVInterface(Operation *op, zov::ModportType modport,
                                 ChannelType channel);

namespace detail {
/// What takes the channels of an array of channels. A use of the whole array
/// takes each of them; a `vek.array_get` at a constant index within the array
/// takes that element if anything but a snoop reads what it gets. A get at any
/// other index may read any element, so it counts as a use of the whole.
struct ArrayConsumers {
  SmallVector<Operation *> whole;
  std::map<uint64_t, SmallVector<Operation *, 1>> elements;
};

/// Returns what takes the channels of `array`, or none if it is not an array of
/// channels, behind aliases too. Its readers need not have been verified.
std::optional<ArrayConsumers> getArrayConsumers(Value array);

/// Checks that the channel that `element`, an operand of a `vek.array_create`,
/// puts into the array has at most one consumer among `consumers`, those of
/// the array. Otherwise `emitError` opens an error for that channel, and notes
/// go to the array, with the index, and to each consumer.
LogicalResult
verifyElementConsumers(mlir::OpOperand &element,
                       const ArrayConsumers &consumers,
                       function_ref<mlir::InFlightDiagnostic()> emitError);

/// Finds the readers that take the channels of a value once the operations
/// that only carry a channel on have folded away: a `vek.bitcast` to the type
/// that it casts, behind aliases too, a `vek.array_create`, and a
/// `vek.array_get` at a constant index within the array. A get at any other
/// index may read any element, so it reads the whole array. Snoops read
/// nothing. Each value is read once, so one finder serves many questions.
class CarriedReaders {
public:
  /// Returns the readers of the channel at `path` in `value`, a channel or an
  /// array of them at any depth: one entry for each use that takes it, the
  /// readers of the whole value and of each array around the channel
  /// included. Each index of `path` picks an element, the outermost array's
  /// first.
  SmallVector<Operation *> get(mlir::Value value, ArrayRef<uint64_t> path = {});

  /// Returns each index of `array` at which a reader takes an element of its
  /// own, in order.
  SmallVector<uint64_t> getReadElements(mlir::Value array);

private:
  using Paths = std::map<SmallVector<uint64_t, 2>, SmallVector<Operation *, 1>>;
  const Paths &find(mlir::Value value);

  DenseMap<mlir::Value, std::unique_ptr<Paths>> found;
};

/// Returns the uses that take `channel` once the casts to its own type that
/// read it have folded away, snoops aside.
SmallVector<mlir::OpOperand *> getDirectConsumers(mlir::Value channel);

/// Checks that the channel that `element`, an operand of a `vek.array_create`,
/// puts into the array has at most one reader in `readers`. Otherwise
/// `emitError` opens an error for that channel, and notes go to the array,
/// with the index, and to each reader.
LogicalResult
verifyElementReaders(mlir::OpOperand &element, CarriedReaders &readers,
                     function_ref<mlir::InFlightDiagnostic()> emitError);

/// Checks that `channel` has at most one consumer once the casts to its own
/// type have folded away, and that if it goes into an array, the element that
/// it becomes has at most one reader in `readers`. Otherwise `emitError` opens
/// an error, and notes go to the array, with the index, and to each reader.
LogicalResult
verifyCarriedChannel(mlir::Value channel, CarriedReaders &readers,
                     function_ref<mlir::InFlightDiagnostic()> emitError);

/// Checks that each channel of `array`, an array of channels, has at most one
/// reader in `readers`. Otherwise `emitError` opens an error for the element
/// at that index (none when readers of the whole array clash), and a note goes
/// to each reader.
LogicalResult verifyCarriedElements(
    mlir::Value array, CarriedReaders &readers,
    function_ref<mlir::InFlightDiagnostic(std::optional<uint64_t> index)>
        emitError);

/// Prepares to replace each of `results` by its counterpart in `sources` and
/// to erase their operations. In a graph region a source may itself be one of
/// `results`; the returned list has such chains followed to their end.
///
/// Fails if a chain is a loop, or if a source is out of reach of a use that it
/// would take over. A null source, for a value yet to be built, stays null.
FailureOr<SmallVector<Value>> resolveReplacements(ArrayRef<Value> results,
                                                  ArrayRef<Value> sources);
} // namespace detail

} // namespace korvo::ryl

#endif // RYL_OPS_H
