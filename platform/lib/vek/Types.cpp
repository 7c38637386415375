//===- Types.cpp - Types of the vek dialect -------------------------------===//

#include "korvo/vek/Types.h"
#include "Syntax.h"
#include "korvo/support/Symbols.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"
#include "llvm/Support/MathExtras.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::vek;

//===----------------------------------------------------------------------===//
// Bit widths
//===----------------------------------------------------------------------===//

int64_t vek::getBitWidth(Type type) {
  // Built-in integers do not implement the dialect's own interface, so they are asked first.
  if (auto integer = dyn_cast<IntegerType>(type))
    return integer.getWidth();
  // A missing width and any negative one both become -1, so callers need only test for a width
  // below zero.
  if (auto sized = dyn_cast<BitWidthTypeInterface>(type))
    return std::max<int64_t>(sized.getBitWidth().value_or(-1), -1);
  return -1;
}

std::optional<int64_t> vek::getTotalBitWidth(TypeRange types) {
  int64_t total = 0;
  // One unknown width, or a sum beyond int64_t, makes the whole total unknown. An empty range
  // gives 0, and widths 3 and 5 give 8.
  for (Type type : types) {
    int64_t width = getBitWidth(type);
    if (width < 0 || llvm::AddOverflow(total, width, total))
      return std::nullopt;
  }
  return total;
}

//===----------------------------------------------------------------------===//
// Arrays
//===----------------------------------------------------------------------===//

static Attribute getArraySizeAttr(MLIRContext *context, uint64_t size) {
  // The attribute is always unsigned and 64 bits wide: equal sizes then yield equal attributes,
  // and so the same uniqued array type, and printArraySize can call getUInt, which requires an
  // unsigned type.
  return IntegerAttr::get(IntegerType::get(context, 64, IntegerType::Unsigned),
                          APInt(64, size));
}

/// Parses a size or an offset. MLIR alone would read -1 as the largest one.
static OptionalParseResult parseOptionalCount(AsmParser &parser,
                                              uint64_t &count) {
  SMLoc loc = parser.getCurrentLocation();
  // A minus counts as a number that is present but wrong, so the caller stops instead of trying
  // another form. Having no number at all is the one case that returns no value.
  if (succeeded(parser.parseOptionalMinus()))
    return parser.emitError(loc, "expected a number that is not negative");
  return parser.parseOptionalInteger(count);
}

static ParseResult parseArraySize(AsmParser &parser, Attribute &size) {
  uint64_t count = 0;
  // A result with a value means that a number was begun, and its success or failure is final. Only
  // without one is the text read as a parameter.
  if (OptionalParseResult result = parseOptionalCount(parser, count);
      result.has_value()) {
    if (succeeded(*result))
      size = getArraySizeAttr(parser.getContext(), count);
    return *result;
  }

  ParamDeclRefAttr parameter;
  // Parsing into a ParamDeclRefAttr makes the parser report any other kind of attribute as an
  // error.
  if (parser.parseAttribute(parameter))
    return failure();
  size = parameter;
  return success();
}

static void printArraySize(AsmPrinter &printer, Attribute size) {
  if (auto count = dyn_cast<IntegerAttr>(size))
    printer << count.getUInt();
  else
    printer << size;
}

template <typename Array>
static std::optional<int64_t> getArrayBitWidth(Array array) {
  // An unknown element width stays unknown even for an array of no elements, since it is tested
  // before the size.
  int64_t element = getBitWidth(array.getElementType());
  if (element < 0 || !array.hasConstantSize())
    return std::nullopt;
  // The product saturates instead of wrapping, so an overflow ends up above INT64_MAX and is
  // caught by the check below. Four elements of 8 bits give 32.
  uint64_t width =
      llvm::SaturatingMultiply<uint64_t>(element, array.getNumElements());
  return width > INT64_MAX ? std::nullopt : std::optional<int64_t>(width);
}

std::optional<int64_t> ArrayType::getBitWidth() const {
  return getArrayBitWidth(*this);
}

std::optional<int64_t> UnpackedArrayType::getBitWidth() const {
  return getArrayBitWidth(*this);
}

//===----------------------------------------------------------------------===//
// Structs and unions
//===----------------------------------------------------------------------===//

