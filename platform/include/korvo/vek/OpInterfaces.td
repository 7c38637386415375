//===- OpInterfaces.td - vek operation interfaces ----------*- tablegen -*-===//

#ifndef KORVO_VEK_OPINTERFACES_TD
#define KORVO_VEK_OPINTERFACES_TD

include "korvo/noda/Interfaces.td"
include "mlir/IR/SymbolInterfaces.td"

class VEK_OpInterface<string name, list<Interface> bases = []>
    : OpInterface<name, bases> {
  let cppNamespace = "::korvo::vek";
}

def PortList : VEK_OpInterface<"PortList"> {
  let description = [{
    An operation with ports. A port's id is its position among all ports; an
    input or output id is its position among the ports of its direction.
  }];
  let methods = [
    InterfaceMethod<"Returns every port, in order.",
      "::llvm::SmallVector<::korvo::vek::PortInfo>", "getPortList">,
    InterfaceMethod<"Returns one port.",
      "::korvo::vek::PortInfo", "getPort", (ins "size_t":$portId)>,
    InterfaceMethod<"Returns the port id of an input.",
      "size_t", "getPortIdForInputId", (ins "size_t":$inputId)>,
    InterfaceMethod<"Returns the port id of an output.",
      "size_t", "getPortIdForOutputId", (ins "size_t":$outputId)>,
    InterfaceMethod<"Returns the number of ports.", "size_t", "getNumPorts">,
    InterfaceMethod<"Returns the number of inputs.",
      "size_t", "getNumInputPorts">,
    InterfaceMethod<"Returns the number of outputs.",
      "size_t", "getNumOutputPorts">,
  ];
}

def VEKModuleLike
    : VEK_OpInterface<"VEKModuleLike", [Symbol, PortList, ModuleOpInterface]> {
  let description = [{
    A hardware module. Its body, if it has one, is the first block of its first
    region. The setters change the signature alone: keeping the body and the
    instances in step is up to the caller.
  }];
  let methods = [
    InterfaceMethod<"Returns the ports as a type.",
      "::korvo::vek::ModuleType", "getVEKModuleType">,
    InterfaceMethod<"Returns the attributes of each port, if ports have any.",
      "::llvm::ArrayRef<::mlir::Attribute>", "getAllPortAttrs", (ins), [{}],
      [{ return {}; }]>,
    InterfaceMethod<"Sets the attributes of each port.",
      "void", "setAllPortAttrs",
      (ins "::llvm::ArrayRef<::mlir::Attribute>":$attrs), [{}],
      [{ $_op.emitError("the ports of this module take no attributes"); }]>,
    InterfaceMethod<"Removes the attributes of each port.",
      "void", "removeAllPortAttrs", (ins), [{}], [{ return; }]>,
    InterfaceMethod<"Returns the location of each port.",
      "::llvm::SmallVector<::mlir::Location>", "getAllPortLocs">,
    InterfaceMethod<"Sets the location of each port.",
      "void", "setAllPortLocsAttrs",
      (ins "::llvm::ArrayRef<::mlir::Attribute>":$locs)>,
    InterfaceMethod<"Sets the names, types and directions of the ports.",
      "void", "setVEKModuleType", (ins "::korvo::vek::ModuleType":$type)>,
    InterfaceMethod<"Sets the name of each port.",
      "void", "setAllPortNames",
      (ins "::llvm::ArrayRef<::mlir::Attribute>":$names)>,
    InterfaceMethod<"Returns the declared parameters, or null.",
      "::mlir::ArrayAttr", "getDeclaredParameters", (ins), [{}],
      [{ return {}; }]>,
  ];
  let extraSharedClassDeclaration = [{
    /// Returns the body, or null for a module without one.
    ::mlir::Block *getBodyBlock() {
      ::mlir::Operation *op = $_op.getOperation();
      if (op->getNumRegions() == 0 || op->getRegion(0).empty())
        return nullptr;
      return &op->getRegion(0).front();
    }
  }];
  let extraTraitClassDeclaration = [{
    /// Set the locations of the ports of one direction.
    void setInputLocs(ArrayRef<Location> locs) {
      setPortLocs($_op.getVEKModuleType().getInputIds(), locs);
    }
    void setOutputLocs(ArrayRef<Location> locs) {
      setPortLocs($_op.getVEKModuleType().getOutputIds(), locs);
    }

  private:
    void setPortLocs(ArrayRef<unsigned> portIds, ArrayRef<Location> locs) {
      auto all = ::llvm::to_vector_of<Attribute>($_op.getAllPortLocs());
      for (auto [portId, loc] : ::llvm::zip_equal(portIds, locs))
        all[portId] = loc;
      $_op.setAllPortLocsAttrs(all);
    }

  public:
  }];
}

def VEKMutableModuleLike
    : VEK_OpInterface<"VEKMutableModuleLike", [VEKModuleLike]> {
  let description = "A module whose ports can be added, removed and retyped.";
  let extraClassDeclaration = [{
    /// Makes `ports` the module's ports. Their argument numbers are not read.
    void setPorts(ArrayRef<PortInfo> ports);

    /// Inserts input ports, each at its argument number among the present
    /// inputs. `inputs` is sorted by that number. Ports that go behind the last
    /// input stand directly after it.
    void insertPorts(ArrayRef<PortInfo> inputs);
  }];
}

def VEKInstanceLike
    : VEK_OpInterface<"VEKInstanceLike", [InstanceOpInterface]> {
  let description = "An instance of a hardware module.";
}

def InnerSymbolOpInterface : VEK_OpInterface<"InnerSymbolOpInterface"> {
  let description = "An operation that may have a name inside its module.";
  let methods = [
    InterfaceMethod<"Returns the reference to the operation, or null.",
      "::korvo::vek::InnerRefAttr", "getInnerRef">,
  ];
}

#endif // KORVO_VEK_OPINTERFACES_TD
