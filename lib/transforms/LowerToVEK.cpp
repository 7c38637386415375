//===- LowerToVEK.cpp - From channels to wires ----------------------------===//

#include "ChannelPorts.h"
#include "PassSupport.h"
#include "VEKPatterns.h"
#include "mlir/Transforms/GreedyPatternRewriteDriver.h"
#include "ryl/Services.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_LOWERRYLTOVEK
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using namespace korvo::ryl::detail;

//===----------------------------------------------------------------------===//
// Conversions
//===----------------------------------------------------------------------===//

namespace {
/// Runs an operation's canonicalization as a conversion pattern.
template <typename Op>
struct CanonicalizerOpLowering : OpConversionPattern<Op> {
  using OpConversionPattern<Op>::OpConversionPattern;

  LogicalResult
  matchAndRewrite(Op op, typename Op::Adaptor,
                  ConversionPatternRewriter &rewriter) const override {
    if (failed(Op::canonicalize(op, rewriter)))
      return rewriter.notifyMatchFailure(op, "canonicalizer failed");
    return success();
  }
};
} // namespace

static LogicalResult foldBundles(ModuleOp top) {
  ConversionTarget target(*top.getContext());
  target.markUnknownOpDynamicallyLegal([](Operation *) { return true; });
  target.addIllegalOp<PackBundleOp, UnpackBundleOp>();
  // A bundle inside an array or a struct port keeps its type through the port
  // lowering, and so an unpack of one taken out of it cannot fold. It stays
  // for the final check, which names the ports that hold such bundles.
  target.addDynamicallyLegalOp<UnpackBundleOp>([](UnpackBundleOp op) {
    return isa_and_present<vek::ArrayGetOp, vek::StructExtractOp>(
        op.getBundle().getDefiningOp());
  });

  RewritePatternSet patterns(top.getContext());
  patterns.add<CanonicalizerOpLowering<PackBundleOp>,
               CanonicalizerOpLowering<UnpackBundleOp>>(top.getContext());
  return applyConversionAtOnce(top, target, std::move(patterns));
}

/// Marks as legal what the structures and the snoops are lowered to.
static void addLegalHardware(ConversionTarget &target) {
  target.addLegalDialect<gald::GaldDialect, plim::PlimDialect, vek::VEKDialect,
                         zov::ZOVDialect>();
  target.addLegalOp<WrapValidReadyOp, UnwrapValidReadyOp, WrapFIFOOp,
                    UnwrapFIFOOp, WrapValidOnlyOp, UnwrapValidOnlyOp,
                    WrapWindow, UnwrapWindow>();
}

static LogicalResult lowerStructures(ModuleOp top, StringRef platform) {
  ConversionTarget target(*top.getContext());
  addLegalHardware(target);
  target.addLegalOp<SnoopValidReadyOp, SnoopTransactionOp>();
  target.addIllegalOp<PipelineStageOp, WrapZOVInterfaceOp, UnwrapZOVInterfaceOp,
                      CosimToHostEndpointOp, CosimFromHostEndpointOp,
                      CompressedManifestOp>();
  // A null source of data without a width is neither legal nor illegal, and so
  // is left to the final check.
  target.addDynamicallyLegalOp<NullSourceOp>([](NullSourceOp op) {
    return getWidth(op.getType()) < 0 ? std::nullopt : std::optional(false);
  });

  RYLVEKBuilder declarations(top);
  RewritePatternSet patterns(top.getContext());
  populateStructurePatterns(patterns, declarations);
  populateManifestPatterns(patterns, platform);
  return applyPartialConversion(top, target, std::move(patterns));
}

static LogicalResult removeSnoops(ModuleOp top) {
  ConversionTarget target(*top.getContext());
  addLegalHardware(target);
  target.addIllegalOp<SnoopValidReadyOp, SnoopTransactionOp>();

  forwardSnoopData(top);
  RewritePatternSet patterns(top.getContext());
  populateSnoopPatterns(patterns);
  return applyConversionAtOnce(top, target, std::move(patterns));
}

