//===- ServiceOps.cpp - Matching requests with service ports --------------===//

#include "ryl/Ops.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// Matching
//===----------------------------------------------------------------------===//

static bool fieldsMatch(vek::StructField service, vek::StructField request) {
  // Recursion goes through `checkInnerTypeMatch`, so a field deep inside a struct may still be
  // looser in the service than in the request.
  return service.name == request.name &&
         checkInnerTypeMatch(service.type, request.type);
}

static bool fieldsMatch(vek::UnionField service, vek::UnionField request) {
  // Union fields must also sit at the same offset, as the offset decides which bits a field
  // covers.
  return service.name == request.name && service.offset == request.offset &&
         checkInnerTypeMatch(service.type, request.type);
}

// The match runs one way: the service's type may be looser than the request's, so the order of the
// arguments matters. A service struct {a: any} accepts a request {a: i8}, but a service {a: i8}
// refuses a request {a: any}, because i8 falls through to the default below.
bool ryl::checkInnerTypeMatch(Type serviceType, Type requestType) {
  // Besides being a shortcut, this is what accepts plain types such as integers, which have no
  // case of their own below.
  if (serviceType == requestType)
    return true;

  return TypeSwitch<Type, bool>(serviceType)
      .Case([](AnyType) { return true; })
      .Case([&](ChannelType service) {
        auto request = dyn_cast<ChannelType>(requestType);
        // Only the inner types are compared; the signaling of the two channels plays no part.
        return request &&
               checkInnerTypeMatch(service.getInner(), request.getInner());
      })
      .Case<vek::StructType, vek::UnionType>([&](auto service) {
        // The request must be of the same kind, struct or union, as the service. `llvm::equal`
        // compares the fields by position and is false when the lengths differ, so {a, b} does not
        // match {b, a}.
        auto request = dyn_cast<decltype(service)>(requestType);
        return request &&
               llvm::equal(service.getElements(), request.getElements(),
                           [](auto a, auto b) { return fieldsMatch(a, b); });
      })
      .Case([&](vek::ArrayType service) {
        auto request = dyn_cast<vek::ArrayType>(requestType);
        // The element types may differ as far as the recursion allows, but the sizes must be
        // identical.
        return request && service.getSizeAttr() == request.getSizeAttr() &&
               checkInnerTypeMatch(service.getElementType(),
                                   request.getElementType());
      })
      .Case([&](ListType service) {
        auto request = dyn_cast<ListType>(requestType);
        return request && checkInnerTypeMatch(service.getElementType(),
                                              request.getElementType());
      })
      .Case([&](WindowType service) {
        // A request may name either a window or directly the type that the window is into. The
        // reverse does not hold: a service struct refuses a request that is a window.
        auto request = dyn_cast<WindowType>(requestType);
        return checkInnerTypeMatch(service.getInto(),
                                   request ? request.getInto() : requestType);
      })
      .Case([&](vek::TypeAliasType service) {
        // Both sides are stripped of aliases before the recursion, so the same case is not entered
        // again for this alias.
        return checkInnerTypeMatch(service.getCanonicalType(),
                                   vek::getCanonicalType(requestType));
      })
      .Default(false);
}

/// Ends a note on a request's channels with the port's channels, written as a
/// bundle type writes them, so that the user sees what the request must be.
static void listPortChannels(Diagnostic &note, ChannelBundleType port) {
  note << "; the port's channels are: ";
  llvm::interleaveComma(port.getChannels(), note, [&](BundledChannel channel) {
    note << stringifyChannelDirection(channel.direction) << " \""
         << channel.name.getValue() << "\"";
  });
}

