//===- Ops.h - Operations of the ryl dialect --------------------*- C++ -*-===//

#ifndef RYL_OPS_H
#define RYL_OPS_H

#include "korvo/plim/Ops.h"
#include "korvo/vek/Ops.h"
#include "korvo/zov/Ops.h"
#include "mlir/IR/PatternMatch.h"

namespace mlir {
class DominanceInfo;
} // namespace mlir
#include "ryl/Interfaces.h"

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
/// Tells which values stand for one once other rewrites have run; null where
/// each value stands for itself.
using ValueKey = function_ref<const void *(Value)>;

/// Prepares to replace each of `results` by its counterpart in `sources` and
/// to erase their operations. In a graph region a source may itself be one of
/// `results`; the returned list has such chains followed to their end.
///
/// Fails if a chain is a loop, or if a source is out of reach of a use that it
/// would take over. A null source, for a value yet to be built, stays null.
/// `key`, where given, tells which values are one; `dominance`, where given,
/// is the dominance of the IR as it stands.
FailureOr<SmallVector<Value>>
resolveReplacements(ArrayRef<Value> results, ArrayRef<Value> sources,
                    ValueKey key = {},
                    mlir::DominanceInfo *dominance = nullptr);

/// Returns true if `consumer` is the unwrap of the signaling standard of
/// `producer`, a wrap, or `producer` is a bundle pack and `consumer` an
/// unpack: the kinds of operation that may cancel.
bool isPairOf(Operation *producer, Operation *consumer);

/// Decides whether `producer`, a wrap or a bundle pack, and `consumer`, an
/// unwrap or an unpack, cancel. They do when `consumer` is the unwrap of the
/// producer's signaling standard or the unpack of its bundle, takes what the
/// producer makes as its first operand, and is the one use of it: `numUses`
/// counts them all, snoops included. The lists of what goes through the two
/// must match, and no wire that takes their place may be its own source or out
/// of reach of a use that it takes over.
///
/// Returns those wires: the consumer's results, then the producer's results
/// after the first, each to be replaced by its wire. The folds and the reader
/// count both ask this; `key` and `dominance` are as for
/// `resolveReplacements`.
FailureOr<SmallVector<Value>>
getCancellingWires(Operation *producer, Operation *consumer, unsigned numUses,
                   ValueKey key = {}, mlir::DominanceInfo *dominance = nullptr);

/// Returns true if the lowering of `snoop` takes its data from `producer`, the
/// operation that makes the channel it watches: then the snoop's data becomes
/// the data of the producer's messages.
bool showsDataOf(Operation *snoop, Operation *producer);

/// Returns true if `wrap`, whose channel nothing uses, may go. In a pure
/// module, which holds no constant, the handshake that runs back to the
/// producer must be unused too.
bool canEraseUnreadWrap(Operation *wrap);
} // namespace detail

} // namespace korvo::ryl

#endif // RYL_OPS_H
