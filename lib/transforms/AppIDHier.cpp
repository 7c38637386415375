//===- AppIDHier.cpp - Building the AppID hierarchy -----------------------===//

#include "PassSupport.h"
#include "mlir/IR/IRMapping.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Transforms/RegionUtils.h"
#include "ryl/AppID.h"
#include "ryl/Ops.h"
#include "ryl/Passes.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_RYLAPPIDHIER
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

namespace {
/// Grows a hierarchy at the end of a design as its paths are asked for.
class HierarchyBuilder {
public:
  explicit HierarchyBuilder(ModuleOp design) : design(design) {}

  /// Returns the block for what belongs to `path`. `ops` carry its AppIDs.
  Block *getBlock(AppIDPathAttr path, ArrayRef<Operation *> ops);

private:
  ModuleOp design;
  DenseMap<AppIDPathAttr, Block *> blockForPath;
};

/// The hierarchy stands outside every module, and so can hold a copy of a
/// record only if nothing in the record uses a value from outside it.
static LogicalResult checkUsedValues(Operation *record) {
  SetVector<Value> outside;
  getUsedValuesDefinedAbove(record->getRegions(), outside);
  if (outside.empty())
    return success();
  InFlightDiagnostic diag = record->emitOpError(
      "cannot be copied into the AppID hierarchy: it uses a value from "
      "outside it");
  for (OpOperand &use : outside.front().getUses())
    if (record->isProperAncestor(use.getOwner()))
      diag.attachNote(use.getOwner()->getLoc()) << "used here";
  return diag;
}

/// Copies `record` to the end of `block`, unless an operation in it cannot
/// stand there. Only what lies above the record changes, so the copy's
/// operations are asked one by one whether they still hold where they are now,
/// and the first that does not is reported at the original.
static LogicalResult copyInto(Operation *record, Block *block) {
  if (failed(checkUsedValues(record)))
    return failure();

  IRMapping copies;
  Operation *copy = record->clone(copies);
  block->push_back(copy);
  Operation *refused = nullptr;
  std::string reason;
  {
    ScopedDiagnosticHandler quiet(record->getContext(), [&](Diagnostic &diag) {
      if (diag.getSeverity() == DiagnosticSeverity::Error && reason.empty())
        reason = diag.str();
      return success();
    });
    record->walk<WalkOrder::PreOrder>([&](Operation *op) {
      if (succeeded(verify(copies.lookup(op), /*verifyRecursively=*/false)))
        return WalkResult::advance();
      refused = op;
      return WalkResult::interrupt();
    });
  }
  if (!refused)
    return success();

  copy->erase();
  InFlightDiagnostic diag =
      record->emitOpError("cannot be copied into the AppID hierarchy: ");
  if (refused == record)
    diag << "it cannot stand there";
  else
    diag << "it holds an operation that cannot stand outside a module";
  Diagnostic &note = diag.attachNote(ryl::detail::getReportLoc(refused));
  if (reason.empty())
    note << "this operation does not verify in the hierarchy";
  else
    note << "in the hierarchy, " << reason;
  return diag;
}

struct RYLAppIDHierPass : ryl::impl::RYLAppIDHierBase<RYLAppIDHierPass> {
  using Base::Base;

  void runOnOperation() override {
    AppIDIndex index(getOperation());
    HierarchyBuilder hierarchy(getOperation());
    // A module's record comes up once for each instance that the hierarchy
    // holds of the module; its verdict, and its error, is one for them all.
    DenseMap<Operation *, bool> copyable;
    bool copied = true;
    auto visit = [&](AppIDPathAttr path, ArrayRef<Operation *> ops) {
      Block *block = hierarchy.getBlock(path, ops);
      Operation *record = ops.back();
      if (!isa<IsManifestData>(record))
        return;
      auto [verdict, isNew] = copyable.try_emplace(record);
      if (isNew)
        verdict->second = succeeded(copyInto(record, block));
      else if (verdict->second)
        block->push_back(record->clone());
      if (!verdict->second)
        copied = false;
    };
    if (!index.isIndexValid() || failed(index.walk(top, visit)) || !copied)
      signalPassFailure();
  }
};
} // namespace

Block *HierarchyBuilder::getBlock(AppIDPathAttr path,
                                  ArrayRef<Operation *> ops) {
  if (Block *block = blockForPath.lookup(path))
    return block;

  Block *block = ops.empty() ? design.getBody()
                             : getBlock(path.getParent(), ops.drop_back());
  auto builder = ImplicitLocOpBuilder::atBlockEnd(
      UnknownLoc::get(design.getContext()), block);
  if (ops.empty()) {
    auto root = AppIDHierRootOp::create(builder, path.getRoot());
    block = &root.getChildren().emplaceBlock();
  } else if (auto instance = dyn_cast<vek::InstanceOp>(ops.back())) {
    auto node = AppIDHierNodeOp::create(builder, path.getPath().back(),
                                        instance.getModuleNameAttr());
    block = &node.getChildren().emplaceBlock();
  }
  return blockForPath[path] = block;
}

std::unique_ptr<Pass> ryl::createRYLAppIDHierPass() {
  return std::make_unique<RYLAppIDHierPass>();
}

std::unique_ptr<Pass>
ryl::createRYLAppIDHierPass(const RYLAppIDHierOptions &options) {
  return std::make_unique<RYLAppIDHierPass>(options);
}
