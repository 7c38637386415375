//===- LowerPhysical.cpp - Buffers, FIFOs and pure modules ----------------===//

#include "PassSupport.h"
#include "mlir/Transforms/DialectConversion.h"
#include "mlir/Transforms/RegionUtils.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_LOWERRYLTOPHYSICAL
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using namespace korvo::ryl::detail;

/// Refuses a queue or a buffer that would take its data before that arrives.
static LogicalResult checkInputDelay(Operation *op, ChannelType input) {
  if (input.getDataDelay() != 0)
    return op->emitOpError(
        "currently only supports input channels with zero data delay");
  return success();
}

//===----------------------------------------------------------------------===//
// Buffers
//===----------------------------------------------------------------------===//

/// Gives `channel` valid-ready signaling:
///
///   FIFO:       valid = not empty, rden = ready and valid
///   ValidOnly:  the same valid; nothing hears ready
static Value adaptToValidReady(OpBuilder &builder, Location loc,
                               Value channel) {
  auto type = cast<ChannelType>(channel.getType());
  if (type.getSignaling() == ChannelSignaling::ValidReady)
    return channel;
  if (type.getSignaling() == ChannelSignaling::ValidOnly) {
    auto [data, valid] = unwrapChannel(builder, loc, channel, /*backward=*/{});
    return WrapValidReadyOp::create(builder, loc, data, valid).getChanOutput();
  }

  BackedgeBuilder backedges(builder, loc);
  Backedge rden = backedges.get(builder.getI1Type());
  Backedge valid = backedges.get(builder.getI1Type());
  auto [data, empty] = unwrapChannel(builder, loc, channel, rden);
  auto wrap = WrapValidReadyOp::create(builder, loc, data, valid);
  rden.setValue(gald::AndOp::create(builder, loc, wrap.getReady(), valid));
  valid.setValue(gald::createOrFoldNot(builder, loc, empty));
  return wrap.getChanOutput();
}

/// Gives the valid-ready `channel` the signaling of `type`:
///
///   FIFO:       empty = not valid, ready = rden
///   ValidOnly:  the same valid, ready = 1
static Value adaptFromValidReady(OpBuilder &builder, Location loc,
                                 Value channel, ChannelType type) {
  if (type.getSignaling() == ChannelSignaling::ValidReady)
    return channel;
  if (type.getSignaling() == ChannelSignaling::ValidOnly) {
    auto [data, valid] =
        unwrapChannel(builder, loc, channel, createBit(builder, loc, true));
    return wrapChannel(builder, loc, type, data, valid).channel;
  }

  BackedgeBuilder backedges(builder, loc);
  Backedge ready = backedges.get(builder.getI1Type());
  Backedge empty = backedges.get(builder.getI1Type());
  auto [data, valid] = unwrapChannel(builder, loc, channel, ready);
  auto [output, rden] = wrapChannel(builder, loc, type, data, empty);
  ready.setValue(rden);
  empty.setValue(gald::createOrFoldNot(builder, loc, valid));
  return output;
}

namespace {
/// Lowers a buffer to a chain of valid-ready stages:
///
///   input -> [adapter] -> stage 0 -> ... -> stage N-1 -> [adapter] -> output
///
/// An adapter appears only where that end uses another signaling standard.
struct ChannelBufferLowering : OpConversionPattern<ChannelBufferOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(ChannelBufferOp buffer, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    if (failed(checkInputDelay(buffer, buffer.getInput().getType())))
      return failure();

    Location loc = buffer.getLoc();
    Value channel = adaptToValidReady(rewriter, loc, buffer.getInput());
    for (uint64_t i = 0, e = buffer.getStages().value_or(1); i != e; ++i) {
      auto stage = PipelineStageOp::create(rewriter, loc, buffer.getClk(),
                                           buffer.getRst(), channel);
      if (std::optional<StringRef> name = buffer.getName())
        stage->setAttr("name",
                       rewriter.getStringAttr(*name + "_stage" + Twine(i)));
      channel = stage;
    }
    rewriter.replaceOp(
        buffer, adaptFromValidReady(rewriter, loc, channel, buffer.getType()));
    return success();
  }
};
} // namespace

//===----------------------------------------------------------------------===//
// FIFOs
//===----------------------------------------------------------------------===//

