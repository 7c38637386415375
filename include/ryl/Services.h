//===- Services.h - The generators that implement services ------*- C++ -*-===//

#ifndef RYL_SERVICES_H
#define RYL_SERVICES_H

#include "ryl/Ops.h"
#include "llvm/ADT/StringMap.h"

namespace korvo::ryl {

/// Maps the implementation type that a service instance names to the generator
/// that builds it.
class ServiceGeneratorDispatcher {
public:
  /// Builds the hardware for `request`, replaces the uses of its results and
  /// erases it. `decl` is null for an instance that names no service. `record`
  /// is the generator's to fill for the manifest.
  ///
  /// A generator that fails reports why and leaves `request` in place.
  using Generator = std::function<LogicalResult(ServiceImplementReqOp request,
                                                ServiceDeclOpInterface decl,
                                                ServiceImplRecordOp record)>;

  ServiceGeneratorDispatcher(ArrayRef<std::pair<StringRef, Generator>> table,
                             bool errorOnUnknownGenerator);

  /// Returns the process-wide dispatcher. It starts with "cosim" and "zov_mem"
  /// and passes over unknown types. No lock guards it.
  static ServiceGeneratorDispatcher &globalDispatcher();

  /// Adds a generator, or replaces the one of that name.
  void registerGenerator(StringRef implType, Generator generator);

  /// Makes the manifest record for `request` and calls its generator.
  LogicalResult generate(ServiceImplementReqOp request,
                         ServiceDeclOpInterface decl) const;

  /// Returns the implementation types that have a generator, sorted.
  SmallVector<StringRef> getImplTypes() const;

  /// Returns false if generating `implType` is known to make no service
  /// requests, which saves the caller a search for them.
  bool mayCreateRequests(StringRef implType) const;

private:
  struct Entry {
    Generator generator;
    bool mayCreateRequests;
  };

  llvm::StringMap<Entry> generatorTable;
  bool errorOnUnknownGenerator;
};

} // namespace korvo::ryl

#endif // RYL_SERVICES_H
