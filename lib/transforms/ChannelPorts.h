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

} // namespace korvo::ryl::detail

#endif // RYL_LIB_TRANSFORMS_CHANNELPORTS_H
