//===- PortConverter.cpp - Rewriting the ports of a module ----------------===//

#include "korvo/vek/PortConverter.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::vek;

// Rewrites a module's ports and then its instances to match. run() obtains one conversion for each
// original port and stops early if they all leave their port untouched. Otherwise the conversions
// first rebuild the block arguments and terminator operands through createNewInput and
// createNewOutput, which also number the new ports. Only then are the instances replaced, because
// UntouchedPort learns its new number in the first phase and uses it in the second. Backedges
// stand for the new instance's results until that instance exists.
PortConversion::PortConversion(PortConverterImpl &converter, PortInfo origPort)
    : converter(converter), body(converter.getBody()), origPort(origPort) {}

namespace {
/// Carries a port over to its new argument number.
class UntouchedPort : public PortConversion {
public:
  using PortConversion::PortConversion;

  void mapInputSignals(OpBuilder &, Operation *, Value instValue,
                       SmallVectorImpl<Value> &newOperands,
                       ArrayRef<Backedge>) override {
    // Old and new numbers differ once an earlier port is split or dropped: input 2 may have become
    // input 3.
    newOperands[newPort.argNum] = instValue;
  }

  void mapOutputSignals(OpBuilder &, Operation *, Value instValue,
                        SmallVectorImpl<Value> &,
                        ArrayRef<Backedge> newResults) override {
    // The replacement is still a backedge here; convertInstance gives it the real result later.
    instValue.replaceAllUsesWith(newResults[newPort.argNum]);
  }

  void buildInputSignals() override {
    Value arg = converter.createNewInput(origPort, "", origPort.type, newPort);
    // The old argument must lose its uses now, since convertModule erases it once all ports are
    // built.
    if (body)
      body->getArgument(origPort.argNum).replaceAllUsesWith(arg);
  }

  void buildOutputSignals() override {
    // The old position still holds, because new operands are only appended behind the old ones.
    // Without a body the value is null, and createNewOutput then does not use it.
    Value value = body ? body->back().getOperand(origPort.argNum) : Value();
    converter.createNewOutput(origPort, "", origPort.type, value, newPort);
  }

  bool isUntouched() const override { return true; }

private:
  PortInfo newPort;
};
} // namespace

FailureOr<std::unique_ptr<PortConversion>>
PortConversionBuilder::build(PortInfo port) {
  return {std::make_unique<UntouchedPort>(converter, port)};
}

PortConverterImpl::PortConverterImpl(noda::InstanceGraphNode &node)
    : node(node), module(cast<VEKMutableModuleLike>(*node.getModule())),
      body(module.getBodyBlock()), origPorts(module.getPortList()) {}

LogicalResult PortConverterImpl::run() {
  if (failed(chooseConversions()))
    return failure();
  if (llvm::all_of(conversions, std::mem_fn(&PortConversion::isUntouched)))
    return success();
  // A conversion reads each instance by the module's old ports, so one that
  // does not match them, which only a driver that skips the verifier lets
  // through, is refused here.
  for (Operation *instance : node.getInstances()) {
    // All instances are checked before convertModule changes anything, so a refusal here leaves no
    // module half converted.
    auto moduleInstance = dyn_cast<InstanceOp>(instance);
    if (!moduleInstance)
      return instance->emitOpError("cannot follow a change of its module's "
                                   "ports; only 'vek.instance' can");
    if (failed(moduleInstance.verifyPorts(module)))
      return failure();
  }

  // The module goes first, since convertInstance takes the result types and the port list of the
  // new instance from it.
  convertModule();
  // convertInstance erases the old operation, so the graph node has to be given the new one in its
  // place.
  for (auto [index, instance] : llvm::enumerate(node.getInstances()))
    node.replaceInstance(index, convertInstance(cast<InstanceOp>(instance)));
  return success();
}

