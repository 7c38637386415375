//===- PureModuleOps.cpp - Modules made only of channels ------------------===//

#include "mlir/Support/DebugStringHelper.h"
#include "ryl/ChannelReaders.h"
#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// Verification
//===----------------------------------------------------------------------===//

static LogicalResult verifyInstance(Operation *instance) {
  auto isConnection = [](Value value) {
    return isa<ChannelType, ChannelBundleType>(value.getType());
  };
  // An operand that is no channel or bundle must come straight from an input operation.
  // `getDefiningOp` gives null for a block argument, so that is refused too.
  for (Value operand : instance->getOperands())
    if (!isConnection(operand) &&
        !operand.getDefiningOp<RYLPureModuleInputOp>())
      return instance->emitOpError(
          "instances in RYL pure modules can only contain channel ports or "
          "ports driven by 'input' ops");

  // The test for no uses is needed because `all_of` is true for an empty range. An i1 result
  // passes with two output users, but fails with no user or with one output and one other user.
  for (Value result : instance->getResults())
    if (!isConnection(result) &&
        (result.use_empty() ||
         !llvm::all_of(result.getUsers(),
                       llvm::IsaPred<RYLPureModuleOutputOp>)))
      return instance->emitOpError(
          "instances in RYL pure modules can only contain channel ports or "
          "drive only 'outputs'");
  return success();
}

/// Enters `op` in `ports`, the latest declaration of each name, if it is an
/// input or an output. Only an input may repeat a name: that of its twin.
static LogicalResult declarePort(Operation *op,
                                 DenseMap<StringAttr, Operation *> &ports) {
  auto input = dyn_cast<RYLPureModuleInputOp>(op);
  auto output = dyn_cast<RYLPureModuleOutputOp>(op);
  if (!input && !output)
    return success();

  StringAttr name = input ? input.getNameAttr() : output.getNameAttr();
  // Looking up a new name creates a null entry, so null means that this is the first declaration.
  // The entry is replaced even when a twin is accepted, so a third declaration is compared with
  // the second.
  Operation *earlier = std::exchange(ports[name], op);
  if (!earlier)
    return success();
  auto twin = dyn_cast<RYLPureModuleInputOp>(earlier);
  // Two inputs of the same name pass if their types are equal, such as i8 and i8. An i8 and an i16
  // input fail, as do two outputs or an input and an output.
  if (input && twin && twin.getType() == input.getType())
    return success();

  InFlightDiagnostic diag = op->emitOpError();
  diag << "port '" << name.getValue() << "' previously declared";
  // An earlier input carries its type on its result, whereas an earlier output has it on the
  // operand that it drives.
  if (input)
    diag << " as type "
         << debugString(twin ? twin.getType()
                             : earlier->getOperand(0).getType());
  diag.attachNote(earlier->getLoc());
  return diag;
}

// Walks the body in order, so a clash of names is reported on the later declaration, with a note
// at the earlier one. The readers are counted last, once each operation is known to be allowed.
LogicalResult RYLPureModuleOp::verifyRegions() {
  DenseMap<StringAttr, Operation *> ports;
  for (Operation &op : getBody().front()) {
    // Instances are tested first because they may belong to another dialect. The dialect is null
    // for an unregistered operation, hence `isa_and_present`, which refuses it.
    if (isa<noda::InstanceOpInterface>(op)) {
      if (failed(verifyInstance(&op)))
        return failure();
    } else if (!isa_and_present<RYLDialect>(op.getDialect())) {
      return op.emitOpError("operation not allowed in RYL pure modules");
    }
    if (failed(declarePort(&op, ports)))
      return failure();
  }
  return verifyChannelReaders(getBody());
}

//===----------------------------------------------------------------------===//
// A module without ports
//===----------------------------------------------------------------------===//

SmallVector<vek::PortInfo> RYLPureModuleOp::getPortList() { return {}; }

// Without ports no index is valid and there is nothing to return, so a call ends the program.
vek::PortInfo RYLPureModuleOp::getPort(size_t) {
  llvm::report_fatal_error("not supported");
}

// `SIZE_MAX` stands for no port, since 0 would look like the index of a first port.
size_t RYLPureModuleOp::getPortIdForInputId(size_t) { return SIZE_MAX; }
size_t RYLPureModuleOp::getPortIdForOutputId(size_t) { return SIZE_MAX; }
size_t RYLPureModuleOp::getNumPorts() { return 0; }
size_t RYLPureModuleOp::getNumInputPorts() { return 0; }
size_t RYLPureModuleOp::getNumOutputPorts() { return 0; }

// The empty module type has to agree with the empty port list and the zero counts above; change
// them together.
vek::ModuleType RYLPureModuleOp::getVEKModuleType() {
  return vek::ModuleType::get(getContext(), {});
}

SmallVector<Location> RYLPureModuleOp::getAllPortLocs() { return {}; }

// This and the setters below change nothing. They return void, so a caller learns of the refusal
// just through the emitted error.
void RYLPureModuleOp::setAllPortAttrs(ArrayRef<Attribute>) {
  emitError("No ports for port attributes");
}

void RYLPureModuleOp::removeAllPortAttrs() {
  emitError("No ports for port attributes)");
}

void RYLPureModuleOp::setAllPortLocsAttrs(ArrayRef<Attribute>) {
  emitError("No ports for port locations");
}

void RYLPureModuleOp::setVEKModuleType(vek::ModuleType) {
  emitError("No ports for port types");
}

void RYLPureModuleOp::setAllPortNames(ArrayRef<Attribute>) {
  emitError("No ports for port naming");
}
