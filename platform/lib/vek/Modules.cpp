//===- Modules.cpp - Modules, their outputs and their instances -----------===//

#include "Syntax.h"
#include "korvo/vek/Ops.h"
#include "mlir/IR/Builders.h"
#include "llvm/ADT/SmallString.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::vek;

#include "korvo/vek/OpInterfaces.cpp.inc"

//===----------------------------------------------------------------------===//
// Ports
//===----------------------------------------------------------------------===//

static ModuleType getModuleType(MLIRContext *context,
                                ArrayRef<PortInfo> ports) {
  return ModuleType::get(context, llvm::to_vector_of<ModulePort>(ports));
}

static SmallVector<Attribute> getPortLocs(ArrayRef<PortInfo> ports,
                                          LocationAttr moduleLoc) {
  return llvm::map_to_vector(ports, [&](const PortInfo &port) -> Attribute {
    return port.loc ? port.loc : moduleLoc;
  });
}

void VEKMutableModuleLike::setPorts(ArrayRef<PortInfo> ports) {
  setVEKModuleType(getModuleType(getContext(), ports));
  setAllPortLocsAttrs(getPortLocs(ports, getLoc()));
}

void VEKMutableModuleLike::insertPorts(ArrayRef<PortInfo> inputs) {
  SmallVector<PortInfo> ports;
  auto insertUpTo = [&](size_t argNum) {
    for (; !inputs.empty() && inputs.front().argNum <= argNum;
         inputs = inputs.drop_front())
      ports.push_back(inputs.front());
  };

  insertUpTo(0);
  for (const PortInfo &port : getPortList()) {
    ports.push_back(port);
    if (port.isInput())
      insertUpTo(port.argNum + 1);
  }
  assert(inputs.empty() && "an argument number is out of range");
  setPorts(ports);
}

//===----------------------------------------------------------------------===//
// What modules with and without a body share
//===----------------------------------------------------------------------===//

template <typename Module>
static void addSignature(OperationState &state, StringAttr name,
                         ArrayRef<PortInfo> ports, ArrayAttr parameters) {
  MLIRContext *context = state.getContext();
  auto &properties = state.getOrAddProperties<typename Module::Properties>();
  properties.sym_name = name;
  properties.moduleType = TypeAttr::get(getModuleType(context, ports));
  properties.parameters = parameters;
  properties.portLocs =
      ArrayAttr::get(context, getPortLocs(ports, state.location));
}

/// Parses `%name "optional name": type`, an input of a module with a body.
static ParseResult parseBodyInput(OpAsmParser &parser, PortInfo &port,
                                  OpAsmParser::UnresolvedOperand &ssaName) {
  if (parser.parseOperand(ssaName, /*allowResultNumber=*/false))
    return failure();
  std::string name;
  if (failed(parser.parseOptionalString(&name)))
    name = ssaName.name.drop_front();
  port.name = parser.getBuilder().getStringAttr(name);
  return parser.parseColonType(port.type);
}

static void printBodyInput(OpAsmPrinter &printer, const PortInfo &port,
                           BlockArgument arg) {
  SmallString<32> ssaName;
  llvm::raw_svector_ostream stream(ssaName);
  printer.printOperand(arg, stream);
  printer << ssaName;
  if (ssaName.substr(1) != port.name.getValue()) {
    printer << ' ';
    printer.printString(port.name);
  }
  printer << ": " << port.type;
}

/// Parses a port. `bodyArgs` is null for a module without a body.
static ParseResult parsePort(OpAsmParser &parser, PortInfo &port,
                             SmallVectorImpl<OpAsmParser::Argument> *bodyArgs) {
  SMLoc start = parser.getCurrentLocation();
  if (parseDirection(parser, port))
    return failure();

  bool isArgument = bodyArgs && port.isInput();
  OpAsmParser::Argument arg;
  if ((isArgument ? parseBodyInput(parser, port, arg.ssaName)
                  : parseNameAndType(parser, port.name, port.type)) ||
      parser.parseOptionalLocationSpecifier(arg.sourceLoc))
    return failure();

  port.loc = arg.sourceLoc ? *arg.sourceLoc : parser.getEncodedSourceLoc(start);
  if (isArgument) {
    arg.type = port.type;
    arg.sourceLoc = port.loc;
    bodyArgs->push_back(arg);
  }
  return success();
}