/// Parses `<member, ...>` into a `ListType` of such members.
template <typename ListType, typename Member>
static Type parseMembers(AsmParser &parser,
                         function_ref<ParseResult(Member &)> parseMember) {
  // With Delimiter::LessGreater, MLIR reports a missing `<` and then succeeds.
  SmallVector<Member> members;
  // The member is added first and filled in place. Its reference holds only until the next one is
  // added, so parseMember must not keep it.
  auto parseNext = [&] { return parseMember(members.emplace_back()); };
  // An immediate `>` ends an empty list, so `<>` is valid. A failure returns the null type, which
  // tells the caller that an error has been reported.
  if (parser.parseLess() ||
      (failed(parser.parseOptionalGreater()) &&
       (parser.parseCommaSeparatedList(parseNext) || parser.parseGreater())))
    return {};
  return ListType::get(parser.getContext(), members);
}

Type StructType::parse(AsmParser &parser) {
  return parseMembers<StructType, StructField>(parser, [&](StructField &field) {
    return parseNameAndType(parser, field.name, field.type);
  });
}

void StructType::print(AsmPrinter &printer) const {
  printer << '<';
  llvm::interleaveComma(getElements(), printer, [&](const StructField &field) {
    printNameAndType(printer, field.name, field.type);
  });
  printer << '>';
}

// Fields lie side by side without padding: fields of 3 and 5 bits make 8. One field of unknown
// width leaves the struct's width unknown.
std::optional<int64_t> StructType::getBitWidth() const {
  return getTotalBitWidth(llvm::map_to_vector(
      getElements(), [](const StructField &field) { return field.type; }));
}

Type StructType::getFieldType(StringRef name) const {
  // The search is linear and the first match wins. An unknown name gives the null type, which
  // callers have to test for.
  for (const StructField &field : getElements())
    if (field.name == name)
      return field.type;
  return {};
}

/// `(at offset)?`
static ParseResult parseOffset(AsmParser &parser, uint64_t &offset) {
  // Without `at` the offset keeps the value that the new member came with, and nothing is
  // consumed.
  if (failed(parser.parseOptionalKeyword("at")))
    return success();
  OptionalParseResult result = parseOptionalCount(parser, offset);
  // Once `at` is read a number must follow, so its absence turns from an accepted case into an
  // error.
  if (!result.has_value())
    return parser.emitError(parser.getCurrentLocation(), "expected an offset");
  return *result;
}

Type UnionType::parse(AsmParser &parser) {
  return parseMembers<UnionType, UnionField>(parser, [&](UnionField &field) {
    return failure(parseNameAndType(parser, field.name, field.type) ||
                   parseOffset(parser, field.offset));
  });
}

void UnionType::print(AsmPrinter &printer) const {
  printer << '<';
  llvm::interleaveComma(getElements(), printer, [&](const UnionField &field) {
    printNameAndType(printer, field.name, field.type);
    // An offset of zero is left out of the text, so a field at the start reads as plain `name:
    // type`.
    if (field.offset != 0)
      printer << " at " << field.offset;
  });
  printer << '>';
}

std::optional<int64_t> UnionType::getBitWidth() const {
  int64_t widest = 0;
  for (const UnionField &field : getElements()) {
    int64_t width = vek::getBitWidth(field.type);
    // The width is tested first, which keeps INT64_MAX - width from overflowing. Comparing the
    // offset with that remainder ensures that the sum below fits.
    if (width < 0 || field.offset > uint64_t(INT64_MAX - width))
      return std::nullopt;
    // Fields overlap, so the one that ends furthest decides: 8 bits at offset 4 and 10 bits at
    // offset 0 give 12. A union without fields has width 0.
    widest = std::max<int64_t>(widest, field.offset + width);
  }
  return widest;
}

//===----------------------------------------------------------------------===//
// TypeAliasType
//===----------------------------------------------------------------------===//

LogicalResult
TypeAliasType::verify(function_ref<InFlightDiagnostic()> emitError,
                      SymbolRefAttr ref, Type) {
  if (hasEmptyName(ref))
    return emitError() << "expected an alias name without an empty symbol";
  return success();
}

Type TypeAliasType::getCanonicalType() const {
  // The inner type is made canonical in turn rather than returned as it stands, since it may be an
  // alias itself.
  return vek::getCanonicalType(getInnerType());
}

std::optional<int64_t> TypeAliasType::getBitWidth() const {
  // The inner type converts to a range of one, so the sum is its own width, with -1 turned into
  // the empty optional that the interface uses.
  return getTotalBitWidth(getInnerType());
}

//===----------------------------------------------------------------------===//
// ModuleType
//===----------------------------------------------------------------------===//

