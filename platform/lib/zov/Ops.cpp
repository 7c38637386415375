//===- Ops.cpp - The zov dialect and its operations -----------------------===//

#include "korvo/zov/Ops.h"
#include "korvo/support/Symbols.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::zov;

#include "korvo/zov/Dialect.cpp.inc"
#include "korvo/zov/Enums.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "korvo/zov/Types.cpp.inc"

#define GET_OP_CLASSES
#include "korvo/zov/Ops.cpp.inc"

// Registers the dialect's types and operations and checks the references between interfaces, their
// signals and modports, and the operations that use them. A type can only refuse an empty symbol
// name, since it has no operation to search from; whether the symbol exists is settled later in
// the verifySymbolUses hooks. Those hooks share two lookup helpers that report an error on the
// using operation and return null, so a caller that gets null just fails without a second message.
// The storage operations derive their result types from the operand's type, and the clocked
// process checks that its reset parts agree.
void ZOVDialect::initialize() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "korvo/zov/Types.cpp.inc"
      >();
  addOperations<
#define GET_OP_LIST
#include "korvo/zov/Ops.cpp.inc"
      >();
}

//===----------------------------------------------------------------------===//
// Types
//===----------------------------------------------------------------------===//

static LogicalResult verifySymbol(function_ref<InFlightDiagnostic()> emitError,
                                  SymbolRefAttr ref) {
  // The context is all that is known here, so this checks the form of the reference and not
  // whether its target exists.
  if (hasEmptyName(ref))
    return emitError() << "expected a reference without an empty symbol";
  return success();
}

LogicalResult
InterfaceType::verify(function_ref<InFlightDiagnostic()> emitError,
                      FlatSymbolRefAttr interface) {
  return verifySymbol(emitError, interface);
}

LogicalResult ModportType::verify(function_ref<InFlightDiagnostic()> emitError,
                                  SymbolRefAttr modport) {
  return verifySymbol(emitError, modport);
}

void zov::setNameHint(Value value, StringRef name) {
  // A block argument has no defining operation, so its hint is dropped without notice. The
  // attribute sits on the operation and not on the result: hints for two results of one operation
  // overwrite each other, and the last one stays.
  if (Operation *op = value.getDefiningOp())
    op->setDiscardableAttr("zov.namehint",
                           StringAttr::get(op->getContext(), name));
}

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

InterfaceType InterfaceOp::getInterfaceType() {
  // The type holds the interface's name and no pointer to the operation. Types built before a
  // rename keep the old name and have to be replaced along with it.
  return InterfaceType::get(getContext(),
                            FlatSymbolRefAttr::get(getSymNameAttr()));
}

ModportType InterfaceOp::getModportType(StringRef modport) {
  // The modport name is not looked up. In an interface @Bus, "side" gives a type that refers to
  // @Bus::@side even if no such modport exists; GetModportOp finds that out when it verifies its
  // symbol uses.
  auto leaf = FlatSymbolRefAttr::get(getContext(), modport);
  return ModportType::get(getContext(),
                          SymbolRefAttr::get(getSymNameAttr(), leaf));
}

/// Returns the declaration of `type`, or null after an error on `user`.
static InterfaceOp lookupInterface(Operation *user, InterfaceType type,
                                   SymbolTableCollection &symbols) {
  // The search covers the closest symbol table around `user`. The typed lookup also gives null for
  // a symbol of another kind, so a module that bears the name is reported as a missing interface.
  auto interface = symbols.lookupNearestSymbolFrom<InterfaceOp>(
      user, type.getInterface().getAttr());
  if (!interface)
    user->emitOpError() << "cannot find interface " << type.getInterface();
  return interface;
}

/// Returns a signal of `interface`, or null after an error on `user`.
static InterfaceSignalOp lookupSignal(Operation *user, InterfaceOp interface,
                                      FlatSymbolRefAttr name,
                                      SymbolTableCollection &symbols) {
  // Looks only among the symbols directly inside `interface`, which must not be null. A modport
  // that bears the name does not count as a signal.
  auto signal =
      symbols.lookupSymbolIn<InterfaceSignalOp>(interface, name.getAttr());
  if (!signal)
    user->emitOpError() << "cannot find signal " << name << " in interface @"
                        << interface.getSymName();
  return signal;
}

/// Checks that `op` reads or drives a signal of type `type`.
template <typename Op>
static LogicalResult verifySignalAccess(Op op, Type type,
                                        SymbolTableCollection &symbols) {
  // The interface comes from the type of the operand, not from the operation that defines it. The
  // signal can only be looked up once the interface is known, hence the order.
  InterfaceOp interface = lookupInterface(op, op.getIface().getType(), symbols);
  if (!interface)
    return failure();
  auto signal = lookupSignal(op, interface, op.getSignalAttr(), symbols);
  if (!signal)
    return failure();
  // Types must be identical, with no conversion: for a signal of type i8, an access with i16
  // fails, and so does one with an alias of i8.
  if (signal.getType() != type)
    return op.emitOpError() << "signal " << op.getSignalAttr() << " has type "
                            << signal.getType() << ", not " << type;
  return success();
}

