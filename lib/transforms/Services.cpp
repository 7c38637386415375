//===- Services.cpp - Routing requests to service instances ---------------===//

#include "ryl/Services.h"
#include "PassSupport.h"
#include "korvo/support/SymbolCache.h"
#include "ryl/AppID.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_RYLCONNECTSERVICES
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using korvo::ryl::detail::copyDialectAttrs;

using RoutedRequest = ServiceImplementConnReqOp;

//===----------------------------------------------------------------------===//
// Ordering the modules
//===----------------------------------------------------------------------===//

namespace {
/// Orders the modules of a design so that each follows those it instantiates.
struct ModuleSorter {
  void getAndSortModules(ModuleOp top,
                         SmallVectorImpl<vek::VEKModuleLike> &sorted);
  void getAndSortModulesVisitor(vek::VEKModuleLike module,
                                SmallVectorImpl<vek::VEKModuleLike> &sorted,
                                DenseSet<Operation *> &seen);

  SymbolCache symbolCache;
  ModuleOp top;
  DenseMap<Operation *, SmallVector<noda::InstanceOpInterface, 1>>
      instancesOfModule;
};
} // namespace

void ModuleSorter::getAndSortModules(
    ModuleOp top, SmallVectorImpl<vek::VEKModuleLike> &sorted) {
  this->top = top;
  instancesOfModule.clear();
  DenseSet<Operation *> seen;
  top.walk([&](vek::VEKModuleLike module) {
    getAndSortModulesVisitor(module, sorted, seen);
  });
}

void ModuleSorter::getAndSortModulesVisitor(
    vek::VEKModuleLike module, SmallVectorImpl<vek::VEKModuleLike> &sorted,
    DenseSet<Operation *> &seen) {
  // Depth first, on a stack of our own: a hierarchy can be deeper than the call
  // stack. An entry is a module and, last first, the uses left to follow in it.
  using Use = std::pair<noda::InstanceOpInterface, Attribute>;
  SmallVector<std::pair<vek::VEKModuleLike, SmallVector<Use, 2>>> stack;
  SymbolTableCollection symbolTables;
  auto enter = [&](vek::VEKModuleLike next) {
    if (!seen.insert(next).second)
      return;
    SmallVector<Use, 2> uses;
    next.walk([&](noda::InstanceOpInterface instance) {
      for (Attribute name : instance.getReferencedModuleNamesAttr())
        uses.emplace_back(instance, name);
    });
    std::reverse(uses.begin(), uses.end());
    stack.emplace_back(next, std::move(uses));
  };

  enter(module);
  while (!stack.empty()) {
    if (stack.back().second.empty()) {
      sorted.push_back(stack.pop_back_val().first);
      continue;
    }
    auto [instance, name] = stack.back().second.pop_back_val();
    // A design may stand in a module nested in the top one, where the
    // instance's own symbol table names its module.
    auto nested = dyn_cast<StringAttr>(name);
    Operation *definition =
        nested && instance->getParentOfType<ModuleOp>() != top
            ? symbolTables.lookupNearestSymbolFrom(instance, nested)
            : symbolCache.getDefinition(name);
    if (auto target = dyn_cast_if_present<vek::VEKModuleLike>(definition)) {
      instancesOfModule[target].push_back(instance);
      enter(target);
    }
  }
}

//===----------------------------------------------------------------------===//
// Sorting the requests of one module
//===----------------------------------------------------------------------===//

namespace {
/// The requests of one module body, by the service instance that takes them.
class RequestFile {
public:
  explicit RequestFile(Block &body) : body(body) {
    for (auto instance : body.getOps<ServiceInstanceOp>())
      byService.try_emplace(instance.getServiceSymbolAttr());
    fileRequests();
  }

  /// Files the requests in the body that are not filed yet.
  void fileRequests() {
    for (auto request : body.getOps<RoutedRequest>()) {
      auto it = byService.find(request.getServicePort().getModuleRef());
      if (it == byService.end())
        it = byService.find(FlatSymbolRefAttr());
      if (it == byService.end())
        nonLocal.insert(request);
      else if (!it->second.isServed)
        it->second.requests.insert(request);
    }
  }

  /// Returns the requests for `instance`. Only the first instance of a service
  /// gets any.
  SmallVector<RoutedRequest> take(ServiceInstanceOp instance) {
    Service &service = byService[instance.getServiceSymbolAttr()];
    service.isServed = true;
    return std::exchange(service.requests, {}).takeVector();
  }

