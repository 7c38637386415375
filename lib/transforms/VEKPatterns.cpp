//===- VEKPatterns.cpp - Stages, interfaces, endpoints and snoops ---------===//

#include "VEKPatterns.h"
#include "PassSupport.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using namespace korvo::ryl::detail;

/// Returns the width of the data on `channel`, or fails with an error on `op`
/// if no integer type is that wide.
static FailureOr<unsigned> getDataWidth(Operation *op, ChannelType channel) {
  int64_t width = getWidth(channel);
  if (width < 0)
    return op->emitOpError()
           << "cannot lower data of type " << channel.getInner()
           << ", which has no bit width";
  if (width > IntegerType::kMaxWidth)
    return op->emitOpError()
           << "cannot lower data of " << width
           << " bits; the widest integer has " << IntegerType::kMaxWidth;
  return width;
}

/// Refuses a channel that hardware with valid, ready and prompt data would
/// misread.
static LogicalResult checkPlainValidReady(ChannelOpInterface op) {
  ChannelType channel = op.channelType();
  if (channel.getSignaling() != ChannelSignaling::ValidReady)
    return op.emitOpError("can only be lowered with valid-ready signaling");
  if (channel.getDataDelay() != 0)
    return op.emitOpError("can only be lowered with zero data delay");
  return success();
}

static Value createZero(OpBuilder &builder, Location loc, unsigned width) {
  return vek::ConstantOp::create(builder, loc, builder.getIntegerType(width),
                                 0);
}

namespace {
/// A pattern that instantiates an external module.
template <typename Op>
struct InstantiatingPattern : OpConversionPattern<Op> {
  InstantiatingPattern(MLIRContext *context, RYLVEKBuilder &declarations)
      : OpConversionPattern<Op>(context), declarations(declarations) {}

  RYLVEKBuilder &declarations;
};

//===----------------------------------------------------------------------===//
// Stages
//===----------------------------------------------------------------------===//

/// Lowers a stage to an instance of the external stage module:
///
///                     -> a ------->            -> x ------->
///   input -> [unwrap] -> a_valid -> [instance] -> x_valid -> [wrap] -> output
///                     <- a_ready <-            <- x_ready <-
struct PipelineStageLowering : InstantiatingPattern<PipelineStageOp> {
  using InstantiatingPattern::InstantiatingPattern;

  LogicalResult
  matchAndRewrite(PipelineStageOp stage, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    if (failed(checkPlainValidReady(stage)))
      return failure();
    // The stage module would take the channel as a port of its own, which
    // has no wires to become.
    if (holdsChannel(stage.innerType()))
      return stage.emitOpError()
             << "cannot lower data of type " << stage.innerType()
             << ", which holds a channel or a bundle";
    FailureOr<unsigned> width = getDataWidth(stage, stage.channelType());
    if (failed(width))
      return failure();

    auto module = declarations.declareStage(
        SymbolTable::getNearestSymbolTable(stage), stage);
    ArrayAttr parameters =
        declarations.getStageParameterList(rewriter.getUI32IntegerAttr(*width));
    auto name = stage->getAttrOfType<StringAttr>("name");
    if (!name)
      name = rewriter.getStringAttr("pipelineStage");

    Location loc = stage.getLoc();
    BackedgeBuilder backedges(rewriter, loc);
    Backedge aReady = backedges.get(rewriter.getI1Type());
    Backedge xReady = backedges.get(rewriter.getI1Type());
    auto [a, aValid] = unwrapChannel(rewriter, loc, stage.getInput(), aReady);
    auto instance = vek::InstanceOp::create(
        rewriter, loc, module, name,
        {stage.getClk(), stage.getRst(), a, aValid, xReady}, parameters);
    aReady.setValue(instance.getResult(0));
    auto [output, ready] =
        wrapChannel(rewriter, loc, stage.channelType(),
                    /*data=*/instance.getResult(1), instance.getResult(2));
    xReady.setValue(ready);
    rewriter.replaceOp(stage, output);
    return success();
  }
};
} // namespace

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