/// Parses `@name(ports) params [...] attributes {...}`.
template <typename Module>
static ParseResult
parseSignature(OpAsmParser &parser, OperationState &state,
               SmallVectorImpl<OpAsmParser::Argument> *bodyArgs) {
  StringAttr name;
  SmallVector<PortInfo> ports;
  ArrayAttr parameters;
  if (parser.parseSymbolName(name) ||
      parser.parseCommaSeparatedList(
          AsmParser::Delimiter::Paren,
          [&] { return parsePort(parser, ports.emplace_back(), bodyArgs); }) ||
      (succeeded(parser.parseOptionalKeyword("params")) &&
       parser.parseAttribute(parameters)))
    return failure();
  addSignature<Module>(state, name, ports, parameters);

  SMLoc attrsLoc = parser.getCurrentLocation();
  if (parser.parseOptionalAttrDictWithKeyword(state.attributes))
    return failure();
  return Module::verifyInherentAttrs(state.name, state.attributes, [&] {
    return parser.emitError(attrsLoc) << "'" << state.name << "' op ";
  });
}

template <typename Module>
static void printSignature(OpAsmPrinter &printer, Module module) {
  printer << ' ';
  printer.printSymbolName(module.getSymName());

  // Asking for a location gives it an alias, even if it is then not printed.
  bool showLocs = OpPrintingFlags().shouldPrintDebugInfo();
  Block *body = module.getBodyBlock();
  printer << '(';
  llvm::interleaveComma(module.getPortList(), printer, [&](PortInfo port) {
    printDirection(printer, port);
    if (body && port.isInput())
      printBodyInput(printer, port, body->getArgument(port.argNum));
    else
      printNameAndType(printer, port.name, port.type);
    if (showLocs)
      printer.printOptionalLocationSpecifier(port.loc);
  });
  printer << ')';

  if (!module.getParameters().empty())
    printer << " params " << module.getParameters();
  printer.printOptionalAttrDictWithKeyword(
      module->getAttrs(),
      {module.getSymNameAttrName(), module.getModuleTypeAttrName(),
       module.getParametersAttrName(), module.getPortLocsAttrName()});
}

template <typename Module>
static LogicalResult verifySignature(Module module) {
  ArrayAttr locs = module.getPortLocsAttr();
  if (locs && locs.size() != module.getNumPorts())
    return module.emitOpError() << "has " << locs.size() << " locations for "
                                << module.getNumPorts() << " ports";
  return success();
}

/// Checks that the values which stand for the inputs or for the outputs inside
/// a module have the types of those ports.
static LogicalResult verifyPortValues(Operation *op, StringRef valueKind,
                                      TypeRange types, StringRef portKind,
                                      ModuleType moduleType,
                                      ArrayRef<unsigned> portIds) {
  if (types.size() != portIds.size())
    return op->emitOpError()
           << "has " << types.size() << " " << valueKind << "s for "
           << portIds.size() << " " << portKind << " ports";

  for (auto [index, type, portId] : llvm::enumerate(types, portIds)) {
    const ModulePort &port = moduleType.getPorts()[portId];
    if (type != port.type)
      return op->emitOpError()
             << valueKind << " #" << index << " has type " << type << ", but "
             << portKind << " port " << port.name << " has type " << port.type;
  }
  return success();
}

//===----------------------------------------------------------------------===//
// VEKModuleOp
//===----------------------------------------------------------------------===//

void VEKModuleOp::build(OpBuilder &builder, OperationState &state,
                        StringAttr name, ArrayRef<PortInfo> ports,
                        ArrayAttr parameters) {
  addSignature<VEKModuleOp>(state, name, ports, parameters);

  OpBuilder::InsertionGuard guard(builder);
  Block *body = builder.createBlock(state.addRegion());
  for (const PortInfo &port : ports)
    if (port.isInput())
      body->addArgument(port.type,
                        port.loc ? Location(port.loc) : state.location);
  OutputOp::create(builder, state.location);
}

ParseResult VEKModuleOp::parse(OpAsmParser &parser, OperationState &state) {
  SmallVector<OpAsmParser::Argument> args;
  Region *body = state.addRegion();
  if (parseSignature<VEKModuleOp>(parser, state, &args) ||
      parser.parseRegion(*body, args, /*enableNameShadowing=*/true))
    return failure();
  ensureTerminator(*body, parser.getBuilder(), state.location);
  return success();
}

void VEKModuleOp::print(OpAsmPrinter &printer) {
  printSignature(printer, *this);
  printer << ' ';
  printer.printRegion(getBodyRegion(), /*printEntryBlockArgs=*/false);
}

LogicalResult VEKModuleOp::verify() {
  if (failed(verifySignature(*this)))
    return failure();
  return verifyPortValues(*this, "body argument",
                          ValueRange(getBody()->getArguments()), "input",
                          getModuleType(), getModuleType().getInputIds());
}

LogicalResult VEKModuleOp::verifyRegions() {
  // The loaded dialects come in the order of their names, which keeps the
  // order of the reports the same from run to run.
  for (Dialect *dialect : getContext()->getLoadedDialects())
    if (auto *verifier = dialect->getRegisteredInterface<ModuleBodyVerifier>())
      if (failed(verifier->verifyModuleBody(*this)))
        return failure();
  return success();
}

