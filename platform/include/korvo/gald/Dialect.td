//===- Dialect.td - The gald dialect -----------------------*- tablegen -*-===//

#ifndef KORVO_GALD_DIALECT_TD
#define KORVO_GALD_DIALECT_TD

include "mlir/IR/OpBase.td"

def Gald_Dialect : Dialect {
  let name = "gald";
  let cppNamespace = "::korvo::gald";
  let summary = "Combinational logic";
  let dependentDialects = ["::korvo::vek::VEKDialect"];
}

#endif // KORVO_GALD_DIALECT_TD
