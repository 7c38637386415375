//===- Dialect.cpp - The vek dialect and its attributes -------------------===//

#include "korvo/support/Symbols.h"
#include "korvo/vek/Ops.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::vek;

#include "korvo/vek/Dialect.cpp.inc"

#define GET_ATTRDEF_CLASSES
#include "korvo/vek/Attributes.cpp.inc"

void VEKDialect::initialize() {
  addAttributes<
#define GET_ATTRDEF_LIST
#include "korvo/vek/Attributes.cpp.inc"
      >();
  registerTypes();
  addOperations<
#define GET_OP_LIST
#include "korvo/vek/Ops.cpp.inc"
      >();
}

Operation *vek::materializeConstant(OpBuilder &builder, Attribute value,
                                    Type type, Location loc) {
  auto integer = dyn_cast<IntegerAttr>(value);
  if (!integer || !isa<IntegerType>(type) || integer.getType() != type)
    return nullptr;
  return ConstantOp::create(builder, loc, integer);
}

Operation *VEKDialect::materializeConstant(OpBuilder &builder, Attribute value,
                                           Type type, Location loc) {
  return vek::materializeConstant(builder, value, type, loc);
}

//===----------------------------------------------------------------------===//
// InnerRefAttr
//===----------------------------------------------------------------------===//

Attribute InnerRefAttr::parse(AsmParser &parser, Type) {
  SMLoc loc = parser.getCurrentLocation();
  SymbolRefAttr ref;
  if (parser.parseLess() || parser.parseAttribute(ref) || parser.parseGreater())
    return {};
  if (ref.getNestedReferences().size() != 1) {
    parser.emitError(loc, "expected a reference of the form @module::@name");
    return {};
  }
  if (hasEmptyName(ref)) {
    parser.emitError(loc, "expected a module and a name that are not empty");
    return {};
  }
  return get(ref.getRootReference(), ref.getLeafReference());
}

void InnerRefAttr::print(AsmPrinter &printer) const {
  printer << '<' << getModuleRef() << "::";
  printer.printSymbolName(getName());
  printer << '>';
}
