//===- main.cpp - A driver with a generator of its own --------------------===//
//
// Reads a design, lowers it to plain hardware and prints it, as scripts/lower
// does. Besides the built-in implementation types it knows "tie_off".
//
//===----------------------------------------------------------------------===//

#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "ryl/Passes.h"
#include "ryl/Services.h"

using namespace mlir;
using namespace korvo::ryl;

/// Implements any service by doing nothing: no client ever gets a message, and
/// nothing reads what the clients send.
static LogicalResult tieOff(ServiceImplementReqOp req, ServiceDeclOpInterface,
                            ServiceImplRecordOp record) {
  SmallVector<ServiceImplementConnReqOp> clients = req.getRequests();
  if (req.getNumResults() != clients.size())
    return req.emitOpError("'tie_off' gives no results of its own");

  ImplicitLocOpBuilder hardware(req.getLoc(), req);
  auto manifest = ImplicitLocOpBuilder::atBlockEnd(
      req.getLoc(), &record.getReqDetails().front());
  for (auto [client, result] : llvm::zip_equal(clients, req.getResults())) {
    ChannelBundleType type = client.getType();
    SmallVector<Value> silence;
    for (Type channel : type.getChannelTypes(ChannelDirection::to))
      silence.push_back(NullSourceOp::create(hardware, channel));
    result.replaceAllUsesWith(
        PackBundleOp::create(hardware, type, silence).getBundle());

    ServiceImplClientRecordOp::create(
        manifest, client.getRelativeAppIDPath(), client.getServicePort(), type,
        /*channelAssignments=*/{}, /*implDetails=*/{});
  }
  req.erase();
  return success();
}

/// The whole lowering, in the order that the passes need.
static void addLowering(PassManager &passes, const std::string &top,
                        const std::string &platform) {
  passes.addPass(createRYLVerifyConnectionsPass());
  passes.addPass(createRYLConnectServicesPass());
  passes.addPass(createRYLAppIDHierPass(RYLAppIDHierOptions{top}));
  passes.addPass(createRYLBuildManifestPass(RYLBuildManifestOptions{top}));
  passes.addPass(createRYLCleanMetadataPass());
  passes.addPass(createRYLPhysicalLoweringPass());
  passes.addPass(createRYLBundleLoweringPass());
  passes.addPass(createRYLPortLoweringPass());
  passes.addPass(createRYLtoVEKPass(LowerRYLtoVEKOptions{platform}));
  passes.addPass(createRYLTypeLoweringPass());
}

int main(int argc, char **argv) {
  if (argc < 3 || argc > 4) {
    llvm::errs() << "usage: " << argv[0] << " DESIGN TOP [PLATFORM]\n";
    return 2;
  }

  MLIRContext context;
  context.loadDialect<RYLDialect>();
  // An error shows where it is in the design, not the operation it is about.
  context.printOpOnDiagnostic(false);
  OwningOpRef<ModuleOp> design = parseSourceFile<ModuleOp>(argv[1], &context);
  if (!design)
    return 1;

  // The connection pass copies the dispatcher, so the generator must be there
  // first.
  ServiceGeneratorDispatcher::globalDispatcher().registerGenerator("tie_off",
                                                                   tieOff);
  PassManager passes(&context);
  addLowering(passes, argv[2], argc > 3 ? argv[3] : "cosim");
  if (failed(passes.run(*design)))
    return 1;
  design->print(llvm::outs());
  return 0;
}