LogicalResult ryl::checkBundleTypeMatch(Operation *request,
                                        ChannelBundleType serviceBundle,
                                        ChannelBundleType requestBundle,
                                        bool skipDirectionCheck) {
  // Equal counts are needed for the end of this function, where a missing name is explained by a
  // repeated one.
  if (serviceBundle.getChannels().size() != requestBundle.getChannels().size())
    return request->emitOpError("Request port bundle channel count does not "
                                "match service port bundle channel count");

  constexpr StringLiteral nameNotFound =
      "Request channel name not found in service port bundle";
  // Indexing the port's channels by name lets a request list them in another order than the port
  // does.
  llvm::SmallDenseMap<StringAttr, BundledChannel> offered;
  for (BundledChannel channel : serviceBundle.getChannels())
    offered[channel.name] = channel;

  llvm::SmallDenseSet<StringAttr> requested;
  StringAttr repeated;
  for (BundledChannel channel : requestBundle.getChannels()) {
    auto it = offered.find(channel.name);
    if (it == offered.end()) {
      // Returning the diagnostic turns it into a failure, and it is emitted when it goes out of
      // scope. The notes must therefore be attached before the return.
      InFlightDiagnostic diag = request->emitOpError(nameNotFound);
      Diagnostic &note = diag.attachNote();
      note << "the port has no channel '" << channel.name.getValue() << "'";
      listPortChannels(note, serviceBundle);
      return diag;
    }
    BundledChannel service = it->second;
    // A caller that skips this check still has the names, the counts and the types compared.
    if (!skipDirectionCheck && service.direction != channel.direction) {
      InFlightDiagnostic diag =
          request->emitOpError("Request channel direction does not match "
                               "service port bundle channel direction");
      Diagnostic &note = diag.attachNote();
      note << "channel '" << channel.name.getValue() << "' runs '"
           << stringifyChannelDirection(channel.direction)
           << "' in the request but '"
           << stringifyChannelDirection(service.direction) << "' in the port";
      listPortChannels(note, serviceBundle);
      return diag;
    }
    // The service's type goes first, since it is the side that may be looser.
    if (!checkInnerTypeMatch(service.type, channel.type)) {
      InFlightDiagnostic diag =
          request->emitOpError("Request channel type does not match service "
                               "port bundle channel type");
      diag.attachNote() << "Service port '" << channel.name.getValue()
                        << "' type: " << service.type;
      return diag;
    }
    // `insert` reports false for a name seen before. Only the first repeated name is kept, and the
    // loop goes on so that a wrong channel later in the request is reported in preference to the
    // repetition.
    if (!requested.insert(channel.name).second && !repeated)
      repeated = channel.name;
  }

  // With equal counts, a request that repeats one name leaves another out.
  if (requested.size() != offered.size()) {
    // For example, a port with a and b and a request with a and a both count two, and each name is
    // found. But `requested` holds one name against two in `offered`, so the note says that a is
    // named twice and b is left out.
    InFlightDiagnostic diag = request->emitOpError(nameNotFound);
    Diagnostic &note = diag.attachNote();
    note << "the request names channel '" << repeated.getValue()
         << "' twice and leaves out '";
    // Names just the first missing channel in the port's order: with a, b, c in the port and a, a,
    // a in the request, that is b.
    for (BundledChannel channel : serviceBundle.getChannels())
      if (!requested.contains(channel.name)) {
        note << channel.name.getValue();
        break;
      }
    note << "'";
    listPortChannels(note, serviceBundle);
    return diag;
  }
  return success();
}

//===----------------------------------------------------------------------===//
// Declarations and requests
//===----------------------------------------------------------------------===//

void CustomServiceDeclOp::getPortList(SmallVectorImpl<ServicePortInfo> &ports) {
  // Ports are added in the order of the body. Each is identified by the service's symbol together
  // with the port's inner symbol, the pair that a request refers to.
  for (auto port : getOps<ServiceDeclPortOp>())
    ports.push_back(
        {vek::InnerRefAttr::get(getSymNameAttr(), port.getInnerSymAttr()),
         port.getToClientType()});
}

