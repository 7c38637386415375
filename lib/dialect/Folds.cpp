//===- Folds.cpp - Removing pairs of operations that cancel ---------------===//

#include "mlir/IR/AttrTypeSubElements.h"
#include "mlir/IR/Dominance.h"
#include "mlir/IR/Matchers.h"
#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// Rewiring in a graph region
//===----------------------------------------------------------------------===//

FailureOr<SmallVector<Value>>
ryl::detail::resolveReplacements(ArrayRef<Value> results,
                                 ArrayRef<Value> sources, ValueKey key,
                                 DominanceInfo *dominance) {
  auto keyOf = [&](Value value) -> const void * {
    return key && value ? key(value) : value.getAsOpaquePointer();
  };
  llvm::SmallDenseMap<const void *, Value, 8> sourceOf;
  for (auto [result, source] : llvm::zip_equal(results, sources))
    sourceOf[keyOf(result)] = source;

  std::optional<DominanceInfo> ownDominance;
  SmallVector<Value> resolved;
  for (Value result : results) {
    Value source = result;
    for (size_t steps = 0; source && sourceOf.contains(keyOf(source));
         ++steps) {
      if (steps == results.size())
        return failure();
      source = sourceOf.lookup(keyOf(source));
    }

    // Within one block of a graph region everything is in reach.
    if (source && (source.getParentBlock() != result.getParentBlock() ||
                   !mayBeGraphRegion(*result.getParentRegion()))) {
      if (!dominance)
        dominance = &ownDominance.emplace();
      for (Operation *user : result.getUsers())
        if (!dominance->properlyDominates(source, user))
          return failure();
    }
    resolved.push_back(source);
  }
  return resolved;
}

bool ryl::detail::isPairOf(Operation *producer, Operation *consumer) {
  return (isa<PackBundleOp>(producer) && isa<UnpackBundleOp>(consumer)) ||
         (isa<WrapValidReadyOp>(producer) &&
          isa<UnwrapValidReadyOp>(consumer)) ||
         (isa<WrapFIFOOp>(producer) && isa<UnwrapFIFOOp>(consumer)) ||
         (isa<WrapValidOnlyOp>(producer) && isa<UnwrapValidOnlyOp>(consumer));
}

/// Returns `type` with each alias in it replaced by the type it names.
static Type withoutAliases(Type type) {
  AttrTypeReplacer aliases;
  aliases.addReplacement([](vek::TypeAliasType alias) -> Type {
    return alias.getCanonicalType();
  });
  return aliases.replace(type);
}

/// Returns what `value` is once the casts to its own type that make it fold.
static OpFoldResult getFoldedRootValue(Value value,
                                       SmallPtrSetImpl<Operation *> &seen) {
  while (auto cast = value.getDefiningOp<vek::BitcastOp>()) {
    if (cast.getInput().getType() != cast.getType() ||
        !seen.insert(cast).second)
      break;
    value = cast.getInput();
  }
  return value;
}

/// Returns the value that `value` is once the casts and gets that make it
/// have folded. Which fold runs first is the greedy driver's choice, so a pair
/// asks about its wires as they are once all have.
static const void *getFoldedRoot(Value value) {
  SmallPtrSet<Operation *, 4> seen;
  while (Operation *op = value.getDefiningOp()) {
    if (!isa<vek::BitcastOp, vek::ArrayGetOp>(op) || !seen.insert(op).second)
      break;
    // A cast between a type and an alias of it folds once the aliases go.
    if (auto cast = dyn_cast<vek::BitcastOp>(op);
        cast && cast.getInput().getType() != cast.getType() &&
        withoutAliases(cast.getInput().getType()) ==
            withoutAliases(cast.getType())) {
      value = cast.getInput();
      continue;
    }
    // An index may itself be a cast of a constant.
    SmallVector<Attribute, 2> operands;
    for (Value operand : op->getOperands()) {
      SmallPtrSet<Operation *, 4> casts;
      Value root = cast<Value>(getFoldedRootValue(operand, casts));
      Attribute constant;
      matchPattern(root, m_Constant(&constant));
      operands.push_back(constant);
    }
    SmallVector<OpFoldResult, 1> folded;
    if (failed(op->fold(operands, folded)) || folded.size() != 1 ||
        !isa<Value>(folded.front()))
      break;
    value = cast<Value>(folded.front());
  }
  return value.getAsOpaquePointer();
}

