//===- SymbolCache.h - The symbols of a finished design ---------*- C++ -*-===//

#ifndef KORVO_VEK_SYMBOLCACHE_H
#define KORVO_VEK_SYMBOLCACHE_H

#include "korvo/support/SymbolCache.h"

namespace korvo::vek {

/// A symbol cache that is filled once and then only read. It also holds the
/// declarations of each type scope, under their nested references.
class VEKSymbolCache : public SymbolCache {
public:
  void addDefinition(Attribute name, Operation *op) override;

  /// Marks the cache as complete.
  void freeze() { frozen = true; }

private:
  bool frozen = false;
};

} // namespace korvo::vek

#endif // KORVO_VEK_SYMBOLCACHE_H