/// Makes the output channel of `queue` and drives its read enable.
static Value buildQueueOutput(OpBuilder &builder, plim::FIFOOp queue,
                              ChannelType type, Backedge outputRdEn) {
  Location loc = queue.getLoc();
  Value forward = queue.getEmpty();
  if (type.getSignaling() != ChannelSignaling::FIFO)
    forward = gald::createOrFoldNot(builder, loc, forward, /*twoState=*/true);
  auto [channel, backward] =
      wrapChannel(builder, loc, type, queue.getOutput(), forward);

  switch (type.getSignaling()) {
  case ChannelSignaling::ValidReady:
    outputRdEn.setValue(gald::AndOp::create(builder, loc, forward, backward));
    zov::setNameHint(outputRdEn, "outputRdEn");
    break;
  case ChannelSignaling::FIFO:
    outputRdEn.setValue(backward);
    break;
  case ChannelSignaling::ValidOnly:
    outputRdEn.setValue(forward);
    break;
  }
  return channel;
}

namespace {
/// Lowers a FIFO to a plim FIFO between an unwrap and a wrap:
///
///   input -> [unwrap] -data----> [plim.fifo] -data-------> [wrap] -> output
///                    <-inputEn->            <-outputRdEn-
///
/// inputEn is "a message is offered and the queue has room for it". outputRdEn
/// is "the queue holds a message and the consumer takes it".
///
/// A producer that can wait hears inputEn as its ready or rden, and there room
/// means "not full", so that ready never hangs on the consumer's. A ValidOnly
/// producer cannot wait: a message that it offers on an edge that finds the
/// queue full would be lost even if the consumer takes the oldest entry on
/// that edge, and at depth 1 every second message would go. So for it room
/// also counts the entry that the same edge reads, which plim.fifo frees
/// before it writes:
///
///   room = not full, or full and read   (written as an xor: the two terms
///                                        never hold together)
struct FIFOLowering : OpConversionPattern<FIFOOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(FIFOOp fifo, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    Location loc = fifo.getLoc();
    ChannelType input = fifo.getInput().getType(), output = fifo.getType();
    if (failed(checkInputDelay(fifo, input)) ||
        failed(checkWrappable(output, loc)))
      return failure();
    if (output.getDataDelay() > INT64_MAX)
      return fifo.emitOpError("data delay is too large for a read latency");

    BackedgeBuilder backedges(rewriter, loc);
    Value one = createBit(rewriter, loc, true);
    Backedge inputEn = backedges.get(one.getType());
    auto [data, dataNotAvailable] =
        unwrapChannel(rewriter, loc, fifo.getInput(), inputEn);
    if (input.getSignaling() != ChannelSignaling::FIFO) {
      dataNotAvailable = gald::createOrFoldNot(rewriter, loc, dataNotAvailable,
                                               /*twoState=*/true);
      zov::setNameHint(dataNotAvailable, "dataNotAvailable");
    }

    Backedge outputRdEn = backedges.get(one.getType());
    auto queue = plim::FIFOOp::create(rewriter, loc, data, outputRdEn, inputEn,
                                      fifo.getClk(), fifo.getRst(),
                                      fifo.getDepth(), output.getDataDelay());

    Value notEmpty = gald::XorOp::create(rewriter, loc, dataNotAvailable, one);
    zov::setNameHint(notEmpty, "inputNotEmpty");
    Value notFull = gald::XorOp::create(rewriter, loc, queue.getFull(), one);
    zov::setNameHint(notFull, "plimFifoNotFull");
    Value room = notFull;
    if (input.getSignaling() == ChannelSignaling::ValidOnly) {
      Value freed =
          gald::AndOp::create(rewriter, loc, queue.getFull(), outputRdEn);
      zov::setNameHint(freed, "plimFifoReadWhenFull");
      room = gald::XorOp::create(rewriter, loc, notFull, freed);
      zov::setNameHint(room, "plimFifoHasRoom");
    }
    inputEn.setValue(gald::AndOp::create(rewriter, loc, notEmpty, room));
    zov::setNameHint(inputEn, "inputEn");

    rewriter.replaceOp(fifo,
                       buildQueueOutput(rewriter, queue, output, outputRdEn));
    return success();
  }
};
} // namespace

//===----------------------------------------------------------------------===//
// Pure modules
//===----------------------------------------------------------------------===//

namespace {
/// The ports and parameters that the body of a pure module declares.
struct PureModuleSignature {
  explicit PureModuleSignature(Block &body);

  SmallVector<vek::PortInfo> ports;
  SmallVector<Attribute> parameters;
  /// The argument number of each input name.
  DenseMap<StringAttr, unsigned> inputs;
};

/// Lowers a pure module to a vek module with the same body, whose input and
/// output operations become block arguments and terminator operands.
struct PureModuleLowering : OpConversionPattern<RYLPureModuleOp> {
  using Base::Base;

