//===- Dialect.td - The plim dialect -----------------------*- tablegen -*-===//

#ifndef KORVO_PLIM_DIALECT_TD
#define KORVO_PLIM_DIALECT_TD

include "mlir/IR/OpBase.td"

def Plim_Dialect : Dialect {
  let name = "plim";
  let cppNamespace = "::korvo::plim";
  let summary = "Sequential logic";
  let useDefaultTypePrinterParser = 1;
}

#endif // KORVO_PLIM_DIALECT_TD
