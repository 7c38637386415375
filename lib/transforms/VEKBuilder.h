//===- VEKBuilder.h - Declarations that the lowerings rely on ---*- C++ -*-===//

#ifndef RYL_LIB_TRANSFORMS_VEKBUILDER_H
#define RYL_LIB_TRANSFORMS_VEKBUILDER_H

#include "ryl/Ops.h"
#include "llvm/ADT/StringSet.h"

namespace korvo::ryl::detail {

/// Declares the hardware that the lowerings instantiate but do not define. Each
/// declaration is made once per symbol table, at the head of that table, when
/// it is first asked for there; interfaces go to the head of the top operation.
/// A builder serves one run of one pass.
class RYLVEKBuilder : public mlir::ImplicitLocOpBuilder {
public:
  static constexpr StringLiteral validStr = "valid";
  static constexpr StringLiteral readyStr = "ready";
  static constexpr StringLiteral dataStr = "data";
  /// The modport of the side that sends the channel.
  static constexpr StringLiteral sinkStr = "sink";
  /// The modport of the side that receives it.
  static constexpr StringLiteral sourceStr = "source";
  static constexpr StringLiteral interfacePrefix = "IValidReady_";

  explicit RYLVEKBuilder(Operation *top);

  zov::InterfaceOp getOrConstructInterface(ChannelType channel);

  /// These two take a fresh name at each call.
  zov::InterfaceOp constructInterface(ChannelType channel);
  StringAttr constructInterfaceName(ChannelType channel);

  /// Each of these declares in `symbolTable`, the table in which the instances
  /// that use the declaration look it up.
  vek::VEKModuleExternOp declareStage(Operation *symbolTable,
                                      PipelineStageOp stage);
  vek::VEKModuleExternOp
  declareCosimEndpointToHostModule(Operation *symbolTable);
  vek::VEKModuleExternOp
  declareCosimEndpointFromHostModule(Operation *symbolTable);

  /// Returns the parameters of a stage instance.
  ArrayAttr getStageParameterList(Attribute width);

  plim::ClockType getClockType() { return getType<plim::ClockType>(); }

private:
  /// What the builder knows of one symbol table.
  struct Table {
    /// Where declarations go: ahead of what the table held when first used.
    InsertPoint head;
    /// The names that are taken.
    llvm::StringSet<> taken;
    /// The last number that was appended to each base name.
    llvm::StringMap<unsigned> lastSuffix;
    /// The stage modules, by data type.
    DenseMap<Type, vek::VEKModuleExternOp> stages;
    vek::VEKModuleExternOp toHostEndpoint;
    vek::VEKModuleExternOp fromHostEndpoint;
  };

  Table &getTable(Operation *symbolTable);
  StringAttr constructUniqueSymbol(Table &table, StringRef proposal);
  vek::VEKModuleExternOp declareClocked(Table &table, StringRef name,
                                        ArrayRef<vek::PortInfo> dataPorts,
                                        ArrayAttr parameters);
  vek::PortInfo input(StringRef name, Type type);
  vek::PortInfo output(StringRef name, Type type);

  Operation *top;
  /// The head of `top`, fixed when the builder is made.
  InsertPoint topHead;
  DenseMap<Operation *, Table> tables;
  DenseMap<ChannelType, zov::InterfaceOp> interfaces;
};

/// Returns the text by which a cosimulation host knows `type`.
StringAttr getTypeID(Type type);

/// Returns the width of the data that a channel carries, or of any other type.
/// It is negative if unknown.
int64_t getWidth(Type type);

} // namespace korvo::ryl::detail

#endif // RYL_LIB_TRANSFORMS_VEKBUILDER_H
