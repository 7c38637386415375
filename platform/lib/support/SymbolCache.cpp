//===- SymbolCache.cpp - Constant-time symbol lookup ----------------------===//

#include "korvo/support/SymbolCache.h"
#include "mlir/IR/SymbolTable.h"

using namespace mlir;
using namespace korvo;

SymbolCacheBase::~SymbolCacheBase() = default;

void SymbolCacheBase::addDefinitions(Operation *top) {
  for (Region &region : top->getRegions())
    for (auto symbol : region.getOps<SymbolOpInterface>())
      if (StringAttr name = symbol.getNameAttr())
        addDefinition(name, symbol);
}
