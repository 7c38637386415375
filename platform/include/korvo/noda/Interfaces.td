//===- Interfaces.td - Modules and instances ---------------*- tablegen -*-===//

#ifndef KORVO_NODA_INTERFACES_TD
#define KORVO_NODA_INTERFACES_TD

include "mlir/IR/OpBase.td"

def ModuleOpInterface : OpInterface<"ModuleOpInterface"> {
  let cppNamespace = "::korvo::noda";
  let description = "A symbol that instances can refer to.";
  let methods = [
    InterfaceMethod<"Returns the module's symbol name.",
      "::llvm::StringRef", "getModuleName", (ins), [{}],
      [{ return $_op.getModuleNameAttr().getValue(); }]>,
    InterfaceMethod<"Returns the module's symbol name as an attribute.",
      "::mlir::StringAttr", "getModuleNameAttr", (ins), [{}],
      [{ return $_op.getSymNameAttr(); }]>,
  ];
}

def InstanceOpInterface : OpInterface<"InstanceOpInterface"> {
  let cppNamespace = "::korvo::noda";
  let description = "A use of a module.";
  let methods = [
    InterfaceMethod<
      "Returns the names, as strings, of the modules that may be instantiated.",
      "::mlir::ArrayAttr", "getReferencedModuleNamesAttr">,
  ];
}

#endif // KORVO_NODA_INTERFACES_TD
