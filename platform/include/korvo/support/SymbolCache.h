//===- SymbolCache.h - Constant-time symbol lookup --------------*- C++ -*-===//

#ifndef KORVO_SUPPORT_SYMBOLCACHE_H
#define KORVO_SUPPORT_SYMBOLCACHE_H

#include "korvo/support/LLVM.h"

namespace korvo {

/// A map from symbol names to their definitions. It does not follow changes to
/// the IR.
class SymbolCacheBase {
public:
  virtual ~SymbolCacheBase();

  /// Records a definition, unless `name` has one already.
  virtual void addDefinition(Attribute name, Operation *op) = 0;

  /// Returns the definition of `name`, or null.
  virtual Operation *getDefinition(Attribute name) const = 0;

  /// Records the symbols that stand directly in the regions of `top`.
  void addDefinitions(Operation *top);
};

/// A symbol cache in a hash map.
class SymbolCache : public SymbolCacheBase {
public:
  void addDefinition(Attribute name, Operation *op) override {
    definitions.try_emplace(name, op);
  }
  Operation *getDefinition(Attribute name) const override {
    return definitions.lookup(name);
  }

private:
  DenseMap<Attribute, Operation *> definitions;
};

} // namespace korvo

#endif // KORVO_SUPPORT_SYMBOLCACHE_H
