//===- CleanMetadata.cpp - Erasing what only describes the system ---------===//

#include "ryl/Ops.h"
#include "ryl/Passes.h"
#include "llvm/ADT/DenseSet.h"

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
    // One walk finds the metadata and, in everything that stays, the symbols
    // it names. A declaration that something still names stays as well: a
    // request that no generator served, or one that ryl-connect-services has
    // yet to route, cannot verify without it.
    SmallVector<Operation *> metadata;
    DenseSet<StringAttr> named;
    getOperation().walk<WalkOrder::PreOrder>([&](Operation *op) {
      if (isa<ServiceDeclOpInterface, AppIDHierRootOp, IsManifestData>(op)) {
        metadata.push_back(op);
        return WalkResult::skip();
      }
      op->getAttrDictionary().walk(
          [&](SymbolRefAttr ref) { named.insert(ref.getRootReference()); });
      return WalkResult::advance();
    });

    for (Operation *op : metadata)
      if (!isa<ServiceDeclOpInterface>(op) ||
          !named.contains(SymbolTable::getSymbolName(op)))
        op->erase();
  }
};
} // namespace

std::unique_ptr<Pass> korvo::ryl::createRYLCleanMetadataPass() {
  return std::make_unique<RYLCleanMetadataPass>();
}