/// Reports each service that ryl-connect-services left unbuilt for want of a
/// generator, before anything is lowered: the folding would otherwise stop at
/// one of its clients' bundles, far from the cause.
static LogicalResult verifyServicesBuilt(ModuleOp top) {
  constexpr unsigned maxErrors = 10;
  unsigned numErrors = 0;
  // The process-wide table is read only when there is something to report,
  // so that a run that finds nothing never touches it.
  std::optional<SmallVector<StringRef>> implTypes;
  top.walk([&](ServiceImplementReqOp req) {
    if (!implTypes)
      implTypes = ServiceGeneratorDispatcher::globalDispatcher().getImplTypes();
    InFlightDiagnostic diag =
        req.emitError("lower-ryl-to-vek left behind a channel operation");
    Diagnostic &note = diag.attachNote();
    note << "nothing built this service instance: no generator is registered "
            "for implementation type "
         << req.getImplTypeAttr();
    if (implTypes->empty()) {
      note << ", nor for any other";
    } else {
      note << "; the registered ones are ";
      llvm::interleaveComma(*implTypes, note, [&](StringRef implType) {
        note << StringAttr::get(top.getContext(), implType);
      });
    }
    return ++numErrors < maxErrors ? WalkResult::advance()
                                   : WalkResult::interrupt();
  });
  return success(numErrors == 0);
}

/// Refuses each interface wrap and unwrap whose interface does not carry its
/// handshake on single wires, which their lowering reads and drives.
static LogicalResult verifyInterfaceHandshakes(ModuleOp top) {
  SymbolTableCollection symbols;
  auto check = [&](Operation *op, zov::ModportType modport,
                   ChannelType channel) {
    // A pass run without the verifier may have left the interface behind
    // unfit, which the shared check then reports.
    auto side = symbols.lookupNearestSymbolFrom<zov::InterfaceModportOp>(
        op, modport.getModport());
    if (!side) {
      (void)verifyZOVInterface(op, modport, channel);
      return WalkResult::interrupt();
    }
    for (StringRef name : {RYLVEKBuilder::validStr, RYLVEKBuilder::readyStr}) {
      auto signal = symbols.lookupSymbolIn<zov::InterfaceSignalOp>(
          side->getParentOp(), StringAttr::get(op->getContext(), name));
      if (!signal) {
        (void)verifyZOVInterface(op, modport, channel);
        return WalkResult::interrupt();
      }
      if (signal.getType().isSignlessInteger(1))
        continue;
      InFlightDiagnostic diag = op->emitOpError("cannot be lowered: the "
                                                "interface's signal '")
                                << name << "' is " << signal.getType()
                                << ", not i1";
      diag.attachNote(signal.getLoc()) << "signal declared here";
      return WalkResult::interrupt();
    }
    return WalkResult::advance();
  };
  WalkResult result = top.walk([&](Operation *op) {
    if (auto wrap = dyn_cast<WrapZOVInterfaceOp>(op))
      return check(op, wrap.getIface().getType(), wrap.channelType());
    if (auto unwrap = dyn_cast<UnwrapZOVInterfaceOp>(op))
      return check(op, unwrap.getIface().getType(), unwrap.channelType());
    return WalkResult::advance();
  });
  return failure(result.wasInterrupted());
}

/// Returns what the lowering of `op` puts where `op` stands that has a place
/// only inside a module, or null if it puts nothing of the kind there.
static const char *getPlacedInstance(Operation *op, StringRef platform) {
  return llvm::TypeSwitch<Operation *, const char *>(op)
      .Case<PipelineStageOp>(
          [](auto) { return "the instance of the pipeline stage"; })
      .Case<CosimToHostEndpointOp, CosimFromHostEndpointOp>(
          [](auto) { return "the instance of the endpoint module"; })
      .Case<CompressedManifestOp>([&](auto) {
        return platform == "cosim"
                   ? "the instance that hands the manifest to the simulation"
                   : nullptr;
      })
      .Default(nullptr);
}

/// Refuses each operation outside any module whose lowering would put an
/// instance where it stands. Nothing would ever connect such an instance, and
/// it is invalid there.
static LogicalResult verifyInstancesHavePlace(ModuleOp top,
                                              StringRef platform) {
  constexpr unsigned maxErrors = 10;
  unsigned numErrors = 0;
  top.walk<WalkOrder::PreOrder>([&](Operation *op) {
    if (isa<vek::VEKModuleLike>(op))
      return WalkResult::skip();
    const char *placed = getPlacedInstance(op, platform);
    if (!placed)
      return WalkResult::advance();
    emitError(getReportLoc(op))
        << "'" << op->getName() << "' op must stand inside a module, where "
        << placed << " goes";
    return ++numErrors < maxErrors ? WalkResult::advance()
                                   : WalkResult::interrupt();
  });
  return success(numErrors == 0);
}

//===----------------------------------------------------------------------===//
// What is left of the channels
//===----------------------------------------------------------------------===//

namespace {
/// Finds channels and bundles in types, at any depth, and remembers the answer
/// for each type. A bundle counts by itself: its walk does not enter the
/// channels it holds.
class ChannelFinder {
public:
  ChannelFinder() {
    walker.addWalk([](Type type) {
      return isa<ChannelType, ChannelBundleType>(type) ? WalkResult::interrupt()
                                                       : WalkResult::advance();
    });
  }

