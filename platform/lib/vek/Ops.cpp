//===- Ops.cpp - Operations of the vek dialect ----------------------------===//

#include "korvo/vek/Ops.h"
#include "Syntax.h"
#include "mlir/IR/Builders.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::vek;

//===----------------------------------------------------------------------===//
// Constants
//===----------------------------------------------------------------------===//

OpFoldResult ConstantOp::fold(FoldAdaptor) { return getValueAttr(); }

// Works for both array types, since it asks them only for a size and an element type. Nested
// aggregates cannot pass, because each element has to be an integer attribute.
template <typename Array>
static LogicalResult verifyElements(AggregateConstantOp op, Array type) {
  ArrayAttr elements = op.getElements();
  // The size must be a constant before it can be compared, so an array sized by a parameter is
  // refused whatever it holds. An array of 4 given 3 elements fails here too.
  if (!type.hasConstantSize() || type.getNumElements() != elements.size())
    return op.emitOpError()
           << "has " << elements.size() << " elements for type " << type;

  // Aliases are resolved on the type's side only: with an alias of i8 as element type, each
  // attribute must still be of plain i8.
  Type elementType = getCanonicalType(type.getElementType());
  for (auto [index, element] : llvm::enumerate(elements)) {
    auto integer = dyn_cast<IntegerAttr>(element);
    if (!integer || integer.getType() != elementType)
      return op.emitOpError() << "element #" << index
                              << " must be an integer of type " << elementType;
  }
  return success();
}

LogicalResult AggregateConstantOp::verify() {
  if (auto array = dyn_cast<ArrayType>(getType()))
    return verifyElements(*this, array);
  // This cast asserts where the one above merely tests, so the result type must already be known
  // to be one of the two array types.
  return verifyElements(*this, cast<UnpackedArrayType>(getType()));
}

//===----------------------------------------------------------------------===//
// Aggregates
//===----------------------------------------------------------------------===//

LogicalResult ArrayCreateOp::inferReturnTypes(MLIRContext *,
                                              std::optional<Location> loc,
                                              Adaptor adaptor,
                                              SmallVectorImpl<Type> &types) {
  ValueRange inputs = adaptor.getInputs();
  // The element type is taken from the first input, so an empty list leaves nothing to infer from.
  if (inputs.empty())
    return emitOptionalError(loc, "an array needs at least one element");
  // The first input speaks for all of them: three inputs of type i8 give an array of three i8.
  types.push_back(ArrayType::get(inputs.front().getType(), inputs.size()));
  return success();
}

LogicalResult ArrayGetOp::inferReturnTypes(MLIRContext *,
                                           std::optional<Location> loc,
                                           Adaptor adaptor,
                                           SmallVectorImpl<Type> &types) {
  Type input = adaptor.getInput().getType();
  auto array = dyn_cast<ArrayType>(input);
  // Inference can run on operands that no verifier has seen, so a wrong input type is reported
  // instead of asserted.
  if (!array)
    return emitOptionalError(loc, "expected an array, but got ", input);
  types.push_back(array.getElementType());
  return success();
}

// Forwards an operand of the ArrayCreateOp that built the array, which needs a constant index. No
// operation is created, so the result is either an existing value or nothing.
OpFoldResult ArrayGetOp::fold(FoldAdaptor adaptor) {
  auto array = getInput().getDefiningOp<ArrayCreateOp>();
  auto index = dyn_cast_if_present<IntegerAttr>(adaptor.getIndex());
  // An index beyond the end stays unfolded. The comparison is unsigned and works at the index's
  // own width, so it also bounds the value before getZExtValue, which asserts on anything wider
  // than 64 bits.
  if (!array || !index || index.getValue().uge(array.getNumOperands()))
    return {};

  // Operands are listed from the highest index down. With operands (a, b, c), index 0 reads
  // operand 3 - 1 - 0 = 2, which is c, and index 2 reads operand 0, which is a.
  Value element = array.getOperand(array.getNumOperands() - 1 -
                                   index.getValue().getZExtValue());
  // An element that is its own source has nothing to fold to.
  return element == getResult() ? OpFoldResult() : element;
}

LogicalResult StructExtractOp::inferReturnTypes(MLIRContext *,
                                                std::optional<Location> loc,
                                                Adaptor adaptor,
                                                SmallVectorImpl<Type> &types) {
  Type input = adaptor.getInput().getType();
  auto type = type_dyn_cast<StructType>(input);
  if (!type)
    return emitOptionalError(loc, "expected a struct, but got ", input);
  Type field = type.getFieldType(adaptor.getField());
  // getFieldType answers an unknown name with a null type, which must not reach the result list.
  if (!field)
    return emitOptionalError(loc, "no field ", adaptor.getFieldAttr(), " in ",
                             input);
  types.push_back(field);
  return success();
}

OpFoldResult BitcastOp::fold(FoldAdaptor) {
  // A cast that reads its own result, in a graph region, has nothing to fold
  // to.
  Value input = getInput();
  // The types are compared exactly, not in canonical form, because a fold must yield a value of
  // the operation's own type. A cast between an alias and its inner type therefore stays.
  if (input.getType() != getType() || input == getResult())
    return {};
  return input;
}

LogicalResult BitcastOp::verify() {
  int64_t from = getBitWidth(getInput().getType());
  int64_t to = getBitWidth(getType());
  // Unknown widths are negative and have to be refused before the comparison below, or two unknown
  // widths would count as equal. If both are unknown, the message names the input's type.
  if (from < 0 || to < 0)
    return emitOpError() << "the width of "
                         << (from < 0 ? getInput().getType() : getType())
                         << " is unknown";
  if (from != to)
    return emitOpError() << "cannot cast " << from << " bits to " << to
                         << " bits";
  return success();
}

