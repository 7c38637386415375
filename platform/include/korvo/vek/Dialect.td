//===- Dialect.td - The vek dialect ------------------------*- tablegen -*-===//

#ifndef KORVO_VEK_DIALECT_TD
#define KORVO_VEK_DIALECT_TD

include "mlir/IR/OpBase.td"

def VEK_Dialect : Dialect {
  let name = "vek";
  let cppNamespace = "::korvo::vek";
  let summary = "Hardware structure: modules, instances and data types";
  let useDefaultAttributePrinterParser = 1;
  let useDefaultTypePrinterParser = 1;
  let hasConstantMaterializer = 1;
  let extraClassDeclaration = [{
  private:
    void registerTypes();
  }];
}

#endif // KORVO_VEK_DIALECT_TD