/// Returns the interface instance that `modport` is a side of, or null.
static Value getInterfaceInstance(Value modport) {
  auto side = modport.getDefiningOp<zov::GetModportOp>();
  if (!side || !side.getIface().getDefiningOp<zov::InterfaceInstanceOp>())
    return {};
  return side.getIface();
}

namespace {
/// Lowers an interface wrap to accesses of the interface's signals:
///
///   read data, read valid -> [wrap] -> channel
///            assign ready <-
struct WrapInterfaceLower : OpConversionPattern<WrapZOVInterfaceOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(WrapZOVInterfaceOp op, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    Value bus = getInterfaceInstance(op.getIface());
    if (!bus || failed(checkPlainValidReady(op)))
      return failure();

    Location loc = op.getLoc();
    Value valid = zov::ReadInterfaceSignalOp::create(
        rewriter, loc, rewriter.getI1Type(), bus, RYLVEKBuilder::validStr);
    Value data = zov::ReadInterfaceSignalOp::create(
        rewriter, loc, op.innerType(), bus, RYLVEKBuilder::dataStr);
    auto [channel, ready] =
        wrapChannel(rewriter, loc, op.channelType(), data, valid);
    zov::AssignInterfaceSignalOp::create(rewriter, loc, bus,
                                         RYLVEKBuilder::readyStr, ready);
    rewriter.replaceOp(op, channel);
    return success();
  }
};

/// Lowers an interface unwrap to accesses of the interface's signals:
///
///   channel -> [unwrap] -> assign valid, assign data
///                       <- read ready
struct UnwrapInterfaceLower : OpConversionPattern<UnwrapZOVInterfaceOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(UnwrapZOVInterfaceOp op, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    Value bus = getInterfaceInstance(op.getIface());
    if (!bus || failed(checkPlainValidReady(op)))
      return failure();

    Location loc = op.getLoc();
    Value ready = zov::ReadInterfaceSignalOp::create(
        rewriter, loc, rewriter.getI1Type(), bus, RYLVEKBuilder::readyStr);
    auto [data, valid] = unwrapChannel(rewriter, loc, op.getChan(), ready);
    zov::AssignInterfaceSignalOp::create(rewriter, loc, bus,
                                         RYLVEKBuilder::validStr, valid);
    zov::AssignInterfaceSignalOp::create(rewriter, loc, bus,
                                         RYLVEKBuilder::dataStr, data);
    rewriter.eraseOp(op);
    return success();
  }
};

//===----------------------------------------------------------------------===//
// Null sources
//===----------------------------------------------------------------------===//

/// Lowers a null source to a wrap of zeros that is never valid, or for a FIFO
/// channel always empty.
struct NullSourceOpLowering : OpConversionPattern<NullSourceOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(NullSourceOp op, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    ChannelType type = op.getType();
    Location loc = op.getLoc();
    if (getWidth(type) < 0)
      return rewriter.notifyMatchFailure(
          op, "NullOp lowering only supports vek types");
    FailureOr<unsigned> width = getDataWidth(op, type);
    if (failed(width) || failed(checkWrappable(type, loc)))
      return failure();

    Value idle =
        createBit(rewriter, loc, type.getSignaling() == ChannelSignaling::FIFO);
    Value data = rewriter.createOrFold<vek::BitcastOp>(
        loc, type.getInner(), createZero(rewriter, loc, *width));
    Value channel = wrapChannel(rewriter, loc, type, data, idle).channel;
    channel.getDefiningOp()->setAttr("name",
                                     rewriter.getStringAttr("nullsource"));
    rewriter.replaceOp(op, channel);
    return success();
  }
};
} // namespace

//===----------------------------------------------------------------------===//
// Cosimulation endpoints
//===----------------------------------------------------------------------===//

/// Refuses a channel whose data trails its handshake: an endpoint moves the
/// data at the handshake.
static LogicalResult checkPromptData(Operation *op, ChannelType channel) {
  if (channel.getDataDelay() != 0)
    return op->emitOpError("can only be lowered with zero data delay");
  return success();
}