/// Holds the ports and, so that an argument number leads to its port without a
/// search, the positions of the inputs and of the outputs.
struct vek::detail::ModuleTypeStorage : TypeStorage {
  using KeyTy = std::tuple<ArrayRef<ModulePort>>;

  // The ports alone form the key. Both position lists follow from them, so equality and hash can
  // leave them out, but the two must go on covering the same data.
  KeyTy getAsKey() const { return {ports}; }
  bool operator==(const KeyTy &key) const { return key == getAsKey(); }
  static llvm::hash_code hashKey(const KeyTy &key) {
    return llvm::hash_value(std::get<0>(key));
  }

  static ModuleTypeStorage *construct(TypeStorageAllocator &allocator,
                                      const KeyTy &key) {
    ArrayRef<ModulePort> ports = std::get<0>(key);
    SmallVector<unsigned> inputIds, outputIds;
    // Positions count over all ports. For input a, output x, input b, inputIds becomes {0, 2} and
    // outputIds {1}, so input number 1 is found at port 2.
    for (auto [id, port] : llvm::enumerate(ports))
      (port.isInput() ? inputIds : outputIds).push_back(id);

    auto *storage =
        new (allocator.allocate<ModuleTypeStorage>()) ModuleTypeStorage();
    // The key may point into a caller's local vector, as it does from parseMembers, while the
    // storage lives as long as the context. All three arrays are therefore copied into the
    // allocator.
    storage->ports = allocator.copyInto(ports);
    storage->inputIds = allocator.copyInto(ArrayRef(inputIds));
    storage->outputIds = allocator.copyInto(ArrayRef(outputIds));
    return storage;
  }

  ArrayRef<ModulePort> ports;
  ArrayRef<unsigned> inputIds;
  ArrayRef<unsigned> outputIds;
};

ArrayRef<ModulePort> ModuleType::getPorts() const { return getImpl()->ports; }

ArrayRef<unsigned> ModuleType::getInputIds() const {
  return getImpl()->inputIds;
}

ArrayRef<unsigned> ModuleType::getOutputIds() const {
  return getImpl()->outputIds;
}

static ArrayAttr getPortNames(ModuleType type, ArrayRef<unsigned> portIds) {
  // The ids are positions in the whole port list, so the names come out in argument order.
  auto getName = [&](unsigned id) -> Attribute {
    return type.getPorts()[id].name;
  };
  return ArrayAttr::get(type.getContext(),
                        llvm::map_to_vector(portIds, getName));
}

ArrayAttr ModuleType::getInputNames() const {
  return getPortNames(*this, getInputIds());
}

ArrayAttr ModuleType::getOutputNames() const {
  return getPortNames(*this, getOutputIds());
}

Type ModuleType::parse(AsmParser &parser) {
  return parseMembers<ModuleType, ModulePort>(parser, [&](ModulePort &port) {
    // The direction comes before the name, as in `<input a: i8, output x: i4>`, and a failure in
    // it keeps the rest from being read.
    return failure(parseDirection(parser, port) ||
                   parseNameAndType(parser, port.name, port.type));
  });
}

void ModuleType::print(AsmPrinter &printer) const {
  printer << '<';
  llvm::interleaveComma(getPorts(), printer, [&](const ModulePort &port) {
    printDirection(printer, port);
    printNameAndType(printer, port.name, port.type);
  });
  printer << '>';
}

ModuleType vek::detail::fnToMod(FunctionType type,
                                ArrayRef<StringAttr> inputNames,
                                ArrayRef<StringAttr> outputNames) {
  SmallVector<ModulePort> ports;
  // All inputs come before all outputs in the port list, whatever order the names had in the
  // source text. zip_equal asserts one name for each type of the function.
  for (auto [name, input] : llvm::zip_equal(inputNames, type.getInputs()))
    ports.push_back({name, input, ModulePort::Direction::Input});
  for (auto [name, output] : llvm::zip_equal(outputNames, type.getResults()))
    ports.push_back({name, output, ModulePort::Direction::Output});
  return ModuleType::get(type.getContext(), ports);
}

//===----------------------------------------------------------------------===//
// TableGen'd definitions
//===----------------------------------------------------------------------===//

#include "korvo/vek/TypeInterfaces.cpp.inc"

#define GET_TYPEDEF_CLASSES
#include "korvo/vek/Types.cpp.inc"

void VEKDialect::registerTypes() {
  // addTypes needs complete type and storage classes, so this stands after ModuleTypeStorage and
  // the generated definitions.
  addTypes<
#define GET_TYPEDEF_LIST
#include "korvo/vek/Types.cpp.inc"
      >();
}