FailureOr<SmallVector<Value>>
ryl::detail::getCancellingWires(Operation *producer, Operation *consumer,
                                unsigned numUses, ValueKey key,
                                DominanceInfo *dominance) {
  if (!isPairOf(producer, consumer) || numUses != 1 ||
      producer->getNumResults() == 0 || consumer->getNumOperands() == 0)
    return failure();
  // A wire folds back to a result of the pair only through a cast or an
  // array that takes the result, so only then are the folds followed.
  auto leadsToFold = [](Value result) {
    return llvm::any_of(result.getUsers(),
                        llvm::IsaPred<vek::BitcastOp, vek::ArrayCreateOp>);
  };
  auto asIs = [](Value value) { return value.getAsOpaquePointer(); };
  if (!key)
    key = llvm::any_of(consumer->getResults(), leadsToFold) ||
                  llvm::any_of(producer->getResults().drop_front(), leadsToFold)
              ? ValueKey(getFoldedRoot)
              : ValueKey(asIs);
  auto keyOf = [&](Value value) { return key(value); };
  if (keyOf(consumer->getOperand(0)) != keyOf(producer->getResult(0)))
    return failure();

  // What goes forward through the producer comes out of the consumer, and
  // what goes back through the consumer comes out of the producer:
  //
  //   operands -> [producer] -> first result -> [consumer] -> results
  //    results <-                                          <- operands
  if (consumer->getNumResults() != producer->getNumOperands() ||
      consumer->getNumOperands() != producer->getNumResults())
    return failure();
  SmallVector<Value> results(consumer->getResults());
  SmallVector<Value> sources(producer->getOperands());
  llvm::append_range(results, producer->getResults().drop_front());
  llvm::append_range(sources, consumer->getOperands().drop_front());
  return resolveReplacements(results, sources, key, dominance);
}

bool ryl::detail::showsDataOf(Operation *snoop, Operation *producer) {
  if (isa<SnoopValidReadyOp>(snoop))
    return isa<WrapValidReadyOp>(producer);
  return isa<SnoopTransactionOp>(snoop) &&
         isa<WrapValidReadyOp, WrapFIFOOp, WrapValidOnlyOp>(producer);
}

bool ryl::detail::canEraseUnreadWrap(Operation *wrap) {
  // A pure module can hold no constant, nor use one from outside itself.
  return !isa_and_present<RYLPureModuleOp>(wrap->getParentOp()) ||
         llvm::all_of(wrap->getResults().drop_front(),
                      [](Value v) { return v.use_empty(); });
}

/// Returns the number of uses of `value`, counting only to two.
static unsigned countUses(Value value) {
  if (value.use_empty())
    return 0;
  return value.hasOneUse() ? 1 : 2;
}

/// Erases a `producer` and the `consumer` of its first result, and connects
/// what went through them as `getCancellingWires` gives.
static LogicalResult bypass(Operation *producer, Operation *consumer,
                            PatternRewriter &rewriter) {
  FailureOr<SmallVector<Value>> wires = ryl::detail::getCancellingWires(
      producer, consumer, countUses(producer->getResult(0)));
  if (failed(wires))
    return failure();

  size_t numForward = consumer->getNumResults();
  SmallVector<Value> backward = {/*the link between the two=*/nullptr};
  llvm::append_range(backward, llvm::drop_begin(*wires, numForward));
  rewriter.replaceOp(consumer, ArrayRef(*wires).take_front(numForward));
  rewriter.replaceOp(producer, backward);
  return success();
}

//===----------------------------------------------------------------------===//
// Wrap and unwrap
//===----------------------------------------------------------------------===//

template <typename Unwrap, typename Wrap>
static LogicalResult merge(Unwrap unwrap, Wrap wrap,
                           PatternRewriter &rewriter) {
  if (!unwrap || !wrap)
    return failure();
  return bypass(wrap, unwrap, rewriter);
}

/// Erases a wrap that nothing reads, or merges it with its unwrap. In the first
/// case the signal that runs back to the producer, if any, becomes `unread`.
template <typename Unwrap, typename Wrap>
static LogicalResult canonicalizeWrap(Wrap wrap, PatternRewriter &rewriter,
                                      bool unread = false) {
  Value channel = wrap.getChanOutput();
  if (channel.use_empty()) {
    if (!ryl::detail::canEraseUnreadWrap(wrap))
      return rewriter.notifyMatchFailure(
          wrap, "a pure module cannot hold the constant for the handshake");
    for (Value backward : wrap->getResults().drop_front())
      if (!backward.use_empty())
        rewriter.replaceAllUsesWith(
            backward, vek::ConstantOp::create(rewriter, wrap.getLoc(),
                                              rewriter.getBoolAttr(unread)));
    rewriter.eraseOp(wrap);
    return success();
  }

  if (!channel.hasOneUse())
    return rewriter.notifyMatchFailure(
        wrap, "channel output doesn't have exactly one use");
  auto unwrap = dyn_cast<Unwrap>(*channel.user_begin());
  if (failed(Unwrap::mergeAndErase(unwrap, wrap, rewriter)))
    return rewriter.notifyMatchFailure(
        wrap, "could not find corresponding unwrap for wrap");
  return success();
}

template <typename Wrap, typename Unwrap>
static LogicalResult canonicalizeUnwrap(Unwrap unwrap,
                                        PatternRewriter &rewriter) {
  auto wrap = unwrap.getChanInput().template getDefiningOp<Wrap>();
  return Unwrap::mergeAndErase(unwrap, wrap, rewriter);
}

