//===- AppID.cpp - Finding operations by AppID ----------------------------===//

#include "ryl/AppID.h"
#include "mlir/IR/Builders.h"
#include "ryl/Interfaces.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/ADT/SmallPtrSet.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

AppIDAttr ryl::getAppID(Operation *op) {
  if (auto owner = dyn_cast<HasAppID>(op))
    return owner.getAppID();
  return op->getAttrOfType<AppIDAttr>(appIDAttrName);
}

//===----------------------------------------------------------------------===//
// Building the index
//===----------------------------------------------------------------------===//

/// The AppIDs of one module in order, each with the operation that carries it
/// or the instance that passes it up.
class AppIDIndex::ModuleAppIDs {
public:
  LogicalResult add(AppIDAttr appID, Operation *op, bool inherited) {
    auto [entry, isNew] = opsByAppID.try_emplace(appID, op);
    if (isNew)
      return success();

    InFlightDiagnostic diag =
        op->emitOpError("Found multiple identical AppIDs in same module");
    Diagnostic &note = diag.attachNote(entry->second->getLoc());
    note << "first AppID located here.";
    if (inherited)
      note << " Must insert appid to differentiate one instance branch from "
              "the other.";
    return diag;
  }

  /// Adds what `instance` passes up from the table `below`.
  LogicalResult inherit(const ModuleAppIDs &below, Operation *instance) {
    for (AppIDAttr appID : llvm::make_first_range(below.getEntries()))
      if (failed(add(appID, instance, /*inherited=*/true)))
        return failure();
    return success();
  }

  FailureOr<Operation *> lookup(AppIDAttr appID, Location loc) const {
    if (Operation *op = opsByAppID.lookup(appID))
      return op;
    return emitError(loc) << "could not find appid '" << appID << "'";
  }

  ArrayRef<std::pair<AppIDAttr, Operation *>> getEntries() const {
    return opsByAppID.getArrayRef();
  }

private:
  llvm::SmallMapVector<AppIDAttr, Operation *, 8> opsByAppID;
};

AppIDIndex::AppIDIndex(Operation *top) : top(top) {
  symCache.addDefinitions(top);
  symCache.freeze();
  if (top->getNumRegions() != 0)
    valid = llvm::all_of(top->getRegion(0).getOps<vek::VEKModuleLike>(),
                         [&](vek::VEKModuleLike module) {
                           return succeeded(buildIndexFor(module));
                         });
}

AppIDIndex::~AppIDIndex() = default;

/// Returns the module that `instance` instantiates, or null if there is none.
FailureOr<vek::VEKModuleLike> AppIDIndex::getTarget(Operation *instance) const {
  ArrayAttr names =
      cast<vek::VEKInstanceLike>(instance).getReferencedModuleNamesAttr();
  if (names.size() != 1)
    return instance->emitError("expected an instance with a single reference");
  return dyn_cast_if_present<vek::VEKModuleLike>(
      symCache.getDefinition(names[0]));
}

const AppIDIndex::ModuleAppIDs *
AppIDIndex::getTable(vek::VEKModuleLike module) const {
  auto it = moduleTables.find(module);
  return it == moduleTables.end() ? nullptr : it->second.get();
}

/// Returns the operations in `module` that have or may pass up an AppID, the
/// last one first.
static SmallVector<Operation *> getSources(vek::VEKModuleLike module) {
  SmallVector<Operation *> ops;
  module->walk([&](Operation *op) {
    if (isa<vek::VEKInstanceLike>(op) || getAppID(op))
      ops.push_back(op);
  });
  std::reverse(ops.begin(), ops.end());
  return ops;
}

LogicalResult AppIDIndex::buildIndexFor(vek::VEKModuleLike module) {
  // Depth first, on a stack of our own: a hierarchy can be deeper than the call
  // stack. A module that reaches itself sees its table as it is so far.
  SmallVector<std::pair<ModuleAppIDs *, SmallVector<Operation *>>> stack;
  auto enter = [&](vek::VEKModuleLike next) {
    auto [entry, isNew] = moduleTables.try_emplace(next);
    if (isNew) {
      entry->second = std::make_unique<ModuleAppIDs>();
      stack.emplace_back(entry->second.get(), getSources(next));
    }
    return isNew;
  };

  enter(module);
  while (!stack.empty()) {
    auto &[table, sources] = stack.back();
    if (sources.empty()) {
      stack.pop_back();
      continue;
    }

    Operation *op = sources.back();
    if (AppIDAttr appID = getAppID(op)) {
      if (failed(table->add(appID, op, /*inherited=*/false)))
        return failure();
    } else if (FailureOr<vek::VEKModuleLike> target = getTarget(op);
               failed(target)) {
      return failure();
    } else if (*target) {
      // The instance comes up again once its module has a table.
      if (enter(*target))
        continue;
      if (failed(table->inherit(*getTable(*target), op)))
        return failure();
    }
    sources.pop_back();
  }
  return success();
}

//===----------------------------------------------------------------------===//
// Walking the paths
//===----------------------------------------------------------------------===//

struct AppIDIndex::PathWalk {
  FlatSymbolRefAttr root;
  Callback callback;
  SmallVector<AppIDAttr, 8> path = {};
  SmallVector<Operation *, 8> ops = {};
  /// The modules whose walk has begun and not ended.
  SmallPtrSet<Operation *, 8> open = {};
};

