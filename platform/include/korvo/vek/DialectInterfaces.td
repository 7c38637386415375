//===- DialectInterfaces.td - Dialect interfaces of vek ----*- tablegen -*-===//

#ifndef KORVO_VEK_DIALECTINTERFACES_TD
#define KORVO_VEK_DIALECTINTERFACES_TD

include "mlir/IR/Interfaces.td"

def VEK_ModuleBodyVerifier : DialectInterface<"ModuleBodyVerifier"> {
  let description = [{
    Lets a dialect whose operations stand in module bodies check a body as a
    whole: a rule that spans many operations is read once per body, not once
    per operation.
  }];
  let cppNamespace = "::korvo::vek";
  let methods = [
    InterfaceMethod<[{
        Checks the body of `module`, once each operation in it has verified.
        Reports its own errors.
      }],
      "::llvm::LogicalResult", "verifyModuleBody",
      (ins "::mlir::Operation *":$module), [{ return ::mlir::success(); }]>
  ];
}

#endif // KORVO_VEK_DIALECTINTERFACES_TD
