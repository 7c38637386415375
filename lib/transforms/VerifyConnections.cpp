//===- VerifyConnections.cpp - Connections are point to point -------------===//

#include "PassSupport.h"
#include "ryl/ChannelReaders.h"
#include "ryl/Passes.h"
#include "ryl/Types.h"
#include <map>

namespace korvo::ryl {
#define GEN_PASS_DEF_VERIFYRYLCONNECTIONS
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

/// Checks that each channel of `array`, an array of channels, has at most one
/// consumer, as a channel of its own must. A use of the whole array hands all
/// of its channels on, so it consumes each of them; a `vek.array_get` at a
/// constant index consumes that element if anything but a snoop reads what it
/// gets. A get at any other index may read any element, so it counts as a use
/// of the whole array. Every value is checked so, one step from where it is
/// made, so the check needs no knowledge of what folds.
static LogicalResult verifyArrayConsumers(OpResult array) {
  auto type = vek::type_dyn_cast<vek::ArrayType>(array.getType());
  if (!type || !vek::type_isa<ChannelType>(type.getElementType()))
    return success();

  SmallVector<Operation *> whole;
  std::map<uint64_t, SmallVector<Operation *, 1>> elements;
  for (Operation *reader : array.getUsers()) {
    std::optional<uint64_t> index = getConstantElement(reader);
    if (isa<vek::ArrayGetOp>(reader) && reader->getNumResults() == 1 &&
        ChannelType::hasNoConsumers(reader->getResult(0)))
      continue;
    if (index)
      elements[*index].push_back(reader);
    else
      whole.push_back(reader);
  }

  auto emitError = [&](std::optional<uint64_t> index) {
    InFlightDiagnostic diag = array.getOwner()->emitOpError(
        "channels must have at most one consumer");
    if (index)
      diag.attachNote() << "the channel at index " << *index;
    for (Operation *user : whole)
      diag.attachNote(user->getLoc()) << "channel used here";
    return diag;
  };
  auto note = [](InFlightDiagnostic &diag, ArrayRef<Operation *> users) {
    for (Operation *user : users)
      diag.attachNote(user->getLoc()) << "channel used here";
  };
  if (whole.size() > 1) {
    InFlightDiagnostic diag = emitError(std::nullopt);
    for (auto &[index, readers] : elements)
      note(diag, readers);
    return diag;
  }
  LogicalResult result = success();
  for (auto &[index, readers] : elements) {
    if (whole.size() + readers.size() < 2)
      continue;
    InFlightDiagnostic diag = emitError(index);
    note(diag, readers);
    result = failure();
  }
  return result;
}

static LogicalResult verifyConnection(OpResult result) {
  // An alias lowers as the type it names, and so is checked as that type.
  Type type = result.getType();
  if (vek::type_isa<ChannelType>(type))
    return ChannelType::verifyChannel(result);
  if (vek::type_isa<vek::ArrayType>(type))
    return verifyArrayConsumers(result);
  if (vek::type_isa<ChannelBundleType>(type))
    return korvo::ryl::detail::verifyBundleUses(result, result.getOwner());
  return success();
}

namespace {
struct RYLVerifyConnectionsPass
    : korvo::ryl::impl::VerifyRYLConnectionsBase<RYLVerifyConnectionsPass> {
  void runOnOperation() override {
    getOperation()->walk([&](Operation *op) {
      for (OpResult result : op->getResults())
        if (failed(verifyConnection(result)))
          signalPassFailure();
    });
    markAllAnalysesPreserved();
  }
};
} // namespace

std::unique_ptr<Pass> korvo::ryl::createRYLVerifyConnectionsPass() {
  return std::make_unique<RYLVerifyConnectionsPass>();
}
