//===- LowerBundles.cpp - Bundle ports to channel ports -------------------===//

#include "ChannelPorts.h"
#include "PassSupport.h"
#include "mlir/Transforms/GreedyPatternRewriteDriver.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_LOWERRYLBUNDLES
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

namespace {
/// Replaces a bundle port by one port per channel. The bundle lives on at both
/// ends, shown here for an input:
///
///   bundle -> [unpack] -> to channels ---> |port| -> [pack] -> bundle
///                      <- from channels <- |port| <-
///
/// Each new pack and unpack then cancels against one that the design had.
class BundlePort : public vek::PortConversion {
public:
  using PortConversion::PortConversion;

  void buildInputSignals() override {
    SmallVector<Value> toChannels = createInputs(ChannelDirection::to);
    ValueRange fromChannels;
    if (body) {
      auto builder = OpBuilder::atBlockBegin(body);
      auto pack =
          PackBundleOp::create(builder, origPort.loc, getType(), toChannels);
      body->getArgument(origPort.argNum).replaceAllUsesWith(pack.getBundle());
      fromChannels = pack.getFromChannels();
    }
    createOutputs(ChannelDirection::from, fromChannels);
  }

  void buildOutputSignals() override {
    SmallVector<Value> fromChannels = createInputs(ChannelDirection::from);
    ValueRange toChannels;
    if (body) {
      auto builder = OpBuilder::atBlockTerminator(body);
      Value bundle = body->getTerminator()->getOperand(origPort.argNum);
      toChannels =
          UnpackBundleOp::create(builder, origPort.loc, bundle, fromChannels)
              .getToChannels();
    }
    createOutputs(ChannelDirection::to, toChannels);
  }

  void mapInputSignals(OpBuilder &builder, Operation *, Value instValue,
                       SmallVectorImpl<Value> &newOperands,
                       ArrayRef<Backedge> newResults) override {
    auto unpack = UnpackBundleOp::create(builder, origPort.loc, instValue,
                                         getOutputs(newResults));
    setInputs(newOperands, unpack.getToChannels());
  }

  void mapOutputSignals(OpBuilder &builder, Operation *, Value instValue,
                        SmallVectorImpl<Value> &newOperands,
                        ArrayRef<Backedge> newResults) override {
    auto pack = PackBundleOp::create(builder, origPort.loc, getType(),
                                     getOutputs(newResults));
    setInputs(newOperands, pack.getFromChannels());
    instValue.replaceAllUsesWith(pack.getBundle());
  }

private:
  ChannelBundleType getType() { return cast<ChannelBundleType>(origPort.type); }

  SmallVector<Value> createInputs(ChannelDirection direction) {
    SmallVector<Value> args;
    for (BundledChannel channel : getType().getChannels(direction))
      args.push_back(
          converter.createNewInput(origPort, "_" + channel.name.getValue(),
                                   channel.type, newInputs.emplace_back()));
    return args;
  }

  void createOutputs(ChannelDirection direction, ValueRange values) {
    for (auto [i, channel] : llvm::enumerate(getType().getChannels(direction)))
      converter.createNewOutput(origPort, "_" + channel.name.getValue(),
                                channel.type, body ? values[i] : Value(),
                                newOutputs.emplace_back());
  }

  SmallVector<Value> getOutputs(ArrayRef<Backedge> newResults) {
    return llvm::map_to_vector(newOutputs, [&](const vek::PortInfo &port) {
      return Value(newResults[port.argNum]);
    });
  }

  void setInputs(SmallVectorImpl<Value> &newOperands, ValueRange channels) {
    for (auto [port, channel] : llvm::zip_equal(newInputs, channels))
      newOperands[port.argNum] = channel;
  }

  SmallVector<vek::PortInfo, 1> newInputs;
  SmallVector<vek::PortInfo, 1> newOutputs;
};

struct RYLBundleConversionBuilder : vek::PortConversionBuilder {
  using PortConversionBuilder::PortConversionBuilder;

  FailureOr<std::unique_ptr<vek::PortConversion>>
  build(vek::PortInfo port) override {
    if (isa<ChannelBundleType>(port.type))
      return {std::make_unique<BundlePort>(converter, port)};
    return PortConversionBuilder::build(port);
  }
};
} // namespace

/// Removes each pack that meets an unpack.
static LogicalResult cancelPairs(ModuleOp top) {
  ryl::detail::canonicalizeEach<PackBundleOp>(top);

  MLIRContext *context = top.getContext();
  RewritePatternSet patterns(context);
  PackBundleOp::getCanonicalizationPatterns(patterns, context);
  UnpackBundleOp::getCanonicalizationPatterns(patterns, context);
  return applyPatternsGreedily(top, std::move(patterns));
}

/// Refuses each bundle that goes out through a port and has further uses, also
/// once the carriers around it fold. The lowering unpacks it there, and an
/// unpack must be its bundle's only use.
static LogicalResult checkBundlesLeaving(ModuleOp top) {
  LogicalResult result = success();
  ryl::detail::WrappedChannelCheck readers;
  top.walk([&](Operation *op) {
    for (OpResult bundle : op->getResults()) {
      if (!vek::type_isa<ChannelBundleType>(bundle.getType()) ||
          !llvm::any_of(bundle.getUsers(),
                        llvm::IsaPred<vek::OutputOp, vek::InstanceOp>))
        continue;
      if (failed(ryl::detail::verifyBundleUses(bundle, op)) ||
          failed(readers.checkBundle(bundle, [&] {
            return op->emitError("bundles must have exactly one use");
          })))
        result = failure();
    }
  });
  return result;
}

/// Refuses each instance with bundle ports outside a graph region. The
/// unpack of an input bundle takes the channels that the new instance hands
/// back, and so must be able to use them before they are defined.
static LogicalResult checkInstancePlaces(ModuleOp top) {
  LogicalResult result = success();
  top.walk([&](vek::InstanceOp instance) {
    auto isBundle = [](Type type) {
      return vek::type_isa<ChannelBundleType>(type);
    };
    if (mayHaveSSADominance(*instance->getParentRegion()) &&
        (llvm::any_of(instance->getOperandTypes(), isBundle) ||
         llvm::any_of(instance->getResultTypes(), isBundle))) {
      instance.emitError("cannot lower the bundle ports of an instance "
                         "outside a graph region");
      result = failure();
    }
  });
  return result;
}

namespace {
struct RYLBundlesPass : ryl::impl::LowerRYLBundlesBase<RYLBundlesPass> {
  void runOnOperation() override {
    ModuleOp top = getOperation();
    if (failed(checkInstancePlaces(top)) || failed(checkBundlesLeaving(top)) ||
        failed(ryl::detail::lookThroughChannelAliases(top)) ||
        failed(ryl::detail::convertPorts<RYLBundleConversionBuilder>(top)))
      return signalPassFailure();

    if (failed(cancelPairs(top)))
      signalPassFailure();

    top.walk([&](PackBundleOp pack) {
      pack.emitError("PackBundleOp should have been canonicalized away by now");
      signalPassFailure();
    });
  }
};
} // namespace

std::unique_ptr<Pass> ryl::createRYLBundleLoweringPass() {
  return std::make_unique<RYLBundlesPass>();
}