/// Instantiates the endpoint module `module` for `op`. The module's parameters
/// are the id, the type and the size. Its data port is never zero bits wide.
template <typename Op>
static vek::InstanceOp instantiateEndpoint(OpBuilder &builder, Op op,
                                           vek::VEKModuleExternOp module,
                                           unsigned width, ValueRange signals) {
  Attribute values[] = {op.getIdAttr(), getTypeID(op.getChannel().getType()),
                        builder.getI32IntegerAttr(std::max(width, 1u))};
  SmallVector<Attribute, 3> parameters;
  for (auto [attr, value] : llvm::zip_equal(module.getParameters(), values)) {
    auto decl = cast<vek::ParamDeclAttr>(attr);
    parameters.push_back(builder.getAttr<vek::ParamDeclAttr>(
        decl.getName(), decl.getType(), value));
  }

  SmallVector<Value> inputs = {op.getClk(), op.getRst()};
  llvm::append_range(inputs, signals);
  return vek::InstanceOp::create(builder, op.getLoc(), module, op.getIdAttr(),
                                 inputs, builder.getArrayAttr(parameters));
}

namespace {
/// Lowers a to-host endpoint to an instance of the external endpoint module:
///
///                       -> [window.unwrap] -> [bitcast] -> DataIn
///   channel -> [unwrap] -> DataInValid
///                       <- DataInReady
struct CosimToHostLowering : InstantiatingPattern<CosimToHostEndpointOp> {
  using InstantiatingPattern::InstantiatingPattern;

  LogicalResult
  matchAndRewrite(CosimToHostEndpointOp op, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    ChannelType type = op.getChannel().getType();
    if (failed(checkPromptData(op, type)))
      return failure();
    FailureOr<unsigned> width = getDataWidth(op, type);
    if (failed(width))
      return failure();

    Location loc = op.getLoc();
    BackedgeBuilder backedges(rewriter, loc);
    Backedge ready = backedges.get(rewriter.getI1Type());
    auto [data, valid] = unwrapChannel(rewriter, loc, op.getChannel(), ready);
    if (isa<WindowType>(data.getType()))
      data = UnwrapWindow::create(rewriter, loc, data);
    Value payload = *width == 0
                        ? createBit(rewriter, loc, false)
                        : rewriter.createOrFold<vek::BitcastOp>(
                              loc, rewriter.getIntegerType(*width), data);

    auto module = declarations.declareCosimEndpointToHostModule(
        SymbolTable::getNearestSymbolTable(op));
    ready.setValue(
        instantiateEndpoint(rewriter, op, module, *width, {valid, payload})
            .getResult(0));
    rewriter.eraseOp(op);
    return success();
  }
};

/// Lowers a from-host endpoint to an instance of the external endpoint module:
///
///   DataOut -> [bitcast] -> [window.wrap] ->
///                            DataOutValid -> [wrap] -> channel
///                            DataOutReady <-
struct CosimFromHostLowering : InstantiatingPattern<CosimFromHostEndpointOp> {
  using InstantiatingPattern::InstantiatingPattern;

  LogicalResult
  matchAndRewrite(CosimFromHostEndpointOp op, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    ChannelType type = op.getType();
    if (failed(checkPromptData(op, type)))
      return failure();
    FailureOr<unsigned> width = getDataWidth(op, type);
    if (failed(width))
      return failure();

    Location loc = op.getLoc();
    BackedgeBuilder backedges(rewriter, loc);
    Backedge ready = backedges.get(rewriter.getI1Type());
    auto module = declarations.declareCosimEndpointFromHostModule(
        SymbolTable::getNearestSymbolTable(op));
    auto instance =
        instantiateEndpoint(rewriter, op, module, *width, Value(ready));

    auto window = dyn_cast<WindowType>(type.getInner());
    Type dataType = window ? window.getLoweredType() : type.getInner();
    Value data =
        *width == 0 ? createZero(rewriter, loc, 0) : instance.getResult(1);
    if (*width != 0 || dataType != data.getType())
      data = rewriter.createOrFold<vek::BitcastOp>(loc, dataType, data);
    if (window)
      data = WrapWindow::create(rewriter, loc, window, data);

    Wrapped output = wrapChannel(rewriter, loc, type, data,
                                 /*forward=*/instance.getResult(0));
    ready.setValue(output.backward);
    rewriter.replaceOp(op, output.channel);
    return success();
  }
};
} // namespace