namespace {
/// The modules that stand below the top level of a design, out of the index's
/// reach.
struct DeeperModules {
  bool any = false;
  /// The first one of the name that was asked for.
  vek::VEKModuleLike named;
};
} // namespace

static DeeperModules findDeeperModules(Operation *design, StringRef name) {
  DeeperModules deeper;
  design->walk<WalkOrder::PreOrder>([&](Operation *op) {
    auto module = dyn_cast<vek::VEKModuleLike>(op);
    if (!module)
      return WalkResult::advance();
    if (op->getParentOp() == design)
      return WalkResult::skip();
    deeper.any = true;
    if (module.getModuleName() != name)
      return WalkResult::skip();
    deeper.named = module;
    return WalkResult::interrupt();
  });
  return deeper;
}

/// Names the first few modules of `design`, in its order, so that a user who
/// mistyped the top module sees what there is to choose from, and shows where
/// a module of that name stands out of reach.
static void noteModuleChoices(InFlightDiagnostic &diag, Operation *design,
                              StringRef name) {
  constexpr unsigned maxNames = 5;
  SmallVector<vek::VEKModuleLike> modules;
  if (design->getNumRegions() != 0)
    llvm::append_range(modules,
                       design->getRegion(0).getOps<vek::VEKModuleLike>());
  DeeperModules deeper = findDeeperModules(design, name);

  Diagnostic &note = diag.attachNote();
  note << "the option 'top' names the top module";
  if (modules.empty() && deeper.any) {
    note << ", and no module of that name stands at the top level of the "
            "design";
  } else if (modules.empty()) {
    note << ", and the design has no module";
  } else {
    note << "; the design has ";
    llvm::interleaveComma(ArrayRef(modules).take_front(maxNames), note,
                          [&](vek::VEKModuleLike module) {
                            note << "'" << module.getModuleName() << "'";
                          });
    if (modules.size() > maxNames)
      note << " and " << modules.size() - maxNames << " more";
  }
  if (deeper.named)
    diag.attachNote(deeper.named.getLoc())
        << "a module '" << name
        << "' stands here, below the top level of the design";
}

LogicalResult AppIDIndex::walk(StringRef topModule, Callback callback) const {
  auto module = dyn_cast_if_present<vek::VEKModuleLike>(
      symCache.getDefinition(StringAttr::get(top->getContext(), topModule)));
  if (!module) {
    InFlightDiagnostic diag = top->emitOpError("Could not find module '")
                              << topModule << "'";
    noteModuleChoices(diag, top, topModule);
    return diag;
  }
  return walk(module, callback);
}

LogicalResult AppIDIndex::walk(vek::VEKModuleLike topModule,
                               Callback callback) const {
  PathWalk state{FlatSymbolRefAttr::get(topModule.getModuleNameAttr()),
                 callback};
  return walkModule(topModule, state);
}

LogicalResult AppIDIndex::walkModule(vek::VEKModuleLike module,
                                     PathWalk &state) const {
  const ModuleAppIDs *table = getTable(module);
  if (!table)
    return success();

  state.open.insert(module);
  for (auto [appID, op] : table->getEntries()) {
    // An inherited AppID came through each instance on this way, so the way
    // back down cannot fail.
    while (!getAppID(op))
      op = *getTable(*getTarget(op))->lookup(appID, op->getLoc());

    state.path.push_back(appID);
    state.ops.push_back(op);
    state.callback(
        AppIDPathAttr::get(top->getContext(), state.root, state.path),
        state.ops);

    if (isa<vek::VEKInstanceLike>(op)) {
      FailureOr<vek::VEKModuleLike> target = getTarget(op);
      if (failed(target))
        return failure();
      if (state.open.contains(*target))
        return op->emitOpError("makes module '")
               << target->getModuleName()
               << "' contain itself, so its AppID paths never end";
      if (failed(walkModule(*target, state)))
        return failure();
    }
    state.path.pop_back();
    state.ops.pop_back();
  }
  state.open.erase(module);
  return success();
}

//===----------------------------------------------------------------------===//
// Queries
//===----------------------------------------------------------------------===//

ArrayAttr AppIDIndex::getChildAppIDsOf(vek::VEKModuleLike module) const {
  SmallVector<Attribute> appIDs;
  if (const ModuleAppIDs *table = getTable(module))
    llvm::append_range(appIDs, llvm::make_first_range(table->getEntries()));
  return ArrayAttr::get(top->getContext(), appIDs);
}

FailureOr<ArrayAttr> AppIDIndex::getAppIDPathAttr(vek::VEKModuleLike module,
                                                  AppIDAttr appID,
                                                  Location loc) const {
  SmallVector<Attribute, 8> refs;
  while (true) {
    const ModuleAppIDs *table = getTable(module);
    if (!table)
      return emitError(loc) << "Could not find appid index for module '"
                            << module.getModuleName() << "'";
    FailureOr<Operation *> op = table->lookup(appID, loc);
    if (failed(op))
      return failure();

    auto named = dyn_cast<vek::InnerSymbolOpInterface>(*op);
    vek::InnerRefAttr ref = named ? named.getInnerRef() : nullptr;
    if (!ref) {
      InFlightDiagnostic diag = emitError(loc);
      diag.attachNote((*op)->getLoc()) << "operation is here";
      return diag << "an operation on the way to appid '" << appID
                  << "' has no inner symbol";
    }
    refs.push_back(ref);

    if (getAppID(*op))
      return ArrayAttr::get(top->getContext(), refs);
    module = *getTarget(*op);
  }
}
