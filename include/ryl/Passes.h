//===- Passes.h - Passes of the ryl dialect ---------------------*- C++ -*-===//

#ifndef RYL_PASSES_H
#define RYL_PASSES_H

#include "mlir/Pass/Pass.h"

namespace korvo::ryl {

// The option structs: RYLAppIDHierOptions, RYLBuildManifestOptions and
// LowerRYLtoVEKOptions.
#define GEN_PASS_DECL
#include "ryl/Passes.h.inc"

std::unique_ptr<mlir::Pass> createRYLVerifyConnectionsPass();

/// The pass works on its own copy of the process-wide generator dispatcher, as
/// that is at the time of this call.
std::unique_ptr<mlir::Pass> createRYLConnectServicesPass();

std::unique_ptr<mlir::Pass> createRYLAppIDHierPass();
std::unique_ptr<mlir::Pass>
createRYLAppIDHierPass(const RYLAppIDHierOptions &options);
std::unique_ptr<mlir::Pass> createRYLBuildManifestPass();
std::unique_ptr<mlir::Pass>
createRYLBuildManifestPass(const RYLBuildManifestOptions &options);
std::unique_ptr<mlir::Pass> createRYLCleanMetadataPass();

std::unique_ptr<mlir::Pass> createRYLPhysicalLoweringPass();
std::unique_ptr<mlir::Pass> createRYLBundleLoweringPass();
std::unique_ptr<mlir::Pass> createRYLPortLoweringPass();
std::unique_ptr<mlir::Pass> createRYLtoVEKPass();
std::unique_ptr<mlir::Pass>
createRYLtoVEKPass(const LowerRYLtoVEKOptions &options);
std::unique_ptr<mlir::Pass> createRYLTypeLoweringPass();

/// Adds the ten passes to MLIR's registry.
void registerRYLPasses();

#define GEN_PASS_REGISTRATION
#include "ryl/Passes.h.inc"

} // namespace korvo::ryl

#endif // RYL_PASSES_H