  LogicalResult
  matchAndRewrite(RYLPureModuleOp pure, OpAdaptor,
                  ConversionPatternRewriter &rewriter) const override {
    Block &pureBody = pure.getBody().front();
    PureModuleSignature signature(pureBody);
    auto module = vek::VEKModuleOp::create(
        rewriter, pure.getLoc(), pure.getSymNameAttr(), signature.ports,
        rewriter.getArrayAttr(signature.parameters));
    copyDialectAttrs(pure, module);

    Block *body = module.getBody();
    SmallVector<Value> outputs;
    for (Operation &op : pureBody) {
      if (auto input = dyn_cast<RYLPureModuleInputOp>(op)) {
        unsigned argNum = signature.inputs.at(input.getNameAttr());
        rewriter.replaceOp(input, body->getArgument(argNum));
      } else if (isa<RYLPureModuleOutputOp, RYLPureModuleParamOp>(op)) {
        llvm::append_range(outputs, op.getOperands());
        rewriter.eraseOp(&op);
      }
    }

    Operation *terminator = body->getTerminator();
    rewriter.modifyOpInPlace(terminator,
                             [&] { terminator->setOperands(outputs); });
    rewriter.inlineBlockBefore(&pureBody, terminator);
    rewriter.eraseOp(pure);
    return success();
  }
};
} // namespace

PureModuleSignature::PureModuleSignature(Block &body) {
  auto addPort = [&](vek::PortInfo port, Operation &op) {
    port.loc = op.getLoc();
    ports.push_back(port);
  };
  for (Operation &op : body) {
    if (auto input = dyn_cast<RYLPureModuleInputOp>(op)) {
      if (inputs.try_emplace(input.getNameAttr(), inputs.size()).second)
        addPort(vek::inputPort(input.getNameAttr(), input.getType()), op);
    } else if (auto output = dyn_cast<RYLPureModuleOutputOp>(op)) {
      Type type = output.getValue().getType();
      addPort(vek::outputPort(output.getNameAttr(), type), op);
    } else if (auto param = dyn_cast<RYLPureModuleParamOp>(op)) {
      parameters.push_back(
          vek::ParamDeclAttr::get(param.getName(), param.getType()));
    }
  }
}

//===----------------------------------------------------------------------===//
// The pass
//===----------------------------------------------------------------------===//

/// Refuses, on the design as written, what the patterns cannot lower: inside a
/// pattern, the operations that the conversion has already replaced still
/// stand beside their replacements and would be counted as readers too.
///
/// A pure module becomes a module, which sees nothing outside its body. A
/// valid-ready FIFO becomes a wrap, whose channel may have only one consumer.
static LogicalResult checkDesign(ModuleOp top) {
  LogicalResult result = success();
  WrappedChannelCheck channels;
  top.walk([&](Operation *op) {
    if (auto pure = dyn_cast<RYLPureModuleOp>(op)) {
      SetVector<Value> outerValues;
      getUsedValuesDefinedAbove(pure->getRegions(), outerValues);
      if (!outerValues.empty()) {
        pure.emitOpError("cannot use a value from outside its body")
                .attachNote(outerValues.front().getLoc())
            << "value defined here";
        result = failure();
      }
    } else if (auto fifo = dyn_cast<FIFOOp>(op)) {
      if (fifo.getType().getSignaling() == ChannelSignaling::ValidReady &&
          failed(channels.check(fifo->getResult(0))))
        result = failure();
    }
  });
  return result;
}

namespace {
struct RYLToPhysicalPass
    : ryl::impl::LowerRYLToPhysicalBase<RYLToPhysicalPass> {
  void runOnOperation() override {
    ConversionTarget target(getContext());
    target.markUnknownOpDynamicallyLegal([](Operation *) { return true; });
    target.addIllegalOp<ChannelBufferOp, RYLPureModuleOp, FIFOOp>();
    if (!containsOp(getOperation(),
                    [&](Operation *op) { return target.isIllegal(op); }))
      return markAllAnalysesPreserved();
    if (failed(checkDesign(getOperation())))
      return signalPassFailure();

    RewritePatternSet patterns(&getContext());
    patterns.add<ChannelBufferLowering, PureModuleLowering, FIFOLowering>(
        &getContext());
    if (failed(applyPartialConversion(getOperation(), target,
                                      std::move(patterns))))
      signalPassFailure();
  }
};
} // namespace

std::unique_ptr<Pass> ryl::createRYLPhysicalLoweringPass() {
  return std::make_unique<RYLToPhysicalPass>();
}