// The diagnostic is handed back still open, so a caller can return it as a failure or add to it.
// `scope` may be null, which gives the note that nothing is in scope.
InFlightDiagnostic ryl::emitServiceDeclNotFound(Operation *user,
                                                FlatSymbolRefAttr symbol,
                                                Operation *scope) {
  constexpr unsigned maxNames = 5;
  InFlightDiagnostic diag =
      user->emitOpError("Could not find service declaration ") << symbol;
  SmallVector<ServiceDeclOpInterface> decls;
  // Only declarations directly in the first region are collected, not those nested deeper.
  if (scope && scope->getNumRegions() != 0)
    llvm::append_range(decls,
                       scope->getRegion(0).getOps<ServiceDeclOpInterface>());

  Diagnostic &note = diag.attachNote();
  if (decls.empty()) {
    note << "no service declaration is in scope";
    return diag;
  }
  note << "the service declarations in scope are ";
  // `take_front` returns the whole list when it is shorter than the limit, so short lists need no
  // special case.
  llvm::interleaveComma(ArrayRef(decls).take_front(maxNames), note,
                        [&](ServiceDeclOpInterface decl) {
                          note << FlatSymbolRefAttr::get(
                              SymbolTable::getSymbolName(decl));
                        });
  // With seven declarations, five are named and the note ends with " and 2 more".
  if (decls.size() > maxNames)
    note << " and " << decls.size() - maxNames << " more";
  return diag;
}

/// Lists the ports of `decl`, so that a user who mistyped one sees the names.
static void notePorts(Diagnostic &note, ServiceDeclOpInterface decl) {
  SmallVector<ServicePortInfo> ports;
  decl.getPortList(ports);
  note << FlatSymbolRefAttr::get(SymbolTable::getSymbolName(decl));
  // Returns early, as the list would otherwise be announced with nothing after it.
  if (ports.empty()) {
    note << " declares no port";
    return;
  }
  note << " declares the ports ";
  llvm::interleaveComma(ports, note, [&](const ServicePortInfo &info) {
    note << info.port.getName();
  });
}

/// Finds the declared port that `request` names, or reports why it cannot.
static FailureOr<ServicePortInfo>
getServicePortInfo(Operation *request, SymbolTableCollection &symbols,
                   vek::InnerRefAttr port) {
  // Stays null if no module encloses the request, if the symbol is missing, or if it names
  // something that is not a service declaration. All three are reported in the same way.
  ServiceDeclOpInterface decl;
  // This is the nearest enclosing module, and the same module is used for the lookup and for
  // listing the alternatives.
  auto top = request->getParentOfType<ModuleOp>();
  if (top)
    decl = symbols.lookupSymbolIn<ServiceDeclOpInterface>(
        top, port.getModuleRef().getAttr());
  if (!decl)
    return emitServiceDeclNotFound(request, port.getModuleRef(), top);

  FailureOr<ServicePortInfo> info = decl.getPortInfo(port.getName());
  if (failed(info)) {
    InFlightDiagnostic diag = request->emitOpError("Could not locate port ")
                              << port.getName();
    // The note is placed at the declaration, so the user is led to where the port names are
    // defined.
    notePorts(diag.attachNote(decl.getLoc()), decl);
    return diag;
  }
  return info;
}

// Serves both kinds of request, which need only offer `getServicePort` and `getType`. A failed
// lookup has already been reported, so it is passed on without another error.
template <typename Request>
static LogicalResult verifyRequest(Request request,
                                   SymbolTableCollection &symbols,
                                   bool skipDirectionCheck) {
  FailureOr<ServicePortInfo> info =
      getServicePortInfo(request, symbols, request.getServicePort());
  if (failed(info))
    return failure();
  return checkBundleTypeMatch(request, info->type, request.getType(),
                              skipDirectionCheck);
}

// MLIR calls this while verifying the enclosing symbol table. Lookups should go through `symbols`,
// which caches the tables; a plain lookup would scan the module again for each request.
LogicalResult
RequestConnectionOp::verifySymbolUses(SymbolTableCollection &symbols) {
  return verifyRequest(*this, symbols, /*skipDirectionCheck=*/false);
}

// Directions are not compared here, but this request must still agree with the port in channel
// names, count and types.
LogicalResult
ServiceImplementConnReqOp::verifySymbolUses(SymbolTableCollection &symbols) {
  return verifyRequest(*this, symbols, /*skipDirectionCheck=*/true);
}

// Gathers the requests directly in the region, in order, and passes over operations of other
// kinds. The results are handles to the operations, not copies, so they become invalid once the
// operations are erased.
SmallVector<ServiceImplementConnReqOp> ServiceImplementReqOp::getRequests() {
  return llvm::to_vector(getPortReqs().getOps<ServiceImplementConnReqOp>());
}
