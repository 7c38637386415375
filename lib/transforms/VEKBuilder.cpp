//===- VEKBuilder.cpp - Declarations that the lowerings rely on -----------===//

#include "VEKBuilder.h"
#include "mlir/Support/DebugStringHelper.h"
#include "llvm/ADT/StringExtras.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using korvo::ryl::detail::RYLVEKBuilder;

StringAttr ryl::detail::getTypeID(Type type) {
  return StringAttr::get(type.getContext(), debugString(type));
}

int64_t ryl::detail::getWidth(Type type) {
  return vek::getBitWidth(innerType(type));
}

RYLVEKBuilder::RYLVEKBuilder(Operation *top)
    : ImplicitLocOpBuilder(UnknownLoc::get(top->getContext()), top), top(top) {
  if (top->getNumRegions() == 0)
    top->emitError("RYL VEK Builder needs a region to insert VEK.");
  else if (!top->getRegion(0).empty())
    setInsertionPointToStart(&top->getRegion(0).front());
  topHead = saveInsertionPoint();
}

RYLVEKBuilder::Table &RYLVEKBuilder::getTable(Operation *symbolTable) {
  auto [entry, isNew] = tables.try_emplace(symbolTable);
  Table &table = entry->second;
  if (!isNew)
    return table;
  Block &body = symbolTable->getRegion(0).front();
  for (auto symbol : body.getOps<SymbolOpInterface>())
    table.taken.insert(symbol.getName());
  // What a pass adds to the top after the builder is made stays behind the
  // declarations.
  table.head = symbolTable == top ? topHead : InsertPoint(&body, body.begin());
  return table;
}

StringAttr RYLVEKBuilder::constructUniqueSymbol(Table &table,
                                                StringRef proposal) {
  std::string base = proposal.str();
  std::replace_if(base.begin(), base.end(), std::not_fn(llvm::isAlnum), '_');
  std::string name = base;
  while (!table.taken.insert(name).second)
    name = base + std::to_string(++table.lastSuffix[base]);
  return getStringAttr(name);
}

//===----------------------------------------------------------------------===//
// Interfaces
//===----------------------------------------------------------------------===//

StringAttr RYLVEKBuilder::constructInterfaceName(ChannelType channel) {
  Type data = channel.getInner();
  std::string text;
  llvm::raw_string_ostream os(text);
  auto array = dyn_cast<vek::ArrayType>(data);
  if (array && array.hasConstantSize())
    os << "ArrayOf" << array.getNumElements() << 'x' << array.getElementType();
  else if (isa<vek::StructType>(data))
    os << "Struct";
  else
    os << data;

  return constructUniqueSymbol(
      getTable(top), (interfacePrefix + StringRef(text).rtrim('_')).str());
}

zov::InterfaceOp RYLVEKBuilder::constructInterface(ChannelType channel) {
  StringAttr name = constructInterfaceName(channel);
  InsertionGuard guard(*this);
  restoreInsertionPoint(getTable(top).head);
  auto interface = zov::InterfaceOp::create(*this, name);
  createBlock(&interface.getBodyRegion());

  auto addSignal = [&](StringRef name, Type type) -> Attribute {
    return SymbolRefAttr::get(
        zov::InterfaceSignalOp::create(*this, name, type));
  };
  Attribute valid = addSignal(validStr, getI1Type());
  Attribute ready = addSignal(readyStr, getI1Type());
  Attribute data = addSignal(dataStr, channel.getInner());
  ArrayAttr forward = getArrayAttr({valid, data});
  ArrayAttr backward = getArrayAttr({ready});
  zov::InterfaceModportOp::create(*this, sinkStr, backward, forward);
  zov::InterfaceModportOp::create(*this, sourceStr, forward, backward);
  return interface;
}

zov::InterfaceOp RYLVEKBuilder::getOrConstructInterface(ChannelType channel) {
  zov::InterfaceOp &interface = interfaces[channel];
  if (!interface)
    interface = constructInterface(channel);
  return interface;
}

