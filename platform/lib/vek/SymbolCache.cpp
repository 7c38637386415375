//===- SymbolCache.cpp - The symbols of a finished design -----------------===//

#include "korvo/vek/SymbolCache.h"
#include "korvo/vek/Ops.h"

using namespace mlir;
using namespace korvo::vek;

// Records a definition and, for a type scope, each typedecl directly inside it under the nested
// reference of scope and declaration, the key by which an alias type finds its declaration.
// Definitions must be added before the cache is frozen.
void VEKSymbolCache::addDefinition(Attribute name, Operation *op) {
  assert(!frozen && "the cache is complete");
  SymbolCache::addDefinition(name, op);

  auto scope = dyn_cast<TypeScopeOp>(op);
  if (!scope)
    return;
  for (auto decl : scope.getOps<TypedeclOp>()) {
    auto leaf = FlatSymbolRefAttr::get(decl.getSymNameAttr());
    SymbolCache::addDefinition(SymbolRefAttr::get(scope.getSymNameAttr(), leaf),
                               decl);
  }
}

TypedeclOp TypeAliasType::getTypeDecl(const VEKSymbolCache &cache) const {
  return dyn_cast_if_present<TypedeclOp>(cache.getDefinition(getRef()));
}