  bool typeContainsChannel(Type type) {
    return !isa<IntegerType>(type) && walker.walk(type).wasInterrupted();
  }

  bool inAnyOf(TypeRange types) {
    return llvm::any_of(types,
                        [&](Type type) { return typeContainsChannel(type); });
  }

  bool inOperandsOrResults(Operation *op) {
    return inAnyOf(op->getResultTypes()) || inAnyOf(op->getOperandTypes());
  }

  bool inBlockArguments(Operation *op) {
    for (Region &region : op->getRegions())
      for (Block &block : region)
        if (inAnyOf(ValueRange(block.getArguments())))
          return true;
    return false;
  }

  /// Returns the numbers of the ports of a module that hold a channel: for a
  /// module without a body, the ports are where nothing else shows it.
  SmallVector<unsigned> inPorts(Operation *op) {
    SmallVector<unsigned> found;
    if (auto module = dyn_cast<vek::VEKModuleLike>(op))
      for (auto [i, port] :
           llvm::enumerate(module.getVEKModuleType().getPorts()))
        if (typeContainsChannel(port.type))
          found.push_back(i);
    return found;
  }

  /// Returns the signals of an interface that hold a channel.
  SmallVector<zov::InterfaceSignalOp> inSignals(Operation *op) {
    SmallVector<zov::InterfaceSignalOp> found;
    if (auto interface = dyn_cast<zov::InterfaceOp>(op))
      for (auto signal : interface.getOps<zov::InterfaceSignalOp>())
        if (typeContainsChannel(signal.getType()))
          found.push_back(signal);
    return found;
  }

  /// Returns the parameters of a module or an instance that hold a channel,
  /// in their types or their values.
  SmallVector<vek::ParamDeclAttr> inParameters(Operation *op) {
    ArrayAttr parameters;
    if (auto module = dyn_cast<vek::VEKModuleLike>(op))
      parameters = module.getDeclaredParameters();
    else if (auto instance = dyn_cast<vek::InstanceOp>(op))
      parameters = instance.getParameters();
    SmallVector<vek::ParamDeclAttr> found;
    if (parameters)
      for (auto parameter : parameters.getAsRange<vek::ParamDeclAttr>())
        if (walker.walk(parameter).wasInterrupted())
          found.push_back(parameter);
    return found;
  }

private:
  AttrTypeWalker walker;
};
} // namespace

/// Joins each wrap with its unwrap. Operations without a channel stay as they
/// are, however they could be simplified.
static void canonicalizeChannelOps(ModuleOp top, ChannelFinder &channels) {
  canonicalizeEach<WrapValidReadyOp, WrapFIFOOp, WrapValidOnlyOp>(top);

  SmallVector<Operation *> ops;
  DenseSet<OperationName> seen;
  RewritePatternSet patterns(top.getContext());
  top.walk([&](Operation *op) {
    if (!channels.inOperandsOrResults(op))
      return;
    ops.push_back(op);
    if (op->isRegistered() && seen.insert(op->getName()).second)
      op->getName().getCanonicalizationPatterns(patterns, top.getContext());
  });

  GreedyRewriteConfig config;
  config.setStrictness(GreedyRewriteStrictness::ExistingAndNewOps);
  // Whatever this leaves undone, the final check reports.
  (void)applyOpPatternsGreedily(ops, std::move(patterns), config);
}

/// Names the ports that still hold a channel, which nothing in the lowering
/// turns into wires: a channel inside a struct, for one.
static void notePorts(vek::VEKModuleLike module, ArrayRef<unsigned> ports,
                      InFlightDiagnostic &error) {
  SmallVector<Location> locs = module.getAllPortLocs();
  vek::ModuleType type = module.getVEKModuleType();
  for (unsigned i : ports) {
    const vek::ModulePort &port = type.getPorts()[i];
    error.attachNote(locs[i]) << "port '" << port.name.getValue()
                              << "' still holds a channel: " << port.type;
  }
}

/// Names the signals of an interface that still hold a channel. A signal is
/// wires, and a channel on one has none to become.
static void noteSignals(ArrayRef<zov::InterfaceSignalOp> signals,
                        InFlightDiagnostic &error) {
  for (zov::InterfaceSignalOp signal : signals) {
    Diagnostic &note = isa<UnknownLoc>(signal.getLoc())
                           ? error.attachNote()
                           : error.attachNote(signal.getLoc());
    note << "signal '" << signal.getSymName()
         << "' still holds a channel: " << signal.getType();
  }
}

