//===- Dialect.td - The zov dialect ------------------------*- tablegen -*-===//

#ifndef KORVO_ZOV_DIALECT_TD
#define KORVO_ZOV_DIALECT_TD

include "mlir/IR/OpBase.td"

def ZOV_Dialect : Dialect {
  let name = "zov";
  let cppNamespace = "::korvo::zov";
  let summary = "SystemVerilog constructs";
  let useDefaultTypePrinterParser = 1;
}

#endif // KORVO_ZOV_DIALECT_TD