//===----------------------------------------------------------------------===//
// External modules
//===----------------------------------------------------------------------===//

vek::PortInfo RYLVEKBuilder::input(StringRef name, Type type) {
  return vek::inputPort(getStringAttr(name), type);
}

vek::PortInfo RYLVEKBuilder::output(StringRef name, Type type) {
  return vek::outputPort(getStringAttr(name), type);
}

/// Declares a module with the ports `clk`, `rst` and `dataPorts`.
vek::VEKModuleExternOp
RYLVEKBuilder::declareClocked(Table &table, StringRef name,
                              ArrayRef<vek::PortInfo> dataPorts,
                              ArrayAttr parameters) {
  SmallVector<vek::PortInfo, 8> ports = {input("clk", getClockType()),
                                         input("rst", getI1Type())};
  llvm::append_range(ports, dataPorts);
  InsertionGuard guard(*this);
  restoreInsertionPoint(table.head);
  return vek::VEKModuleExternOp::create(
      *this, constructUniqueSymbol(table, name), ports, name, parameters);
}

ArrayAttr RYLVEKBuilder::getStageParameterList(Attribute width) {
  Type type = getIntegerType(32, /*isSigned=*/false);
  return getArrayAttr({vek::ParamDeclAttr::get("WIDTH", type, width)});
}

vek::VEKModuleExternOp RYLVEKBuilder::declareStage(Operation *symbolTable,
                                                   PipelineStageOp stage) {
  Type data = stage.innerType(), bit = getI1Type();
  Table &table = getTable(symbolTable);
  vek::VEKModuleExternOp &module = table.stages[data];
  if (!module)
    module = declareClocked(table, "RYL_PipelineStage",
                            {input("a", data), input("a_valid", bit),
                             output("a_ready", bit), output("x", data),
                             output("x_valid", bit), input("x_ready", bit)},
                            getStageParameterList(/*width=*/{}));
  return module;
}

/// Returns the parameters of an endpoint module, and the type of its data port.
static std::pair<ArrayAttr, Type>
getEndpointParameters(Builder &builder, StringRef typeID, StringRef sizeBits) {
  Type text = builder.getNoneType();
  auto size = vek::ParamDeclAttr::get(sizeBits, builder.getI32Type());
  return {builder.getArrayAttr({vek::ParamDeclAttr::get("ENDPOINT_ID", text),
                                vek::ParamDeclAttr::get(typeID, text), size}),
          builder.getType<vek::IntType>(vek::ParamDeclRefAttr::get(size))};
}

vek::VEKModuleExternOp
RYLVEKBuilder::declareCosimEndpointToHostModule(Operation *symbolTable) {
  Table &table = getTable(symbolTable);
  if (table.toHostEndpoint)
    return table.toHostEndpoint;
  auto [parameters, data] =
      getEndpointParameters(*this, "TO_HOST_TYPE_ID", "TO_HOST_SIZE_BITS");
  return table.toHostEndpoint = declareClocked(
             table, "Cosim_Endpoint_ToHost",
             {input("DataInValid", getI1Type()),
              output("DataInReady", getI1Type()), input("DataIn", data)},
             parameters);
}

vek::VEKModuleExternOp
RYLVEKBuilder::declareCosimEndpointFromHostModule(Operation *symbolTable) {
  Table &table = getTable(symbolTable);
  if (table.fromHostEndpoint)
    return table.fromHostEndpoint;
  auto [parameters, data] =
      getEndpointParameters(*this, "FROM_HOST_TYPE_ID", "FROM_HOST_SIZE_BITS");
  return table.fromHostEndpoint = declareClocked(
             table, "Cosim_Endpoint_FromHost",
             {output("DataOutValid", getI1Type()),
              input("DataOutReady", getI1Type()), output("DataOut", data)},
             parameters);
}
