//===- LowerPorts.cpp - Channel ports to wires or interfaces --------------===//

#include "ChannelPorts.h"
#include "PassSupport.h"
#include "VEKBuilder.h"
#include "llvm/ADT/StringExtras.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_LOWERRYLPORTS
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using namespace korvo::ryl::detail;

//===----------------------------------------------------------------------===//
// Naming interface instances
//===----------------------------------------------------------------------===//

static std::string changeFirst(StringRef text, char (*change)(char)) {
  std::string result = text.str();
  if (!result.empty())
    result.front() = change(result.front());
  return result;
}

static StringRef getNameAttribute(Operation *op) {
  auto name = op->getAttrOfType<StringAttr>("name");
  return name ? name.getValue() : "";
}

static std::string getConsumerPart(Value channel) {
  if (!channel.hasOneUse())
    return "";
  Operation *user = *channel.user_begin();
  if (auto instance = dyn_cast<vek::InstanceOp>(user)) {
    StringRef name = instance.getInstanceName();
    return name.empty() ? "" : "To" + changeFirst(name, llvm::toUpper);
  }
  auto name = user->getAttrOfType<StringAttr>("name");
  return name ? "To" + name.str() : "";
}

static StringRef getProducerName(Value channel) {
  if (auto instance = channel.getDefiningOp<vek::InstanceOp>())
    return instance.getInstanceName();
  if (Operation *producer = channel.getDefiningOp())
    return getNameAttribute(producer);

  auto arg = cast<BlockArgument>(channel);
  auto module = dyn_cast<vek::VEKModuleLike>(arg.getOwner()->getParentOp());
  return module ? module.getVEKModuleType().getInput(arg.getArgNumber()).name
                : StringRef();
}

/// Names an interface instance `<type>To<Consumer>From<Producer>`, after the
/// users and the producer that `channel` has at the moment.
static std::string constructInstanceName(Value channel,
                                         zov::InterfaceOp interface) {
  StringRef type =
      interface.getSymName().drop_front(RYLVEKBuilder::interfacePrefix.size());
  std::string name =
      changeFirst(type, llvm::toLower) + getConsumerPart(channel);
  if (StringRef producer = getProducerName(channel); !producer.empty())
    name += "From" + changeFirst(producer, llvm::toUpper);
  return name;
}

//===----------------------------------------------------------------------===//
// Marked external modules
//===----------------------------------------------------------------------===//

/// Returns true if `module` is to exchange its channels through interfaces.
static bool isMarked(vek::VEKModuleExternOp module) {
  return module->hasAttrOfType<UnitAttr>("ryl.bundle");
}

namespace {
/// Gives the external modules that are marked `ryl.bundle` a modport for each
/// channel, and each of their instances an interface instance for it:
///
///   input:   channel -> [unwrap.iface] -> sink |interface| source -> module
///   output:  module -> sink |interface| source -> [wrap.iface] -> channel
///
/// A channel output thus becomes an input, behind all the others.
class InterfacePortLowering {
public:
  explicit InterfacePortLowering(ModuleOp top) : top(top), declarations(top) {}

  LogicalResult run();

private:
  bool lowerModule(vek::VEKModuleExternOp module);
  LogicalResult checkInstance(vek::InstanceOp instance, vek::ModuleType type);
  void lowerInstance(vek::InstanceOp instance, vek::VEKModuleExternOp module);
  Value createInterfaceInstance(ImplicitLocOpBuilder &builder, Value channel);

  Type getModportType(Type channel, StringRef modport) {
    return declarations.getOrConstructInterface(cast<ChannelType>(channel))
        .getModportType(modport);
  }

  static constexpr StringLiteral sink = RYLVEKBuilder::sinkStr;
  static constexpr StringLiteral source = RYLVEKBuilder::sourceStr;

  ModuleOp top;
  RYLVEKBuilder declarations;
};

/// The ports of one direction, in the form that `fnToMod` takes.
struct PortColumns {
  void add(const vek::PortInfo &port, Type type) {
    names.push_back(port.name);
    types.push_back(type);
    locs.push_back(port.loc);
  }

  SmallVector<StringAttr> names;
  SmallVector<Type> types;
  SmallVector<Location> locs;
};
} // namespace