//===----------------------------------------------------------------------===//
// Custom directives
//===----------------------------------------------------------------------===//

using UnresolvedOperand = OpAsmParser::UnresolvedOperand;

/// One type that stands for every operand.
static ParseResult parseElementType(OpAsmParser &parser,
                                    ArrayRef<UnresolvedOperand> inputs,
                                    SmallVectorImpl<Type> &types) {
  Type type;
  if (parser.parseType(type))
    return failure();
  // The text holds the type once, so it is repeated to match the operands: three operands and `i8`
  // give three times i8. The operands must have been parsed by now, as their count is read here.
  types.assign(inputs.size(), type);
  return success();
}

static void printElementType(OpAsmPrinter &printer, Operation *, OperandRange,
                             TypeRange types) {
  // front() needs at least one operand. The remaining types are not printed, so they have to equal
  // the first for the text to read back the same.
  printer << types.front();
}

/// Parses `(name: type <rest>, ...)`.
static ParseResult parseInstancePorts(OpAsmParser &parser, ArrayAttr &names,
                                      SmallVectorImpl<Type> &types,
                                      function_ref<ParseResult()> parseRest) {
  SmallVector<Attribute> list;
  // Each port adds its type, its name and then whatever parseRest collects, so the lists stay
  // parallel and one index leads to the same port in all of them.
  auto parsePort = [&]() -> ParseResult {
    StringAttr name;
    if (parseNameAndType(parser, name, types.emplace_back()))
      return failure();
    list.push_back(name);
    return parseRest();
  };
  // The parentheses are required, but `()` is accepted and leaves the lists empty.
  if (parser.parseCommaSeparatedList(AsmParser::Delimiter::Paren, parsePort))
    return failure();
  names = parser.getBuilder().getArrayAttr(list);
  return success();
}

/// `(name: type = %value, ...)`
static ParseResult
parseInstanceInputs(OpAsmParser &parser, ArrayAttr &names,
                    SmallVectorImpl<UnresolvedOperand> &inputs,
                    SmallVectorImpl<Type> &types) {
  // A ParseResult converts to true on failure, so `||` stops at the first part that does not
  // parse. The operand is only recorded here; it is resolved later against the type gathered for
  // the same port.
  return parseInstancePorts(parser, names, types, [&] {
    return failure(parser.parseEqual() ||
                   parser.parseOperand(inputs.emplace_back()));
  });
}

static void printInstanceInputs(OpAsmPrinter &printer, Operation *,
                                ArrayAttr names, OperandRange inputs,
                                TypeRange) {
  printer << '(';
  // Each type is read from the operand itself, which is why the type range goes unused. An input
  // `a` of type i8 fed by %0 prints as `a: i8 = %0`.
  llvm::interleaveComma(llvm::zip(names, inputs), printer, [&](auto port) {
    auto [name, input] = port;
    printNameAndType(printer, cast<StringAttr>(name), input.getType());
    printer << " = " << input;
  });
  printer << ')';
}

/// `-> (name: type, ...)`, or nothing.
static ParseResult parseInstanceOutputs(OpAsmParser &parser, ArrayAttr &names,
                                        SmallVectorImpl<Type> &types) {
  if (succeeded(parser.parseOptionalArrow()))
    return parseInstancePorts(parser, names, types, [] { return success(); });
  // Without an arrow the names still become an empty array rather than a null attribute, and no
  // types are added.
  names = parser.getBuilder().getArrayAttr({});
  return success();
}

static void printInstanceOutputs(OpAsmPrinter &printer, Operation *,
                                 ArrayAttr names, TypeRange types) {
  // Printing `-> ()` would parse as well, but an instance without outputs leaves the clause out,
  // which parseInstanceOutputs reads back as no outputs.
  if (names.empty())
    return;
  printer << " -> (";
  llvm::interleaveComma(llvm::zip(names, types), printer, [&](auto port) {
    auto [name, type] = port;
    printNameAndType(printer, cast<StringAttr>(name), type);
  });
  printer << ')';
}

//===----------------------------------------------------------------------===//
// TableGen'd definitions
//===----------------------------------------------------------------------===//

static SmallVector<PortInfo> describePorts(ModuleType type,
                                           ArrayRef<Location> locs) {
  SmallVector<PortInfo> ports;
  // Inputs and outputs are numbered apart, each in port order. For input a, output x, input b the
  // numbers are 0, 0 and 1. zip_equal asserts that there is one location per port.
  size_t numInputs = 0, numOutputs = 0;
  for (auto [port, loc] : llvm::zip_equal(type.getPorts(), locs))
    ports.push_back({port, port.isInput() ? numInputs++ : numOutputs++, loc});
  return ports;
}

// A type is immutable and uniqued, so renaming copies the ports and asks for another ModuleType.
// The names follow port order, inputs and outputs mixed, and there must be one for each port.
static ModuleType renamePorts(ModuleType type, ArrayRef<Attribute> names) {
  SmallVector<ModulePort> ports(type.getPorts());
  for (auto [port, name] : llvm::zip_equal(ports, names))
    port.name = cast<StringAttr>(name);
  return ModuleType::get(type.getContext(), ports);
}

#define GET_OP_CLASSES
#include "korvo/vek/Ops.cpp.inc"
