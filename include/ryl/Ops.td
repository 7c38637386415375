//===- Ops.td - Operations of the ryl dialect --------------*- tablegen -*-===//

#ifndef RYL_OPS_TD
#define RYL_OPS_TD

include "ryl/ChannelOps.td"
include "ryl/ManifestOps.td"
include "ryl/PureModuleOps.td"
include "ryl/ServiceOps.td"

#endif // RYL_OPS_TD