LogicalResult WrapValidReadyOp::canonicalize(WrapValidReadyOp op,
                                             PatternRewriter &rewriter) {
  return canonicalizeWrap<UnwrapValidReadyOp>(op, rewriter, /*unread=*/true);
}

LogicalResult WrapFIFOOp::canonicalize(WrapFIFOOp op,
                                       PatternRewriter &rewriter) {
  return canonicalizeWrap<UnwrapFIFOOp>(op, rewriter, /*unread=*/false);
}

LogicalResult WrapValidOnlyOp::canonicalize(WrapValidOnlyOp op,
                                            PatternRewriter &rewriter) {
  return canonicalizeWrap<UnwrapValidOnlyOp>(op, rewriter);
}

LogicalResult UnwrapValidReadyOp::canonicalize(UnwrapValidReadyOp op,
                                               PatternRewriter &rewriter) {
  return canonicalizeUnwrap<WrapValidReadyOp>(op, rewriter);
}

LogicalResult UnwrapFIFOOp::canonicalize(UnwrapFIFOOp op,
                                         PatternRewriter &rewriter) {
  return canonicalizeUnwrap<WrapFIFOOp>(op, rewriter);
}

LogicalResult UnwrapValidOnlyOp::canonicalize(UnwrapValidOnlyOp op,
                                              PatternRewriter &rewriter) {
  return canonicalizeUnwrap<WrapValidOnlyOp>(op, rewriter);
}

LogicalResult UnwrapValidReadyOp::mergeAndErase(UnwrapValidReadyOp unwrap,
                                                WrapValidReadyOp wrap,
                                                PatternRewriter &rewriter) {
  return merge(unwrap, wrap, rewriter);
}

LogicalResult UnwrapFIFOOp::mergeAndErase(UnwrapFIFOOp unwrap, WrapFIFOOp wrap,
                                          PatternRewriter &rewriter) {
  return merge(unwrap, wrap, rewriter);
}

LogicalResult UnwrapValidOnlyOp::mergeAndErase(UnwrapValidOnlyOp unwrap,
                                               WrapValidOnlyOp wrap,
                                               PatternRewriter &rewriter) {
  return merge(unwrap, wrap, rewriter);
}

//===----------------------------------------------------------------------===//
// Pack and unpack
//===----------------------------------------------------------------------===//

static constexpr StringLiteral notOneUser =
    "bundle has zero or more than one user";

LogicalResult PackBundleOp::canonicalize(PackBundleOp op,
                                         PatternRewriter &rewriter) {
  if (!op.getBundle().hasOneUse())
    return rewriter.notifyMatchFailure(op, notOneUser);
  auto unpack = dyn_cast<UnpackBundleOp>(*op.getBundle().user_begin());
  if (!unpack)
    return rewriter.notifyMatchFailure(op,
                                       "could not find corresponding unpack");
  if (failed(bypass(op, unpack, rewriter)))
    return rewriter.notifyMatchFailure(op, "a channel is its own source");
  return success();
}

LogicalResult UnpackBundleOp::canonicalize(UnpackBundleOp op,
                                           PatternRewriter &rewriter) {
  if (!op.getBundle().hasOneUse())
    return rewriter.notifyMatchFailure(op, notOneUser);
  auto pack = op.getBundle().getDefiningOp<PackBundleOp>();
  if (!pack)
    return rewriter.notifyMatchFailure(op, "could not find corresponding pack");
  return PackBundleOp::canonicalize(pack, rewriter);
}

//===----------------------------------------------------------------------===//
// Windows
//===----------------------------------------------------------------------===//

// A wrap and an unwrap that feed each other have nothing to fold to. Returning
// an operation's own result would report a change that never happens.

OpFoldResult WrapWindow::fold(FoldAdaptor) {
  auto unwrap = getFrame().getDefiningOp<UnwrapWindow>();
  if (!unwrap || unwrap.getWindow().getType() != getType() ||
      unwrap.getWindow() == getWindow())
    return {};
  return unwrap.getWindow();
}

OpFoldResult UnwrapWindow::fold(FoldAdaptor) {
  auto wrap = getWindow().getDefiningOp<WrapWindow>();
  if (!wrap || wrap.getFrame() == getFrame())
    return {};
  return wrap.getFrame();
}

LogicalResult WrapWindow::canonicalize(WrapWindow op,
                                       PatternRewriter &rewriter) {
  bool changed = false;
  for (Operation *user : llvm::make_early_inc_range(op->getUsers())) {
    auto unwrap = dyn_cast<UnwrapWindow>(user);
    if (unwrap && unwrap.getFrame() != op.getFrame()) {
      rewriter.replaceOp(unwrap, op.getFrame());
      changed = true;
    }
  }
  if (!op->use_empty())
    return success(changed);
  rewriter.eraseOp(op);
  return success();
}
