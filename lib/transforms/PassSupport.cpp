//===- PassSupport.cpp - What several passes share ------------------------===//

#include "PassSupport.h"

using namespace mlir;

namespace korvo::ryl::detail {

LogicalResult checkWrappable(ChannelType type, Location loc) {
  // Only ValidOnly is restricted: with a delay of 1 it fails, while ValidReady and FIFO pass with
  // any delay. `wrapChannel` does not repeat this test, so callers need to make it first.
  if (type.getSignaling() == ChannelSignaling::ValidOnly &&
      type.getDataDelay() != 0)
    return emitError(loc)
           << "cannot build a ValidOnly channel with a data delay: " << type;
  return success();
}

Wrapped wrapChannel(OpBuilder &builder, Location loc, ChannelType type,
                    Value data, Value forward) {
  // The backward result takes the type of `forward`, which therefore must not be null, even though
  // ValidOnly has no use for the type.
  Type bit = forward.getType();
  switch (type.getSignaling()) {
  case ChannelSignaling::ValidReady: {
    auto wrap =
        WrapValidReadyOp::create(builder, loc, type, bit, data, forward);
    return {wrap.getChanOutput(), wrap.getReady()};
  }
  // Nothing is inverted here: `forward` must already be the empty signal, which is low when there
  // is data, unlike valid.
  case ChannelSignaling::FIFO: {
    auto wrap = WrapFIFOOp::create(builder, loc, type, bit, data, forward);
    return {wrap.getChanOutput(), wrap.getRden()};
  }
  // The backward value is null, so a caller must test it before use.
  case ChannelSignaling::ValidOnly:
    return {WrapValidOnlyOp::create(builder, loc, type, data, forward), {}};
  }
  llvm_unreachable("unknown signaling standard");
}

Unwrapped unwrapChannel(OpBuilder &builder, Location loc, Value channel,
                        Value backward) {
  // This relies on each unwrap having its data as result 0 and its forward signal as result 1.
  auto signalsOf = [](Operation *unwrap) {
    return Unwrapped{unwrap->getResult(0), unwrap->getResult(1)};
  };
  // The plain cast does not look through aliases, so the type must itself be a channel type.
  switch (cast<ChannelType>(channel.getType()).getSignaling()) {
  case ChannelSignaling::ValidReady:
    return signalsOf(
        UnwrapValidReadyOp::create(builder, loc, channel, backward));
  case ChannelSignaling::FIFO:
    return signalsOf(UnwrapFIFOOp::create(builder, loc, channel, backward));
  case ChannelSignaling::ValidOnly:
    return signalsOf(UnwrapValidOnlyOp::create(builder, loc, channel));
  }
  llvm_unreachable("unknown signaling standard");
}

const ChannelReaderCounts *WrappedChannelCheck::getReaders(Value value) {
  Operation *body = getReaderCountScope(value.getParentRegion());
  if (!body)
    return nullptr;
  // Counts are made at the first query for a body and then kept, so later changes to that body go
  // unseen; use a new checker after rewriting. The pointer handed out stays valid as the map
  // grows, since the map holds only the owner.
  std::unique_ptr<ChannelReaderCounts> &readers = bodies[body];
  if (!readers)
    readers = std::make_unique<ChannelReaderCounts>(body->getRegion(0),
                                                    CarrierRewrites::Folds);
  return readers.get();
}

LogicalResult
WrappedChannelCheck::check(Value channel,
                           function_ref<InFlightDiagnostic()> emitError) {
  // No consumer at all is fine. With two or more, the error gets a note at each use and the reader
  // counts are not consulted.
  auto consumers = ChannelType::getConsumers(channel);
  if (consumers.size() > 1) {
    InFlightDiagnostic diag = emitError();
    for (OpOperand &use : consumers)
      diag.attachNote(use.getOwner()->getLoc()) << "channel used here";
    return diag;
  }
  const ChannelReaderCounts *readers = getReaders(channel);
  // Without a scope there are no counts, and the consumer test above is the whole check.
  if (!readers)
    return success();
  if (failed(readers->forEachState([&](const ChannelReaders &state) {
        return state.checkChannel(channel, emitError);
      })))
    return failure();

  // The wrap's data takes the place of what its unwraps and snoops hand on,
  // once they cancel against it or go.
  auto type = vek::type_cast<ChannelType>(channel.getType());
  // Data such as a plain integer can be read any number of times, so only a channel that carries
  // channels or bundles needs the rest.
  if (!holdsChannel(type.getInner()))
    return success();
  SmallVector<Value> handedOn;
  // Each result may have a single reader and still clash: one reader of an unwrap's data and one
  // of a snoop's make two readers of the same inner channel. Hence they are gathered and checked
  // together. The data is the first result of an unwrap but the last of a snoop.
  for (Operation *user : channel.getUsers()) {
    if (isa<UnwrapValidReadyOp, UnwrapFIFOOp, UnwrapValidOnlyOp>(user))
      handedOn.push_back(user->getResult(0));
    else if (isa<SnoopTransactionOp>(user) ||
             (isa<SnoopValidReadyOp>(user) &&
              type.getSignaling() == ChannelSignaling::ValidReady))
      handedOn.push_back(user->getResults().back());
  }
  return readers->forEachState([&](const ChannelReaders &state) {
    return state.checkJoined(handedOn, emitError);
  });
}

LogicalResult
WrappedChannelCheck::checkBundle(Value bundle,
                                 function_ref<InFlightDiagnostic()> emitError) {
  const ChannelReaderCounts *readers = getReaders(bundle);
  if (!readers)
    return success();
  return readers->forEachState([&](const ChannelReaders &state) {
    return state.checkJoined(bundle, emitError);
  });
}

LogicalResult WrappedChannelCheck::checkArray(
    Value array,
    function_ref<InFlightDiagnostic(std::optional<uint64_t> index)> emitError) {
  // Only direct elements count: an array whose elements are arrays passes here.
  auto type = vek::type_dyn_cast<vek::ArrayType>(array.getType());
  if (!type || !vek::type_isa<ChannelType>(type.getElementType()))
    return success();
  const ChannelReaderCounts *readers = getReaders(array);
  if (!readers)
    return success();
  return readers->forEachState([&](const ChannelReaders &state) {
    return state.checkArray(array, emitError);
  });
}

LogicalResult WrappedChannelCheck::check(OpResult result) {
  auto emitError = [&] {
    return result.getOwner()->emitOpError(
        "channels must have at most one consumer");
  };
  // What is not a channel goes to `checkArray`, which lets anything but an array of channels pass.
  if (vek::type_isa<ChannelType>(result.getType()))
    return check(result, emitError);
  return checkArray(result, [&](std::optional<uint64_t> index) {
    InFlightDiagnostic diag = emitError();
    // Index 0 gets its note too, as the test is for presence and not for the number.
    if (index)
      diag.attachNote() << "the channel at index " << *index;
    return diag;
  });
}

LogicalResult verifyBundleUses(Value bundle, Operation *at) {
  // An unused bundle fails as well, with no notes. An operation that uses the bundle twice gets
  // two notes.
  if (bundle.hasOneUse())
    return success();
  InFlightDiagnostic diag = at->emitError("bundles must have exactly one use");
  for (Operation *user : bundle.getUsers())
    diag.attachNote(user->getLoc()) << "bundle used here";
  return diag;
}

bool holdsChannel(Type type) {
  // A shortcut for the common case, which spares building a walker.
  if (isa<IntegerType>(type))
    return false;
  AttrTypeWalker walker;
  // The walk starts with `type` itself and stops at the first hit, so an array of bundles returns
  // true without a look inside the bundle.
  walker.addWalk([](Type part) {
    return isa<ChannelType, ChannelBundleType>(part) ? WalkResult::interrupt()
                                                     : WalkResult::advance();
  });
  return walker.walk(type).wasInterrupted();
}

Value createBit(OpBuilder &builder, Location loc, bool value) {
  return vek::ConstantOp::create(builder, loc, builder.getBoolAttr(value));
}

Location getReportLoc(Operation *op) {
  // If no ancestor has a location either, the loop ends at the outermost operation and the result
  // is still unknown.
  while (isa<UnknownLoc>(op->getLoc()) && op->getParentOp())
    op = op->getParentOp();
  return op->getLoc();
}

bool containsOp(Operation *top, function_ref<bool(Operation *)> test) {
  auto visit = [&](Operation *op) {
    return test(op) ? WalkResult::interrupt() : WalkResult::advance();
  };
  // Nested operations are visited before `top`, and the walk ends at the first match, so `test`
  // should not count on seeing every operation.
  return top->walk(visit).wasInterrupted();
}

void copyDialectAttrs(Operation *from, Operation *to) {
  // Only discardable attributes are looked at, so those that belong to the operation's own
  // definition stay behind. One of the same name on `to` is overwritten.
  for (NamedAttribute attr : from->getDiscardableAttrDictionary())
    if (attr.getName().getValue().contains('.'))
      to->setDiscardableAttr(attr.getName(), attr.getValue());
}

LogicalResult applyConversionAtOnce(Operation *top,
                                    const ConversionTarget &target,
                                    const FrozenRewritePatternSet &patterns) {
  ConversionConfig config;
  // A pattern must decide whether it applies before it changes anything. If the conversion fails,
  // `top` is left partly rewritten, so the caller should give up on it.
  config.allowPatternRollback = false;
  return applyPartialConversion(top, target, patterns, config);
}

} // namespace korvo::ryl::detail
