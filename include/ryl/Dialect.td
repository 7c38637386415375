//===- Dialect.td - The ryl dialect ------------------------*- tablegen -*-===//

#ifndef RYL_DIALECT_TD
#define RYL_DIALECT_TD

include "mlir/IR/AttrTypeBase.td"
include "mlir/IR/OpBase.td"

def RYL_Dialect : Dialect {
  let name = "ryl";
  let cppNamespace = "::korvo::ryl";
  let summary = "Typed channels and services between hardware modules";
  let description = [{
    A *channel* carries typed messages from one producer to one consumer. A
    *bundle* groups channels that run both ways between two sides. A *window*
    sends a large struct as a series of frames. A *service* offers bundles to
    clients anywhere below the module that instantiates it.

    The dialect's passes route each client to its service, describe the result
    in a manifest, and lower everything to the vek, gald, plim and zov dialects.
  }];
  let dependentDialects = [
    "::korvo::plim::PlimDialect",
    "::korvo::vek::VEKDialect",
    "::korvo::zov::ZOVDialect",
    "::korvo::gald::GaldDialect",
  ];
  let hasConstantMaterializer = 1;
  let useDefaultAttributePrinterParser = 1;
  let useDefaultTypePrinterParser = 1;
  let extraClassDeclaration = [{
  private:
    void registerAttributes();
    void registerTypes();
  }];
}

class RYL_Op<string mnemonic, list<Trait> traits = []>
    : Op<RYL_Dialect, mnemonic, traits>;

// Numbers that the text may not write negative: MLIR alone would read `-1` as
// the largest unsigned value. In a format, `custom<NotNegative>` goes just
// before each, so that a minus sign gets its own error and no other.
class RYL_UnsignedParameter<string value>
    : DefaultValuedParameter<"uint64_t", value> {
  let parser = "::korvo::ryl::parseUnsigned($_parser)";
}

class RYL_OptionalUnsignedParameter
    : OptionalParameter<"std::optional<uint64_t>"> {
  let parser = "::korvo::ryl::parseOptionalUnsigned($_parser)";
}

#endif // RYL_DIALECT_TD