  /// Returns the requests that no instance of the module takes.
  ArrayRef<RoutedRequest> getNonLocal() const { return nonLocal.getArrayRef(); }

private:
  using RequestSet = llvm::SmallSetVector<RoutedRequest, 4>;
  struct Service {
    RequestSet requests;
    bool isServed = false;
  };

  Block &body;
  /// The null symbol is that of the default instance.
  llvm::SmallDenseMap<SymbolRefAttr, Service> byService;
  RequestSet nonLocal;
};
} // namespace

//===----------------------------------------------------------------------===//
// Surfacing requests
//===----------------------------------------------------------------------===//

/// Returns `a_1.b` for the path a[1], b.
static StringAttr getPortName(ArrayAttr path) {
  std::string name;
  llvm::raw_string_ostream os(name);
  auto printAppID = [&](AppIDAttr appID) {
    os << appID.getName().getValue();
    if (std::optional<uint64_t> index = appID.getIndex())
      os << '_' << *index;
  };
  llvm::interleave(path.getAsRange<AppIDAttr>(), os, printAppID, ".");
  return StringAttr::get(path.getContext(), name);
}

/// Gives `module` an input port in place of each of `requests`.
static void addRequestPorts(vek::VEKMutableModuleLike module,
                            ArrayRef<RoutedRequest> requests) {
  SmallVector<vek::PortInfo> ports;
  Block *body = module.getBodyBlock();
  for (RoutedRequest request : requests) {
    vek::PortInfo &port = ports.emplace_back(vek::inputPort(
        getPortName(request.getRelativeAppIDPath()), request.getType()));
    port.argNum = module.getNumInputPorts();
    port.loc = request.getLoc();
    request.replaceAllUsesWith(body->addArgument(port.type, port.loc));
  }
  module.insertPorts(ports);
}

/// Feeds the new ports of an instance with requests in the module above.
static void reissueRequests(noda::InstanceOpInterface instance,
                            ArrayRef<RoutedRequest> requests) {
  OpBuilder builder(instance);
  auto appID = instance->getAttrOfType<AppIDAttr>(appIDAttrName);
  SmallVector<Value> bundles;
  for (RoutedRequest request : requests) {
    SmallVector<Attribute> path;
    if (appID)
      path.push_back(appID);
    llvm::append_range(path, request.getRelativeAppIDPath());
    auto outer = RoutedRequest::create(
        builder, request.getLoc(), request.getType(), request.getServicePort(),
        builder.getArrayAttr(path));
    copyDialectAttrs(request, outer);
    bundles.push_back(outer);
  }
  instance->insertOperands(instance->getNumOperands(), bundles);
}

/// Moves `requests` out of `module`, to each of its `instances`.
static LogicalResult
surfaceRequests(vek::VEKModuleLike moduleLike, ArrayRef<RoutedRequest> requests,
                ArrayRef<noda::InstanceOpInterface> instances) {
  auto module = dyn_cast<vek::VEKMutableModuleLike>(*moduleLike);
  if (!module)
    return moduleLike.emitOpError(
        "Cannot surface requests through module without mutable ports");
  for (RoutedRequest request : requests)
    if (request->getParentWithTrait<OpTrait::IsIsolatedFromAbove>() != module)
      return request.emitOpError(
          "Cannot surface requests through isolated from above ops");

  addRequestPorts(module, requests);
  ArrayAttr inputNames = module.getVEKModuleType().getInputNames();
  for (noda::InstanceOpInterface instance : instances) {
    reissueRequests(instance, requests);
    if (auto vekInstance = dyn_cast<vek::InstanceOp>(*instance))
      vekInstance.setInputNamesAttr(inputNames);
  }
  for (RoutedRequest request : requests)
    request.erase();
  return success();
}

//===----------------------------------------------------------------------===//
// The pass
//===----------------------------------------------------------------------===//

namespace {
class RYLConnectServicesPass
    : public ryl::impl::RYLConnectServicesBase<RYLConnectServicesPass>,
      ModuleSorter {
public:
  explicit RYLConnectServicesPass(ServiceGeneratorDispatcher dispatcher)
      : dispatcher(std::move(dispatcher)) {}

  void runOnOperation() override;

private:
  StringAttr getStdService(FlatSymbolRefAttr service);
  void convertReq(RequestConnectionOp request);
  LogicalResult process(vek::VEKModuleLike module);
  LogicalResult implement(ServiceInstanceOp instance,
                          ArrayRef<RoutedRequest> requests);

  ServiceGeneratorDispatcher dispatcher;
};
} // namespace

