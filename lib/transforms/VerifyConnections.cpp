//===- VerifyConnections.cpp - Connections are point to point -------------===//

#include "PassSupport.h"
#include "ryl/Passes.h"
#include "ryl/Types.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_VERIFYRYLCONNECTIONS
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

static LogicalResult verifyConnection(OpResult result) {
  // An alias lowers as the type it names, and so is checked as that type.
  Type type = result.getType();
  if (vek::type_isa<ChannelType, vek::ArrayType>(type))
    return korvo::ryl::detail::verifyChannelConsumers(result);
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