LogicalResult
InterfaceModportOp::verifySymbolUses(SymbolTableCollection &symbols) {
  // Stops at the first name that is not a signal of the enclosing interface. Two empty lists pass.
  for (ArrayAttr names : {getInputs(), getOutputs()})
    for (auto name : names.getAsRange<FlatSymbolRefAttr>())
      if (!lookupSignal(*this, getParentOp(), name, symbols))
        return failure();
  return success();
}

LogicalResult
InterfaceInstanceOp::verifySymbolUses(SymbolTableCollection &symbols) {
  // The lookup result counts as true when an interface was found; otherwise the error is already
  // out.
  return success(lookupInterface(*this, getType(), symbols));
}

LogicalResult GetModportOp::verifySymbolUses(SymbolTableCollection &symbols) {
  InterfaceOp interface = lookupInterface(*this, getIface().getType(), symbols);
  if (!interface)
    return failure();
  SymbolRefAttr name = getType().getModport();
  // The result type carries the whole path, such as @Bus::@side, and it is resolved from this
  // operation rather than inside `interface`.
  auto modport =
      symbols.lookupNearestSymbolFrom<InterfaceModportOp>(*this, name);
  // Finding the modport is not enough: with an operand of interface @Bus, a result type naming
  // @Other::@side resolves but has the wrong parent. The null test must come first, because the
  // parent is read from the modport.
  if (!modport || modport.getParentOp() != interface)
    return emitOpError() << "cannot find modport " << name << " in interface @"
                         << interface.getSymName();
  return success();
}

LogicalResult
ReadInterfaceSignalOp::verifySymbolUses(SymbolTableCollection &symbols) {
  // For a read, the type to compare is that of the result.
  return verifySignalAccess(*this, getType(), symbols);
}

LogicalResult
AssignInterfaceSignalOp::verifySymbolUses(SymbolTableCollection &symbols) {
  // For an assignment, the type to compare is that of the driven value.
  return verifySignalAccess(*this, getSrc().getType(), symbols);
}

//===----------------------------------------------------------------------===//
// Storage and processes
//===----------------------------------------------------------------------===//

/// Returns the type that `storage` holds, or null after an error.
static Type getStoredType(Value storage, std::optional<Location> loc) {
  // Without a location the error is not printed, but the null result still tells the caller to
  // fail.
  if (auto type = dyn_cast<StorageType>(storage.getType()))
    return type.getElementType();
  (void)emitOptionalError(loc, "expected storage, but got ", storage.getType());
  return {};
}

LogicalResult
ArrayIndexInOutOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                                    Adaptor adaptor,
                                    SmallVectorImpl<Type> &types) {
  Type stored = getStoredType(adaptor.getInput(), loc);
  if (!stored)
    return failure();
  // Only the array operand decides the type; the index is not looked at. The element is wrapped in
  // storage again, so a stored array of four i8 gives storage of i8, and a nested array can be
  // indexed step by step.
  if (auto array = vek::type_dyn_cast<vek::ArrayType>(stored))
    types.push_back(StorageType::get(array.getElementType()));
  else if (auto array = vek::type_dyn_cast<vek::UnpackedArrayType>(stored))
    types.push_back(StorageType::get(array.getElementType()));
  else
    return emitOptionalError(loc, "expected a stored array, but got ", stored);
  return success();
}

LogicalResult ReadInOutOp::inferReturnTypes(MLIRContext *,
                                            std::optional<Location> loc,
                                            Adaptor adaptor,
                                            SmallVectorImpl<Type> &types) {
  Type stored = getStoredType(adaptor.getInput(), loc);
  if (!stored)
    return failure();
  // A read takes off the storage layer: storage of i8 yields i8.
  types.push_back(stored);
  return success();
}

LogicalResult AlwaysFFOp::verify() {
  // Three facts have to agree: the reset kind, the signal and the edge. With 'sync', a signal and
  // no edge, hasReset is true but has_value() is false, so the second comparison reports it. With
  // no reset kind, either a signal or an edge alone is an error.
  bool hasReset = getResetType() != ResetType::None;
  if (hasReset != bool(getReset()) || hasReset != getResetEdge().has_value())
    return emitOpError("needs a reset signal and its edge if the reset is "
                       "'sync' or 'async', and neither otherwise");
  return success();
}