void RYLConnectServicesPass::runOnOperation() {
  ModuleOp top = getOperation();
  symbolCache = SymbolCache();
  symbolCache.addDefinitions(top);
  top.walk([&](RequestConnectionOp request) { convertReq(request); });

  SmallVector<vek::VEKModuleLike> modules;
  getAndSortModules(top, modules);
  for (vek::VEKModuleLike module : modules)
    if (failed(process(module)))
      return signalPassFailure();
}

/// Returns the operation name of a declaration, or null for a custom one.
StringAttr RYLConnectServicesPass::getStdService(FlatSymbolRefAttr service) {
  Operation *decl =
      service ? symbolCache.getDefinition(service.getAttr()) : nullptr;
  if (!decl || isa<CustomServiceDeclOp>(decl))
    return {};
  return decl->getName().getIdentifier();
}

/// Replaces a client's request by a routed request and a manifest record.
void RYLConnectServicesPass::convertReq(RequestConnectionOp request) {
  ImplicitLocOpBuilder builder(request.getLoc(), request);
  vek::InnerRefAttr port = request.getServicePort();
  auto routed =
      RoutedRequest::create(builder, request.getType(), port,
                            builder.getArrayAttr({request.getAppID()}));
  copyDialectAttrs(request, routed);
  ServiceRequestRecordOp::create(builder, request.getAppID(), port,
                                 getStdService(port.getModuleRef()),
                                 request.getType());
  request.replaceAllUsesWith(routed.getResult());
  request.erase();
}

/// Serves the requests that `module` can serve and passes the others up.
LogicalResult RYLConnectServicesPass::process(vek::VEKModuleLike module) {
  Block *body = module.getBodyBlock();
  if (!body)
    return success();

  RequestFile file(*body);
  for (auto instance :
       llvm::make_early_inc_range(body->getOps<ServiceInstanceOp>())) {
    bool mayCreateRequests =
        dispatcher.mayCreateRequests(instance.getImplType());
    if (failed(implement(instance, file.take(instance))))
      return failure();
    if (!mayCreateRequests)
      continue;
    for (auto request :
         llvm::make_early_inc_range(body->getOps<RequestConnectionOp>()))
      convertReq(request);
    file.fileRequests();
  }

  if (file.getNonLocal().empty())
    return success();
  return surfaceRequests(module, file.getNonLocal(), instancesOfModule[module]);
}

/// Replaces `instance` by an implementation request that holds `requests`, and
/// hands that to its generator.
LogicalResult
RYLConnectServicesPass::implement(ServiceInstanceOp instance,
                                  ArrayRef<RoutedRequest> requests) {
  FlatSymbolRefAttr service = instance.getServiceSymbolAttr();
  ServiceDeclOpInterface decl;
  if (service) {
    decl = dyn_cast_if_present<ServiceDeclOpInterface>(
        symbolCache.getDefinition(service.getAttr()));
    if (!decl)
      return emitServiceDeclNotFound(instance, service, getOperation());
  }

  SmallVector<Value> replaced(instance.getResults());
  for (RoutedRequest request : requests)
    replaced.push_back(request);
  ImplicitLocOpBuilder builder(instance.getLoc(), instance);
  auto implReq = ServiceImplementReqOp::create(
      builder, ValueRange(replaced).getTypes(), instance.getAppID(), service,
      instance.getImplTypeAttr(), getStdService(service),
      instance.getImplOptsAttr(), instance.getInputs());
  copyDialectAttrs(instance, implReq);
  for (auto [from, to] : llvm::zip_equal(replaced, implReq.getResults()))
    from.replaceAllUsesWith(to);

  Block &held = implReq.getPortReqs().emplaceBlock();
  for (RoutedRequest request : requests)
    request->moveBefore(&held, held.end());
  instance.erase();

  if (failed(dispatcher.generate(implReq, decl)))
    return implReq.emitOpError("failed to generate server");
  return success();
}

std::unique_ptr<Pass> ryl::createRYLConnectServicesPass() {
  return std::make_unique<RYLConnectServicesPass>(
      ServiceGeneratorDispatcher::globalDispatcher());
}