LogicalResult InterfacePortLowering::run() {
  DenseMap<SymbolRefAttr, vek::VEKModuleExternOp> lowered;
  for (auto module : top.getOps<vek::VEKModuleExternOp>()) {
    if (!isMarked(module))
      continue;
    module->removeAttr("ryl.bundle");
    if (lowerModule(module))
      lowered[SymbolRefAttr::get(module)] = module;
  }
  if (lowered.empty())
    return success();

  bool allMatch = true;
  SmallVector<std::pair<vek::InstanceOp, vek::VEKModuleExternOp>> instances;
  top.walk([&](vek::InstanceOp instance) {
    vek::VEKModuleExternOp module =
        lowered.lookup(instance.getModuleNameAttr());
    if (!module || SymbolTable::getNearestSymbolTable(instance) != top)
      return;
    if (succeeded(checkInstance(instance, module.getModuleType())))
      instances.emplace_back(instance, module);
    else
      allMatch = false;
  });

  // Each instance is named as it is rebuilt, in the order of the walk, so
  // that a channel between two rebuilt instances takes its name from the
  // wrap or unwrap that the first rebuild put at its other end.
  for (auto [instance, module] : instances)
    lowerInstance(instance, module);
  return success(allMatch);
}

/// Returns true if a port changed.
bool InterfacePortLowering::lowerModule(vek::VEKModuleExternOp module) {
  SmallVector<vek::PortInfo> ports = module.getPortList();
  auto isChannel = [](const vek::PortInfo &port) {
    return isa<ChannelType>(port.type);
  };
  if (llvm::none_of(ports, isChannel))
    return false;

  PortColumns inputs, outputs;
  for (const vek::PortInfo &port : ports)
    if (port.isInput())
      inputs.add(port, isChannel(port) ? getModportType(port.type, source)
                                       : port.type);
  for (const vek::PortInfo &port : ports) {
    if (port.isInput())
      continue;
    if (isChannel(port))
      inputs.add(port, getModportType(port.type, sink));
    else
      outputs.add(port, port.type);
  }

  module.setModuleType(vek::detail::fnToMod(
      declarations.getFunctionType(inputs.types, outputs.types), inputs.names,
      outputs.names));
  module.setInputLocs(inputs.locs);
  module.setOutputLocs(outputs.locs);
  return true;
}

/// Checks the channels of `instance` against its module's new `type`. They
/// differ where a channel's type depends on a parameter.
LogicalResult InterfacePortLowering::checkInstance(vek::InstanceOp instance,
                                                   vek::ModuleType type) {
  auto matches = [&](size_t input, Type channel, StringRef modport) {
    return input < type.getNumInputs() &&
           type.getInput(input).type == getModportType(channel, modport);
  };

  LogicalResult result = success();
  for (auto [i, operand] : llvm::enumerate(instance.getOperandTypes()))
    if (isa<ChannelType>(operand) && !matches(i, operand, source))
      result = instance.emitOpError("RYL ChannelType (operand #")
               << i << ") doesn't match module!";

  size_t input = instance.getNumOperands();
  for (auto [i, output] : llvm::enumerate(instance.getResultTypes())) {
    if (!isa<ChannelType>(output))
      continue;
    if (!matches(input, output, sink))
      result = instance.emitOpError("RYL ChannelType (result #")
               << i << ", operand #" << input << ") doesn't match module!";
    ++input;
  }
  return result;
}

Value InterfacePortLowering::createInterfaceInstance(
    ImplicitLocOpBuilder &builder, Value channel) {
  zov::InterfaceOp interface = declarations.getOrConstructInterface(
      cast<ChannelType>(channel.getType()));
  return zov::InterfaceInstanceOp::create(
      builder, interface.getInterfaceType(),
      builder.getStringAttr(constructInstanceName(channel, interface)));
}

void InterfacePortLowering::lowerInstance(vek::InstanceOp instance,
                                          vek::VEKModuleExternOp module) {
  ImplicitLocOpBuilder builder(instance.getLoc(), instance);
  auto getModport = [&](Value bus, Value channel, StringRef side) -> Value {
    return zov::GetModportOp::create(
        builder, getModportType(channel.getType(), side), bus);
  };

  SmallVector<Value> operands(instance.getOperands());
  for (Value &operand : operands) {
    if (!isa<ChannelType>(operand.getType()))
      continue;
    Value bus = createInterfaceInstance(builder, operand);
    UnwrapZOVInterfaceOp::create(builder, operand,
                                 getModport(bus, operand, sink));
    operand = getModport(bus, operand, source);
  }

  SmallVector<Value> keptResults;
  for (Value result : instance.getResults()) {
    if (!isa<ChannelType>(result.getType())) {
      keptResults.push_back(result);
      continue;
    }
    Value bus = createInterfaceInstance(builder, result);
    result.replaceAllUsesWith(WrapZOVInterfaceOp::create(
        builder, result.getType(), getModport(bus, result, source)));
    operands.push_back(getModport(bus, result, sink));
  }

  auto newInstance = instance.cloneWithInputs(builder, module, operands);
  for (auto [from, to] : llvm::zip_equal(keptResults, newInstance.getResults()))
    from.replaceAllUsesWith(to);
  instance.erase();
}