void ryl::detail::populateStructurePatterns(RewritePatternSet &patterns,
                                            RYLVEKBuilder &declarations) {
  MLIRContext *context = patterns.getContext();
  patterns
      .add<PipelineStageLowering, CosimToHostLowering, CosimFromHostLowering>(
          context, declarations);
  patterns.add<WrapInterfaceLower, UnwrapInterfaceLower, NullSourceOpLowering>(
      context);
}

//===----------------------------------------------------------------------===//
// Snoops
//===----------------------------------------------------------------------===//

/// Returns what makes the messages on `channel`, looking through the elements
/// of arrays of channels as the array fold does. Fails with an error on
/// `snoop` at an element that the fold cannot find, and returns null if the
/// channel is not defined by an op.
static FailureOr<Operation *> getProducer(Operation *snoop, Value channel) {
  SmallPtrSet<Operation *, 4> seen;
  while (auto element = channel.getDefiningOp<vek::ArrayGetOp>()) {
    // A fold that succeeds in place gives no result to read.
    SmallVector<OpFoldResult, 1> folded;
    if (!seen.insert(element).second || failed(element->fold(folded)) ||
        folded.empty() || !isa<Value>(folded.front()))
      return snoop->emitOpError(
          "cannot be lowered: it watches an array element that is not taken "
          "at a constant index of a vek.array_create");
    channel = cast<Value>(folded.front());
  }
  return channel.getDefiningOp();
}

/// Returns the ready or rden signal that the producer behind `wrap` hears,
/// where `channel` carries the wrap's messages. A channel that nobody reads
/// takes every message (or, with FIFO signaling, none); the wrap's own signal
/// becomes that constant once the wrap is folded, so the snoop sees what the
/// producer sees.
static Value getBackwardSignal(Value channel, Operation *wrap) {
  OpOperand *consumer = ChannelType::getSingleConsumer(channel);
  if (consumer && isa<UnwrapValidReadyOp, UnwrapFIFOOp>(consumer->getOwner()))
    return consumer->getOwner()->getOperand(1);
  return wrap->getResult(1);
}

/// Replaces `snoop` by `signals`. `buildMissing` makes the one that is null.
static LogicalResult replaceSnoop(Operation *snoop, ArrayRef<Value> signals,
                                  PatternRewriter &rewriter,
                                  function_ref<Value()> buildMissing = {}) {
  FailureOr<SmallVector<Value>> wires = resolveReplacements(
      llvm::to_vector_of<Value>(snoop->getResults()), signals);
  if (failed(wires))
    return snoop->emitOpError(
        "cannot be lowered: a signal that it watches is driven by the snoop "
        "itself or is out of its reach");
  if (llvm::is_contained(*wires, Value()))
    llvm::replace(*wires, Value(), buildMissing());
  rewriter.replaceOp(snoop, *wires);
  return success();
}

static constexpr StringLiteral notDefinedByOp =
    "snoop input is not defined by an op";

namespace {
/// Replaces a valid-ready snoop by the signals around the channel's wrap.
struct RemoveSnoopOp : OpConversionPattern<SnoopValidReadyOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(SnoopValidReadyOp snoop, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    FailureOr<Operation *> producer = getProducer(snoop, snoop.getInput());
    if (failed(producer))
      return failure();
    if (!*producer)
      return rewriter.notifyMatchFailure(snoop, notDefinedByOp);
    auto wrap = dyn_cast<WrapValidReadyOp>(*producer);
    if (!wrap)
      return rewriter.notifyMatchFailure(
          *producer, "Snoop input must be a wrap.vr operation");

    return replaceSnoop(snoop,
                        {wrap.getValid(),
                         getBackwardSignal(snoop.getInput(), wrap),
                         wrap.getRawInput()},
                        rewriter);
  }
};

