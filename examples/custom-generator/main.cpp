//===- main.cpp - A driver with a generator of its own --------------------===//
//
// Reads a design, connects its services and prints it. Besides the built-in
// implementation types it knows "tie_off".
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

int main(int argc, char **argv) {
  if (argc != 2) {
    llvm::errs() << "usage: " << argv[0] << " DESIGN\n";
    return 2;
  }

  MLIRContext context;
  context.loadDialect<RYLDialect>();
  OwningOpRef<ModuleOp> design = parseSourceFile<ModuleOp>(argv[1], &context);
  if (!design)
    return 1;

  // The pass copies the dispatcher, so the generator must be there first.
  ServiceGeneratorDispatcher::globalDispatcher().registerGenerator("tie_off",
                                                                   tieOff);
  PassManager passes(&context);
  passes.addPass(createRYLConnectServicesPass());
  if (failed(passes.run(*design)))
    return 1;
  design->print(llvm::outs());
  return 0;
}