LogicalResult PortConverterImpl::chooseConversions() {
  for (const PortInfo &port : origPorts) {
    auto conversion = conversionBuilder->build(port);
    if (failed(conversion) || failed((*conversion)->init()))
      return failure();
    conversions.push_back(std::move(*conversion));
  }
  return success();
}

void PortConverterImpl::convertModule() {
  for (auto [port, conversion] : llvm::zip_equal(origPorts, conversions)) {
    if (port.isInput())
      conversion->buildInputSignals();
    else
      conversion->buildOutputSignals();
  }

  // The new arguments and operands stand behind the old, which go in one step.
  if (body) {
    // The counts must be those of the old ports, so setPorts comes last. With 2 old and 3 new
    // inputs the block holds 5 arguments at this point and loses the first 2.
    body->back().eraseOperands(0, module.getNumOutputPorts());
    body->eraseArguments(0, module.getNumInputPorts());
  }
  module.setPorts(newPorts);
}

InstanceOp PortConverterImpl::convertInstance(InstanceOp instance) {
  OpBuilder builder(instance);
  BackedgeBuilder backedges(builder, instance.getLoc());
  // One empty slot for each new input, which the conversions fill by new argument number.
  SmallVector<Value> operands(numNewInputs);
  SmallVector<Backedge> results;
  // The module is already converted, so this makes one backedge for each new output, in the order
  // of the new results.
  for (Type type : InstanceOp::getOutputTypes(module, instance.getParameters()))
    results.push_back(backedges.get(type));

  // Outputs go first. An instance may feed itself, and then its operands must
  // have moved off the old results before a conversion reads them.
  builder.setInsertionPointAfter(instance);
  for (auto [port, conversion] : llvm::zip_equal(origPorts, conversions))
    if (!port.isInput())
      conversion->mapOutputSignals(builder, instance,
                                   instance.getResult(port.argNum), operands,
                                   results);

  builder.setInsertionPoint(instance);
  for (auto [port, conversion] : llvm::zip_equal(origPorts, conversions))
    if (port.isInput())
      conversion->mapInputSignals(builder, instance,
                                  instance.getOperand(port.argNum), operands,
                                  results);

  // The clone needs the old instance, so erasing waits until after it. By then mapOutputSignals
  // has moved the users off the old results.
  InstanceOp newInstance = instance.cloneWithInputs(builder, module, operands);
  instance.erase();
  for (auto [backedge, result] :
       llvm::zip_equal(results, newInstance.getResults()))
    backedge.setValue(result);
  return newInstance;
}

PortInfo PortConverterImpl::addPort(const PortInfo &origPort,
                                    const Twine &suffix, Type type,
                                    ModulePort::Direction dir, size_t argNum) {
  auto name =
      StringAttr::get(type.getContext(), origPort.name.getValue() + suffix);
  // argNum counts within one direction, while newPorts keeps both directions in the order of
  // creation. The suffix is appended to the old name: `data` and `_valid` give `data_valid`.
  newPorts.push_back({{name, type, dir}, argNum, origPort.loc});
  return newPorts.back();
}

Value PortConverterImpl::createNewInput(const PortInfo &origPort,
                                        const Twine &suffix, Type type,
                                        PortInfo &newPort) {
  newPort = addPort(origPort, suffix, type, ModulePort::Direction::Input,
                    numNewInputs++);
  // Until the old arguments are erased, the new one sits behind them, so its place in the block is
  // not yet its argNum.
  return body ? body->addArgument(type, origPort.loc) : Value();
}

void PortConverterImpl::createNewOutput(const PortInfo &origPort,
                                        const Twine &suffix, Type type,
                                        Value value, PortInfo &newPort) {
  newPort = addPort(origPort, suffix, type, ModulePort::Direction::Output,
                    numNewOutputs++);
  // As an operand, the value follows any replacement that a later port makes.
  if (body)
    body->back().insertOperands(body->back().getNumOperands(), value);
}