/// Names the parameters that still hold a channel. A parameter is a constant
/// of the hardware, and a channel is none.
static void noteParameters(ArrayRef<vek::ParamDeclAttr> parameters,
                           ChannelFinder &channels, InFlightDiagnostic &error) {
  for (vek::ParamDeclAttr parameter : parameters) {
    Diagnostic &note = error.attachNote()
                       << "parameter '" << parameter.getName().getValue()
                       << "' still holds a channel: ";
    if (channels.typeContainsChannel(parameter.getType()))
      note << parameter.getType();
    else
      note << parameter.getValue();
  }
}

/// Returns true if `op` only describes the system.
static bool isMetadata(Operation *op) {
  return isa<ServiceDeclOpInterface, AppIDHierRootOp, IsManifestData>(op);
}

/// Reports what is left of the channels. `decls` are the declarations of
/// channel types that an alias still names, with a user of each.
static LogicalResult verifyNoChannelsRemain(ModuleOp top,
                                            ChannelFinder &channels,
                                            ArrayRef<NamedChannelDecl> decls) {
  DenseMap<Operation *, Operation *> namedDecls;
  for (auto [decl, namer] : decls)
    namedDecls[decl] = namer;

  constexpr unsigned maxErrors = 10;
  unsigned numErrors = 0;
  bool explainedMetadata = false;
  top.walk([&](Operation *op) {
    if (op->hasTrait<OperatesOnRYLTypes>())
      return WalkResult::advance();
    if (auto decl = dyn_cast<vek::TypedeclOp>(op);
        decl && channels.typeContainsChannel(decl.getType())) {
      InFlightDiagnostic error = op->emitError(
          "lower-ryl-to-vek left behind a declaration of a channel type");
      if (Operation *namer = namedDecls.lookup(op))
        error.attachNote(namer->getLoc()) << "an alias of it is used here";
      return ++numErrors < maxErrors ? WalkResult::advance()
                                     : WalkResult::interrupt();
    }
    if (isa_and_present<RYLDialect>(op->getDialect())) {
      InFlightDiagnostic error =
          op->emitError("lower-ryl-to-vek left behind a channel operation");
      // Once is enough to point the way.
      if (isMetadata(op) && !explainedMetadata) {
        error.attachNote() << "ryl-clean-metadata removes service "
                              "declarations and records, and runs first";
        explainedMetadata = true;
      }
    } else {
      SmallVector<unsigned> ports = channels.inPorts(op);
      SmallVector<zov::InterfaceSignalOp> signals = channels.inSignals(op);
      SmallVector<vek::ParamDeclAttr> parameters = channels.inParameters(op);
      if (ports.empty() && signals.empty() && parameters.empty() &&
          !channels.inOperandsOrResults(op) && !channels.inBlockArguments(op))
        return WalkResult::advance();
      InFlightDiagnostic error =
          op->emitError("lower-ryl-to-vek left behind a channel-typed value");
      if (!ports.empty())
        notePorts(cast<vek::VEKModuleLike>(op), ports, error);
      noteSignals(signals, error);
      noteParameters(parameters, channels, error);
    }
    return ++numErrors < maxErrors ? WalkResult::advance()
                                   : WalkResult::interrupt();
  });
  return success(numErrors == 0);
}

//===----------------------------------------------------------------------===//
// The pass
//===----------------------------------------------------------------------===//

namespace {
struct RYLtoVEKPass : ryl::impl::LowerRYLtoVEKBase<RYLtoVEKPass> {
  using Base::Base;

  void runOnOperation() override {
    ModuleOp top = getOperation();
    if (failed(verifyServicesBuilt(top)) ||
        failed(verifyInterfaceHandshakes(top)) ||
        failed(verifyInstancesHavePlace(top, platform)) ||
        failed(verifyManifests(top, platform)))
      return signalPassFailure();
    if (failed(foldBundles(top)) || failed(lowerStructures(top, platform)) ||
        failed(removeSnoops(top)))
      return signalPassFailure();

    ChannelFinder channels;
    canonicalizeChannelOps(top, channels);
    // A declaration of a channel type goes with the channels, unless an alias
    // still names it.
    SmallVector<NamedChannelDecl> decls = eraseUnnamedChannelDecls(top);
    if (failed(verifyNoChannelsRemain(top, channels, decls)))
      signalPassFailure();
  }
};
} // namespace

std::unique_ptr<Pass> ryl::createRYLtoVEKPass() {
  return std::make_unique<RYLtoVEKPass>();
}

std::unique_ptr<Pass>
ryl::createRYLtoVEKPass(const LowerRYLtoVEKOptions &options) {
  return std::make_unique<RYLtoVEKPass>(options);
}
