//===- InstanceGraph.cpp - Where each module is instantiated --------------===//

#include "korvo/noda/InstanceGraph.h"
#include "mlir/IR/SymbolTable.h"

using namespace mlir;
using namespace korvo::noda;

#include "korvo/noda/Interfaces.cpp.inc"

InstanceGraph::InstanceGraph(Operation *top) {
  top->walk<WalkOrder::PreOrder>([&](Operation *op) {
    // Inside another symbol table the same names mean other modules.
    if (op != top && op->hasTrait<OpTrait::SymbolTable>())
      return WalkResult::skip();

    if (auto module = dyn_cast<ModuleOpInterface>(op))
      nodes[module.getModuleNameAttr()].module = module;
    else if (auto instance = dyn_cast<InstanceOpInterface>(op))
      for (Attribute name : instance.getReferencedModuleNamesAttr())
        nodes[cast<StringAttr>(name)].instances.push_back(instance);
    return WalkResult::advance();
  });
}

InstanceGraphNode *InstanceGraph::lookup(StringAttr name) {
  auto it = nodes.find(name);
  return it != nodes.end() && it->second.module ? &it->second : nullptr;
}