//===----------------------------------------------------------------------===//
// The pass
//===----------------------------------------------------------------------===//

/// Returns true if the port lowering changes a port of `instance`.
static bool hasChannelPorts(vek::InstanceOp instance) {
  auto changes = [](Type type) {
    return isChannelPort(lookThroughChannelAliases(type));
  };
  return llvm::any_of(instance.getOperandTypes(), changes) ||
         llvm::any_of(instance.getResultTypes(), changes);
}

/// Refuses the instances in pure modules whose ports would change: a pure
/// module holds nothing but channels between its instances, not wires.
static LogicalResult checkPureModules(ModuleOp top) {
  LogicalResult result = success();
  for (auto pure : top.getOps<RYLPureModuleOp>()) {
    pure.walk([&](vek::InstanceOp instance) {
      if (!hasChannelPorts(instance))
        return;
      instance.emitError("cannot lower the channel ports of an instance in a "
                         "pure module")
              .attachNote()
          << "lower-ryl-to-physical turns pure modules into modules, and "
             "runs first";
      result = failure();
    });
  }
  return result;
}

/// Refuses each instance whose channel ports cannot be lowered where it stands,
/// and each channel that an instance hands out to several consumers, alone or
/// in an array, or that goes into an array whose element has several. The
/// lowering puts a wrap where each of the instance's channels was, and a
/// wrap's channel, like any other, may have only one consumer.
static LogicalResult checkInstanceChannels(ModuleOp top) {
  LogicalResult result = success();
  WrappedChannelCheck channels;
  top.walk([&](vek::InstanceOp instance) {
    // The handshake of a channel runs both ways between the instance and its
    // neighbours, which only a graph region, such as a module's body, allows.
    if (mayHaveSSADominance(*instance->getParentRegion()) &&
        hasChannelPorts(instance)) {
      instance.emitError("cannot lower the channel ports of an instance "
                         "outside a graph region");
      result = failure();
      return;
    }
    for (OpResult output : instance->getResults())
      if (failed(channels.check(output)))
        result = failure();
  });
  return result;
}

/// Refuses each channel port of a marked module whose data holds a channel or
/// a bundle, behind aliases too. The interface would carry that data on a
/// signal of its own, which has no wires to become.
static LogicalResult checkInterfaceData(ModuleOp top) {
  LogicalResult result = success();
  for (auto module : top.getOps<vek::VEKModuleExternOp>()) {
    if (!isMarked(module))
      continue;
    for (const vek::PortInfo &port : module.getPortList()) {
      auto channel = vek::type_dyn_cast<ChannelType>(port.type);
      if (!channel || !holdsChannel(channel.getInner()))
        continue;
      Location loc = !port.loc || isa<UnknownLoc>(port.loc)
                         ? getReportLoc(module)
                         : Location(port.loc);
      emitError(loc) << "port '" << port.name.getValue() << "' of type "
                     << port.type
                     << " has a channel whose data holds a channel or a "
                        "bundle, which no interface signal can carry";
      result = failure();
    }
  }
  return result;
}

namespace {
struct RYLPortsPass : ryl::impl::LowerRYLPortsBase<RYLPortsPass> {
  void runOnOperation() override {
    ModuleOp top = getOperation();
    if (failed(checkInterfaceData(top)) || failed(checkPureModules(top)) ||
        failed(checkInstanceChannels(top)) ||
        failed(checkInputPortConsumers(top)))
      return signalPassFailure();
    if (failed(lookThroughChannelAliases(top)) ||
        failed(InterfacePortLowering(top).run()) ||
        failed(convertPorts<RYLPortConversionBuilder>(top)))
      signalPassFailure();
  }
};
} // namespace

std::unique_ptr<Pass> ryl::createRYLPortLoweringPass() {
  return std::make_unique<RYLPortsPass>();
}
