//===- Dispatcher.cpp - Handing services to their generators --------------===//

#include "Generators.h"
#include "PassSupport.h"
#include "ryl/Services.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// ServiceGeneratorDispatcher
//===----------------------------------------------------------------------===//

ServiceGeneratorDispatcher::ServiceGeneratorDispatcher(
    ArrayRef<std::pair<StringRef, Generator>> table,
    bool errorOnUnknownGenerator)
    : errorOnUnknownGenerator(errorOnUnknownGenerator) {
  // Entries register in table order, so a later pair with the same implementation type replaces an
  // earlier one.
  for (const auto &[implType, generator] : table)
    registerGenerator(implType, generator);
}

ServiceGeneratorDispatcher &ServiceGeneratorDispatcher::globalDispatcher() {
  // Built on first use, so that another library's static initializer can
  // register a generator.
  static ServiceGeneratorDispatcher global = [] {
    ServiceGeneratorDispatcher builtIn(
        {{"cosim", ryl::detail::instantiateCosimEndpointOps},
         {"zov_mem", ryl::detail::instantiateSystemVerilogMemory}},
        /*errorOnUnknownGenerator=*/false);
    // Registration presumes that a generator may create requests, so the flag is cleared here for
    // the built-in entries alone. Generators registered on the global dispatcher afterwards keep
    // it set.
    for (auto &entry : builtIn.generatorTable)
      entry.second.mayCreateRequests = false;
    return builtIn;
  }();
  return global;
}

void ServiceGeneratorDispatcher::registerGenerator(StringRef implType,
                                                   Generator generator) {
  assert(generator && "a generator must be callable");
  // Assigning replaces the whole entry, flag included: registering "cosim" again on the global
  // dispatcher turns its mayCreateRequests back to true.
  generatorTable[implType] = {std::move(generator), /*mayCreateRequests=*/true};
}

SmallVector<StringRef> ServiceGeneratorDispatcher::getImplTypes() const {
  auto implTypes = llvm::to_vector(generatorTable.keys());
  // Sorting keeps the result independent of the table's iteration order.
  llvm::sort(implTypes);
  return implTypes;
}

bool ServiceGeneratorDispatcher::mayCreateRequests(StringRef implType) const {
  auto it = generatorTable.find(implType);
  // An unregistered type answers false, in line with generate(), which runs nothing for it.
  return it != generatorTable.end() && it->second.mayCreateRequests;
}

LogicalResult
ServiceGeneratorDispatcher::generate(ServiceImplementReqOp request,
                                     ServiceDeclOpInterface decl) const {
  auto it = generatorTable.find(request.getImplType());
  if (it == generatorTable.end()) {
    // Success here leaves the instance in place with no record, so a caller cannot take success to
    // mean that the instance was replaced.
    if (!errorOnUnknownGenerator)
      return success();
    return request.emitOpError(
               "Could not find service generator for attribute '")
           << request.getImplTypeAttr() << "'";
  }

  OpBuilder builder(request);
  // The record goes in just before the instance, because the generator may erase the instance, as
  // the cosim one does, while the record stays to describe it.
  auto record = ServiceImplRecordOp::create(
      builder, request.getLoc(), request.getAppID(), /*isEngine=*/UnitAttr(),
      request.getServiceSymbolAttr(), request.getStdServiceAttr(),
      request.getImplTypeAttr(), builder.getDictionaryAttr({}));
  // Generators append client records to this block through front(), which needs a block to exist.
  record.getReqDetails().emplaceBlock();
  return it->second.generator(request, decl, record);
}

//===----------------------------------------------------------------------===//
// What the built-in generators share
//===----------------------------------------------------------------------===//

LogicalResult ryl::detail::checkClockedInstance(ServiceImplementReqOp req) {
  TypeRange inputs = req.getInputs().getTypes();
  // The size test comes first because the other two index the list. Further operands pass: clock,
  // i1, i8 is accepted.
  if (inputs.size() < 2 || !isa<plim::ClockType>(inputs[0]) ||
      !inputs[1].isSignlessInteger(1))
    return req.emitOpError() << "'" << req.getImplType()
                             << "' needs a clock and an i1 reset as its first "
                                "two operands";
  // Later code pairs requests with results by position through zip_equal, so two requests with
  // three results must stop here.
  if (req.getNumResults() != req.getRequests().size())
    return req.emitOpError()
           << "'" << req.getImplType()
           << "' cannot give a service instance results of its own";
  return success();
}

LogicalResult ryl::detail::checkBundleUses(ServiceImplementReqOp req) {
  LogicalResult result = success();
  // The loop goes on after a failure, so one run reports each misused bundle.
  for (auto [request, bundle] :
       llvm::zip_equal(req.getRequests(), req.getResults()))
    if (failed(verifyBundleUses(bundle, request)))
      result = failure();
  return result;
}

InFlightDiagnostic
ryl::detail::refuseRequest(ServiceImplementReqOp req,
                           ServiceImplementConnReqOp request) {
  // The message is left open for the caller to finish, as in "'cosim' cannot serve " followed by
  // the reason. The note is a separate diagnostic, so text appended later still lands in the
  // error.
  InFlightDiagnostic diag = req.emitOpError();
  diag << "'" << req.getImplType() << "' cannot serve ";
  diag.attachNote(request.getLoc()) << "requested here";
  return diag;
}