/// Replaces a transaction snoop by the wrap's data and by a strobe:
///
///   ValidReady:  valid and ready
///   FIFO:        not empty and rden
///   ValidOnly:   valid
struct RemoveSnoopTransactionOp : OpConversionPattern<SnoopTransactionOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(SnoopTransactionOp snoop, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    FailureOr<Operation *> wrap = getProducer(snoop, snoop.getInput());
    if (failed(wrap))
      return failure();
    if (!*wrap)
      return rewriter.notifyMatchFailure(snoop, notDefinedByOp);
    if (!isa<WrapValidReadyOp, WrapFIFOOp, WrapValidOnlyOp>(*wrap))
      return rewriter.notifyMatchFailure(
          *wrap,
          "Snoop input must be a wrap.vr, wrap.fifo, or wrap.vo operation");

    Location loc = snoop.getLoc();
    Value data = (*wrap)->getOperand(0), forward = (*wrap)->getOperand(1);
    auto buildStrobe = [&]() -> Value {
      Value taken = getBackwardSignal(snoop.getInput(), *wrap);
      Value offered = forward;
      if (isa<WrapFIFOOp>(*wrap))
        offered = gald::XorOp::create(rewriter, loc, forward,
                                      createBit(rewriter, loc, true));
      return gald::AndOp::create(rewriter, loc, offered, taken);
    };
    Value strobe = isa<WrapValidOnlyOp>(*wrap) ? forward : Value();
    return replaceSnoop(snoop, {strobe, data}, rewriter, buildStrobe);
  }
};
} // namespace

/// Returns the data that `snoop` shows, or null.
static Value getSnoopData(Operation *snoop) {
  return llvm::TypeSwitch<Operation *, Value>(snoop)
      .Case<SnoopValidReadyOp, SnoopTransactionOp>(
          [](auto typed) { return typed.getData(); })
      .Default(Value());
}

void ryl::detail::forwardSnoopData(Operation *top) {
  SmallVector<Operation *> ready;
  top->walk([&](Operation *op) {
    if (getSnoopData(op))
      ready.push_back(op);
  });
  // A snoop waits for the snoop whose data holds the channel that it watches.
  DenseSet<Operation *> done;
  DenseMap<Operation *, SmallVector<Operation *, 1>> waiting;
  auto pendingSnoop = [&](Value value) -> Operation * {
    Operation *op = value.getDefiningOp();
    return op && getSnoopData(op) && !done.contains(op) ? op : nullptr;
  };
  while (!ready.empty()) {
    Operation *snoop = ready.pop_back_val();
    if (done.contains(snoop))
      continue;
    Value channel = snoop->getOperand(0);
    Operation *blocker = nullptr;
    SmallPtrSet<Operation *, 4> seen;
    while (!(blocker = pendingSnoop(channel))) {
      auto element = channel.getDefiningOp<vek::ArrayGetOp>();
      if (!element || !seen.insert(element).second)
        break;
      if ((blocker = pendingSnoop(element.getInput())))
        break;
      SmallVector<OpFoldResult, 1> folded;
      if (failed(element->fold(folded)) || folded.empty() ||
          !isa<Value>(folded.front()))
        break;
      channel = cast<Value>(folded.front());
    }
    if (blocker) {
      waiting[blocker].push_back(snoop);
      continue;
    }
    done.insert(snoop);
    Operation *producer = channel.getDefiningOp();
    Value data = getSnoopData(snoop);
    if (producer && showsDataOf(snoop, producer) &&
        producer->getOperand(0) != data)
      data.replaceAllUsesWith(producer->getOperand(0));
    llvm::append_range(ready, waiting.lookup(snoop));
  }
}

void ryl::detail::populateSnoopPatterns(RewritePatternSet &patterns) {
  patterns.add<RemoveSnoopOp, RemoveSnoopTransactionOp>(patterns.getContext());
}
