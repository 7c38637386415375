//===- Generators.h - The built-in service generators -----------*- C++ -*-===//

#ifndef RYL_LIB_TRANSFORMS_GENERATORS_H
#define RYL_LIB_TRANSFORMS_GENERATORS_H

#include "ryl/Ops.h"

namespace korvo::ryl::detail {

/// "cosim": connects each channel of each client to a cosimulation endpoint.
LogicalResult instantiateCosimEndpointOps(ServiceImplementReqOp req,
                                          ServiceDeclOpInterface decl,
                                          ServiceImplRecordOp record);

/// "zov_mem": builds a `ryl.mem.ram` as an array of registers.
LogicalResult instantiateSystemVerilogMemory(ServiceImplementReqOp req,
                                             ServiceDeclOpInterface decl,
                                             ServiceImplRecordOp record);

/// Checks what both generators expect of a service instance: its inputs start
/// with a clock and a reset, and it has no results of its own.
LogicalResult checkClockedInstance(ServiceImplementReqOp req);

/// Checks that each client of `req`, which `checkClockedInstance` has passed,
/// uses the bundle of its request once. A generator hands the client a pack in
/// place of the request, and a pack must have one use.
LogicalResult checkBundleUses(ServiceImplementReqOp req);

/// Starts an error on `req` about one of its requests.
mlir::InFlightDiagnostic refuseRequest(ServiceImplementReqOp req,
                                       ServiceImplementConnReqOp request);

} // namespace korvo::ryl::detail

#endif // RYL_LIB_TRANSFORMS_GENERATORS_H
