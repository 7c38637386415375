//===- AppID.h - Finding operations by AppID --------------------*- C++ -*-===//

#ifndef RYL_APPID_H
#define RYL_APPID_H

#include "korvo/vek/OpInterfaces.h"
#include "korvo/vek/SymbolCache.h"
#include "ryl/Attributes.h"

namespace korvo::ryl {

/// The attribute that gives an AppID to any operation.
inline constexpr StringLiteral appIDAttrName = "ryl.appid";

/// Returns the AppID of `op`, through `HasAppID` or else its `ryl.appid`
/// attribute. Returns null if it has none.
AppIDAttr getAppID(Operation *op);

/// The AppIDs that are visible in each module of a design: those of its own
/// operations, and those that its instances without an AppID pass up from the
/// modules they instantiate. The index does not follow changes to the modules.
class AppIDIndex {
public:
  /// Gets the path of an AppID and the operation that carries each element.
  using Callback = function_ref<void(AppIDPathAttr, ArrayRef<Operation *>)>;

  /// Indexes the modules directly in `top`.
  explicit AppIDIndex(Operation *top);
  ~AppIDIndex();

  /// Returns false if indexing stopped with an error.
  bool isIndexValid() const { return valid; }

  /// Calls back for every AppID path below a module, depth first, a path before
  /// those that extend it.
  LogicalResult walk(StringRef topModule, Callback callback) const;
  LogicalResult walk(vek::VEKModuleLike topModule, Callback callback) const;

  /// Returns the AppIDs that are visible in `module`, in order.
  ArrayAttr getChildAppIDsOf(vek::VEKModuleLike module) const;

  /// Returns the inner references that lead from `module` to the operation that
  /// carries `appID`. Errors are reported at `loc`.
  FailureOr<ArrayAttr> getAppIDPathAttr(vek::VEKModuleLike module,
                                        AppIDAttr appID, Location loc) const;

private:
  class ModuleAppIDs;
  struct PathWalk;

  LogicalResult buildIndexFor(vek::VEKModuleLike module);
  const ModuleAppIDs *getTable(vek::VEKModuleLike module) const;
  FailureOr<vek::VEKModuleLike> getTarget(Operation *instance) const;
  LogicalResult walkModule(vek::VEKModuleLike module, PathWalk &state) const;

  DenseMap<Operation *, std::unique_ptr<ModuleAppIDs>> moduleTables;
  bool valid = true;
  vek::VEKSymbolCache symCache;
  Operation *top;
};

} // namespace korvo::ryl

#endif // RYL_APPID_H
