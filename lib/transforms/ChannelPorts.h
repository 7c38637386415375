//===- ChannelPorts.h - Channel ports to wires ------------------*- C++ -*-===//

#ifndef RYL_LIB_TRANSFORMS_CHANNELPORTS_H
#define RYL_LIB_TRANSFORMS_CHANNELPORTS_H

#include "korvo/vek/PortConverter.h"

namespace korvo::ryl::detail {

/// Picks, for a port that is a channel or an array of channels, the conversion
/// to a data port and the handshake ports of its signaling standard.
class RYLPortConversionBuilder : public vek::PortConversionBuilder {
public:
  using PortConversionBuilder::PortConversionBuilder;

  FailureOr<std::unique_ptr<vek::PortConversion>>
  build(vek::PortInfo port) override;
};

/// Refuses each channel of an input port that the body of a module directly
/// in `top` hands to more than one consumer, alone or in an array. It reads
/// the bodies as written, before any port or instance changes: a port
/// conversion rewrites the instances in the bodies of other modules, and with
/// them how these read their ports.
LogicalResult checkInputPortConsumers(mlir::ModuleOp top);

/// Returns true if the port lowering changes or refuses a port of `type`: a
/// channel, or an array that holds a channel at any depth. Any other port,
/// a struct of channels or an array of bundles among them, keeps its type.
bool isChannelPort(Type type);

/// Returns `type` with each alias that holds a channel or a bundle replaced by
/// the type it stands for.
Type lookThroughChannelAliases(Type type);

/// Does the same for every port, value and block argument in `top`. An alias
/// names no wires of its own, so a port of one is lowered as the channel or
/// bundle behind it. Fails, with nothing changed, where a channel carries such
/// an alias as its data.
LogicalResult lookThroughChannelAliases(mlir::ModuleOp top);

/// A type declaration that holds a channel or a bundle, and an operation that
/// still names it.
struct NamedChannelDecl {
  vek::TypedeclOp decl;
  Operation *namer;
};

/// Erases each declaration in the type scopes of `top` that holds a channel or
/// a bundle and that nothing names any more: the aliases that named it have
/// been replaced by what they stand for. Returns the declarations that stay.
SmallVector<NamedChannelDecl> eraseUnnamedChannelDecls(mlir::ModuleOp top);

} // namespace korvo::ryl::detail

#endif // RYL_LIB_TRANSFORMS_CHANNELPORTS_H
