//===- PortConverter.h - Rewriting the ports of a module --------*- C++ -*-===//
//
// A port converter replaces ports of one module by other ports, in the
// signature, in the body and at every instance. What becomes of each port is
// up to a `PortConversion`, which a `PortConversionBuilder` picks.
//
//===----------------------------------------------------------------------===//

#ifndef KORVO_VEK_PORTCONVERTER_H
#define KORVO_VEK_PORTCONVERTER_H

#include "korvo/noda/InstanceGraph.h"
#include "korvo/support/Backedge.h"
#include "korvo/vek/Ops.h"

namespace korvo::vek {

using InstanceGraph = noda::InstanceGraph;

class PortConverterImpl;

/// The rewrite of one port.
class PortConversion {
public:
  PortConversion(PortConverterImpl &converter, PortInfo origPort);
  virtual ~PortConversion() = default;

  /// Runs before anything changes, and may refuse the port with a diagnostic.
  virtual LogicalResult init() { return success(); }

  /// Connect an instance to the ports that replace an input or an output.
  /// `instValue` is the instance's operand or result for the old port. The
  /// conversion fills its slots of `newOperands` and, for an output, replaces
  /// the uses of `instValue`. Both lists are indexed by argument number.
  virtual void mapInputSignals(OpBuilder &builder, Operation *inst,
                               Value instValue,
                               SmallVectorImpl<Value> &newOperands,
                               ArrayRef<Backedge> newResults) = 0;
  virtual void mapOutputSignals(OpBuilder &builder, Operation *inst,
                                Value instValue,
                                SmallVectorImpl<Value> &newOperands,
                                ArrayRef<Backedge> newResults) = 0;

  /// Create the ports that replace an input or an output, and connect them in
  /// the body. Meanwhile the old port's block argument or terminator operand
  /// stays at its argument number; the argument must end up without uses.
  virtual void buildInputSignals() = 0;
  virtual void buildOutputSignals() = 0;

  /// Returns true if the port stays as it is.
  virtual bool isUntouched() const { return false; }

protected:
  PortConverterImpl &converter;
  /// Null for a module without a body.
  Block *body;
  PortInfo origPort;
};

/// Picks the conversion of each port.
class PortConversionBuilder {
public:
  explicit PortConversionBuilder(PortConverterImpl &converter)
      : converter(converter) {}
  virtual ~PortConversionBuilder() = default;

  /// Returns the conversion of `port`, or fails with a diagnostic. This base
  /// version leaves the port as it is.
  virtual FailureOr<std::unique_ptr<PortConversion>> build(PortInfo port);

protected:
  PortConverterImpl &converter;
};

/// Converts the ports of one module, in time linear in ports x instances. New
/// ports stand where the old port stood, in the order of their creation.
class PortConverterImpl {
public:
  /// The node's module must be a `VEKMutableModuleLike`.
  explicit PortConverterImpl(noda::InstanceGraphNode &node);

  void setBuilder(std::unique_ptr<PortConversionBuilder> newBuilder) {
    conversionBuilder = std::move(newBuilder);
  }

  /// Converts the module and its instances. A failure changes nothing.
  LogicalResult run();

  VEKMutableModuleLike getModule() const { return module; }
  Block *getBody() const { return body; }
  bool hasInstances() const { return !node.getInstances().empty(); }

  /// Adds an input named after `origPort` and `suffix`, and describes it in
  /// `newPort`. Returns its block argument, or null if there is no body.
  Value createNewInput(const PortInfo &origPort, const Twine &suffix, Type type,
                       PortInfo &newPort);

  /// Adds an output in the same way. `value` drives it if there is a body.
  void createNewOutput(const PortInfo &origPort, const Twine &suffix, Type type,
                       Value value, PortInfo &newPort);

private:
  LogicalResult chooseConversions();
  void convertModule();
  InstanceOp convertInstance(InstanceOp instance);
  PortInfo addPort(const PortInfo &origPort, const Twine &suffix, Type type,
                   ModulePort::Direction dir, size_t argNum);

  noda::InstanceGraphNode &node;
  VEKMutableModuleLike module;
  Block *body;
  std::unique_ptr<PortConversionBuilder> conversionBuilder;

  SmallVector<PortInfo> origPorts;
  /// One for each of `origPorts`.
  SmallVector<std::unique_ptr<PortConversion>> conversions;
  SmallVector<PortInfo> newPorts;
  size_t numNewInputs = 0;
  size_t numNewOutputs = 0;
};

} // namespace korvo::vek

#endif // KORVO_VEK_PORTCONVERTER_H
