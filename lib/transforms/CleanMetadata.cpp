//===- CleanMetadata.cpp - Erasing what only describes the system ---------===//

#include "ryl/Ops.h"
#include "ryl/Passes.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_RYLCLEANMETADATA
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo::ryl;

namespace {
struct RYLCleanMetadataPass
    : korvo::ryl::impl::RYLCleanMetadataBase<RYLCleanMetadataPass> {
  void runOnOperation() override {
    getOperation().walk([](Operation *op) {
      if (isa<ServiceDeclOpInterface, AppIDHierRootOp, IsManifestData>(op))
        op->erase();
    });
  }
};
} // namespace

std::unique_ptr<Pass> korvo::ryl::createRYLCleanMetadataPass() {
  return std::make_unique<RYLCleanMetadataPass>();
}
