//===- ManifestOps.cpp - The classes and details of records ---------------===//

#include "ryl/ChannelReaders.h"
#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

// Changes `entries` in place: on return it is sorted by name and holds each name once. Where a
// name is repeated, the entry added first wins. For example, a=1, b=2, a=3 sorts to a=1, a=3, b=2
// and ends as {a=1, b=2}.
DictionaryAttr
ryl::detail::toDictionary(MLIRContext *context,
                          SmallVectorImpl<NamedAttribute> &entries) {
  // The sort must be stable: `unique` keeps the first of equal neighbours, so an unstable sort
  // could let a later entry win. `getWithSorted` does no sorting of its own and relies on both
  // steps.
  llvm::stable_sort(entries);
  auto haveSameName = [](NamedAttribute a, NamedAttribute b) {
    return a.getName() == b.getName();
  };
  entries.erase(llvm::unique(entries, haveSameName), entries.end());
  return DictionaryAttr::getWithSorted(context, entries);
}

static NamedAttribute describeServicePort(vek::InnerRefAttr port) {
  Builder builder(port.getContext());
  return {"servicePort",
          builder.getDictionaryAttr({{"port", port.getName()},
                                     {"serviceName", port.getModuleRef()}})};
}

//===----------------------------------------------------------------------===//
// ServiceImplRecordOp
//===----------------------------------------------------------------------===//

StringRef ServiceImplRecordOp::getManifestClass() {
  return getIsEngine() ? "engine" : "service";
}

void ServiceImplRecordOp::getDetails(SmallVectorImpl<NamedAttribute> &results) {
  results.emplace_back(getAppIDAttrName(), getAppID());
  // The service symbol is optional, and its key is left out altogether when there is none.
  if (FlatSymbolRefAttr service = getServiceAttr())
    results.emplace_back(getServiceAttrName(), service);
  results.emplace_back(getServiceImplNameAttrName(), getServiceImplNameAttr());
  // These names are free, so the order matters if the list is passed to `toDictionary`: on an
  // equal name, the entries added above win over a detail, and a detail wins over `clientDetails`
  // below.
  llvm::append_range(results, getImplDetails());

  SmallVector<Attribute> clients;
  if (!getReqDetails().empty())
    for (auto client : getReqDetails().front().getOps<IsManifestData>())
      clients.push_back(client.getDetailsAsDict());
  // Added even when there are no clients, as an empty array, so a reader can count on the key. The
  // region is tested first because `front()` needs a block.
  results.emplace_back("clientDetails", ArrayAttr::get(getContext(), clients));
}

//===----------------------------------------------------------------------===//
// ServiceImplClientRecordOp
//===----------------------------------------------------------------------===//

StringRef ServiceImplClientRecordOp::getManifestClass() {
  return "serviceClient";
}

void ServiceImplClientRecordOp::getDetails(
    SmallVectorImpl<NamedAttribute> &results) {
  results.emplace_back(getRelAppIDPathAttrName(), getRelAppIDPath());
  results.push_back(describeServicePort(getServicePort()));
  if (DictionaryAttr assignments = getChannelAssignmentsAttr())
    results.emplace_back(getChannelAssignmentsAttrName(), assignments);
  // The details are spread into the record as entries of their own, not nested under one key.
  if (DictionaryAttr details = getImplDetailsAttr())
    llvm::append_range(results, details);
}

//===----------------------------------------------------------------------===//
// ServiceRequestRecordOp
//===----------------------------------------------------------------------===//

AppIDAttr ServiceRequestRecordOp::getAppID() { return getRequestor(); }

StringRef ServiceRequestRecordOp::getManifestClass() { return "clientPort"; }

void ServiceRequestRecordOp::getDetails(
    SmallVectorImpl<NamedAttribute> &results) {
  // The requestor goes in under the key `appID`, and is the same value that `getAppID` returns.
  results.emplace_back("appID", getRequestor());
  results.emplace_back(getTypeIDAttrName(), getTypeIDAttr());
  results.push_back(describeServicePort(getServicePort()));
}

//===----------------------------------------------------------------------===//
// Records about a symbol
//===----------------------------------------------------------------------===//

StringRef SymbolMetadataOp::getManifestClass() { return "symInfo"; }

StringRef SymbolConstantsOp::getManifestClass() { return "symConsts"; }

void SymbolConstantsOp::getDetails(SmallVectorImpl<NamedAttribute> &results) {
  llvm::append_range(results, getConstants());
}

//===----------------------------------------------------------------------===//
// Records that hold channels
//===----------------------------------------------------------------------===//

/// Counts the readers of the channels in the region of `record`, unless an
/// operation around it counts them for a larger body.
static LogicalResult verifyRecordBody(Operation *record) {
  // The search starts at the region that holds the record, not at the record's own region, so the
  // record does not count as a scope around itself.
  if (getReaderCountScope(record->getParentRegion()))
    return success();
  return verifyChannelReaders(record->getRegion(0));
}

// MLIR calls `verifyRegions` after it has verified the operations inside, so the count works on
// operations that have passed their own checks.
LogicalResult AppIDHierRootOp::verifyRegions() {
  return verifyRecordBody(*this);
}

LogicalResult AppIDHierNodeOp::verifyRegions() {
  return verifyRecordBody(*this);
}

LogicalResult ServiceImplRecordOp::verifyRegions() {
  return verifyRecordBody(*this);
}