void VEKModuleOp::getAsmBlockArgumentNames(Region &region,
                                           OpAsmSetValueNameFn setName) {
  for (BlockArgument arg : region.getArguments())
    setName(arg, getModuleType().getInput(arg.getArgNumber()).name);
}

//===----------------------------------------------------------------------===//
// VEKModuleExternOp
//===----------------------------------------------------------------------===//

void VEKModuleExternOp::build(OpBuilder &builder, OperationState &state,
                              StringAttr name, ArrayRef<PortInfo> ports,
                              StringRef verilogName, ArrayAttr parameters) {
  addSignature<VEKModuleExternOp>(state, name, ports, parameters);
  state.getOrAddProperties<Properties>().verilogName =
      builder.getStringAttr(verilogName);
}

ParseResult VEKModuleExternOp::parse(OpAsmParser &parser,
                                     OperationState &state) {
  return parseSignature<VEKModuleExternOp>(parser, state, nullptr);
}

void VEKModuleExternOp::print(OpAsmPrinter &printer) {
  printSignature(printer, *this);
}

LogicalResult VEKModuleExternOp::verify() { return verifySignature(*this); }

//===----------------------------------------------------------------------===//
// OutputOp
//===----------------------------------------------------------------------===//

LogicalResult OutputOp::verify() {
  ModuleType type = getParentOp().getModuleType();
  return verifyPortValues(*this, "operand", getOperandTypes(), "output", type,
                          type.getOutputIds());
}

//===----------------------------------------------------------------------===//
// InstanceOp
//===----------------------------------------------------------------------===//

namespace {
/// The values that a module's parameters have at one instance.
class ParameterValues {
public:
  ParameterValues(VEKModuleLike module, ArrayAttr given)
      : given(given), defaults(module.getDeclaredParameters()) {}

  /// Returns `type` with the values in place of its references to parameters.
  /// A reference stays if its value is not a possible width or size.
  Type substitute(Type type) const;

private:
  Attribute lookup(Attribute size) const;
  template <typename Array>
  Type substituteArray(Array array) const;

  ArrayAttr given;
  ArrayAttr defaults;
};
} // namespace

/// Returns the value of `size` if that is a parameter with a value.
Attribute ParameterValues::lookup(Attribute size) const {
  auto ref = dyn_cast<ParamDeclRefAttr>(size);
  if (!ref)
    return {};
  for (ArrayAttr list : {given, defaults})
    if (list)
      for (auto param : list.getAsRange<ParamDeclAttr>())
        if (param.getName() == ref.getName() && param.getValue())
          return param.getValue();
  return {};
}

/// Reads `value` as a count that is at most `limit`.
static std::optional<uint64_t> getCount(Attribute value, uint64_t limit) {
  auto integer = dyn_cast_if_present<IntegerAttr>(value);
  if (!integer)
    return std::nullopt;
  APInt bits = integer.getValue();
  bool isNegative = !integer.getType().isUnsignedInteger() &&
                    bits.getBitWidth() > 1 && bits.isNegative();
  if (isNegative || bits.ugt(limit))
    return std::nullopt;
  return bits.getZExtValue();
}

template <typename Array>
Type ParameterValues::substituteArray(Array array) const {
  Type element = substitute(array.getElementType());
  Attribute size = lookup(array.getSizeAttr());
  if (std::optional<uint64_t> count = getCount(size, UINT64_MAX))
    return Array::get(element, *count);
  if (!isa_and_present<ParamDeclRefAttr>(size))
    size = array.getSizeAttr();
  return Array::get(array.getContext(), element, size);
}

Type ParameterValues::substitute(Type type) const {
  if (isa<IntegerType>(type) ||
      ((!given || given.empty()) && (!defaults || defaults.empty())))
    return type;

  if (auto integer = dyn_cast<IntType>(type)) {
    Attribute width = lookup(integer.getWidth());
    if (auto count = getCount(width, IntegerType::kMaxWidth))
      return IntegerType::get(type.getContext(), *count);
    if (auto outer = dyn_cast_if_present<ParamDeclRefAttr>(width))
      return IntType::get(type.getContext(), outer);
    return type;
  }
  if (auto array = dyn_cast<ArrayType>(type))
    return substituteArray(array);
  if (auto array = dyn_cast<UnpackedArrayType>(type))
    return substituteArray(array);

  SmallVector<Attribute> attrs;
  SmallVector<Type> types;
  bool changed = false;
  type.walkImmediateSubElements([&](Attribute attr) { attrs.push_back(attr); },
                                [&](Type part) {
                                  types.push_back(substitute(part));
                                  changed |= types.back() != part;
                                });
  return changed ? type.replaceImmediateSubElements(attrs, types) : type;
}

