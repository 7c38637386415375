//===- TypeInterfaces.td - vek type interfaces -------------*- tablegen -*-===//

#ifndef KORVO_VEK_TYPEINTERFACES_TD
#define KORVO_VEK_TYPEINTERFACES_TD

include "mlir/IR/OpBase.td"

def BitWidthTypeInterface : TypeInterface<"BitWidthTypeInterface"> {
  let cppNamespace = "::korvo::vek";
  let description = "A type that can tell `vek::getBitWidth` its width.";
  let methods = [
    InterfaceMethod<"Returns the number of wires in a value, if that is known.",
      "std::optional<int64_t>", "getBitWidth">,
  ];
}

defvar HasBitWidth = DeclareTypeInterfaceMethods<BitWidthTypeInterface>;

#endif // KORVO_VEK_TYPEINTERFACES_TD
