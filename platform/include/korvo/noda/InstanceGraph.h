//===- InstanceGraph.h - Where each module is instantiated ------*- C++ -*-===//

#ifndef KORVO_NODA_INSTANCEGRAPH_H
#define KORVO_NODA_INSTANCEGRAPH_H

#include "korvo/noda/Interfaces.h"

namespace korvo::noda {

/// A module and its instances.
class InstanceGraphNode {
public:
  ModuleOpInterface getModule() const { return module; }

  /// Returns the instances of the module, in the order of the IR.
  ArrayRef<InstanceOpInterface> getInstances() const { return instances; }

  /// Records that `instance` has taken the place of instance number `index`.
  void replaceInstance(size_t index, InstanceOpInterface instance) {
    instances[index] = instance;
  }

private:
  friend class InstanceGraph;

  ModuleOpInterface module;
  SmallVector<InstanceOpInterface, 1> instances;
};

/// The modules of one symbol table with their instances. It can serve as an
/// MLIR analysis.
class InstanceGraph {
public:
  explicit InstanceGraph(Operation *top);

  /// Returns the node of the module called `name`, or null.
  InstanceGraphNode *lookup(StringAttr name);

private:
  DenseMap<StringAttr, InstanceGraphNode> nodes;
};

} // namespace korvo::noda

#endif // KORVO_NODA_INSTANCEGRAPH_H