SmallVector<Type> InstanceOp::getOutputTypes(VEKModuleLike module,
                                             ArrayAttr parameters) {
  ParameterValues values(module, parameters);
  ModuleType type = module.getVEKModuleType();
  return llvm::map_to_vector(type.getOutputIds(), [&](unsigned portId) {
    return values.substitute(type.getPorts()[portId].type);
  });
}

void InstanceOp::build(OpBuilder &builder, OperationState &state,
                       VEKModuleLike module, StringAttr name, ValueRange inputs,
                       ArrayAttr parameters, StringAttr innerSym) {
  ModuleType type = module.getVEKModuleType();
  build(builder, state, getOutputTypes(module, parameters), name,
        FlatSymbolRefAttr::get(module.getModuleNameAttr()), inputs,
        type.getInputNames(), type.getOutputNames(), parameters, innerSym);
}

InstanceOp InstanceOp::cloneWithInputs(OpBuilder &builder, VEKModuleLike module,
                                       ValueRange inputs) {
  InstanceOp clone = create(builder, getLoc(), module, getInstanceNameAttr(),
                            inputs, getParameters(), getInnerSymAttr());
  clone->setDiscardableAttrs((*this)->getDiscardableAttrDictionary());
  return clone;
}

ArrayAttr InstanceOp::getReferencedModuleNamesAttr() {
  return ArrayAttr::get(getContext(), {getModuleNameAttr().getAttr()});
}

InnerRefAttr InstanceOp::getInnerRef() {
  auto parent = (*this)->getParentOfType<VEKModuleLike>();
  if (!parent || !getInnerSymAttr())
    return {};
  return InnerRefAttr::get(parent.getModuleNameAttr(), getInnerSymAttr());
}

LogicalResult InstanceOp::verify() {
  // An instance is a part of the module that holds it; outside one, nothing
  // would ever connect it.
  if (!(*this)->getParentOfType<VEKModuleLike>())
    return emitOpError("must be inside a module");
  if (getInputNames().size() != getNumOperands())
    return emitOpError() << "has " << getInputNames().size()
                         << " input names for " << getNumOperands()
                         << " operands";
  if (getOutputNames().size() != getNumResults())
    return emitOpError() << "has " << getOutputNames().size()
                         << " output names for " << getNumResults()
                         << " results";
  return success();
}

/// Checks the inputs or the outputs of an instance against those of `module`.
static LogicalResult verifyConnections(InstanceOp instance,
                                       VEKModuleLike module, StringRef kind,
                                       ArrayAttr names, TypeRange types,
                                       ArrayRef<unsigned> portIds) {
  auto emitError = [&] {
    InFlightDiagnostic diag = instance.emitOpError();
    diag.attachNote(module.getLoc()) << "module declared here";
    return diag;
  };

  ParameterValues values(module, instance.getParameters());
  ArrayRef<ModulePort> ports = module.getVEKModuleType().getPorts();
  for (auto [name, type, portId] : llvm::zip(names, types, portIds)) {
    const ModulePort &port = ports[portId];
    if (name != port.name)
      return emitError() << "has " << kind << " " << name
                         << " where the module has " << port.name;
    if (Type expected = values.substitute(port.type); type != expected)
      return emitError() << kind << " " << name << " must have type "
                         << expected << ", but has type " << type;
  }

  if (names.size() < portIds.size())
    return emitError() << "lacks the module's " << kind << " "
                       << ports[portIds[names.size()]].name;
  if (names.size() > portIds.size())
    return emitError() << "has " << kind << " " << names[portIds.size()]
                       << ", which the module lacks";
  return success();
}

LogicalResult InstanceOp::verifySymbolUses(SymbolTableCollection &symbols) {
  Operation *target =
      symbols.lookupNearestSymbolFrom(*this, getModuleNameAttr().getAttr());
  if (!target)
    return emitOpError() << "cannot find module " << getModuleNameAttr();
  auto module = dyn_cast<VEKModuleLike>(target);
  if (!module) {
    InFlightDiagnostic diag = emitOpError();
    diag.attachNote(target->getLoc()) << "symbol declared here";
    return diag << getModuleNameAttr() << " is not a module";
  }

  return verifyPorts(module);
}

LogicalResult InstanceOp::verifyPorts(VEKModuleLike module) {
  ModuleType type = module.getVEKModuleType();
  if (failed(verifyConnections(*this, module, "input", getInputNames(),
                               getOperandTypes(), type.getInputIds())))
    return failure();
  return verifyConnections(*this, module, "output", getOutputNames(),
                           getResultTypes(), type.getOutputIds());
}
