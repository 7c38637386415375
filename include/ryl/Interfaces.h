//===- Interfaces.h - Interfaces of the ryl dialect -------------*- C++ -*-===//

#ifndef RYL_INTERFACES_H
#define RYL_INTERFACES_H

#include "ryl/Attributes.h"
#include "ryl/Types.h"

namespace korvo::ryl {

/// One port of a service. Its `to` channels run towards the client.
struct ServicePortInfo {
  /// The declaration's symbol and the port's name.
  vek::InnerRefAttr port;
  ChannelBundleType type;
};

/// Marks an operation that only converts between types, and so may outlast
/// lower-ryl-to-vek.
template <typename ConcreteType>
class OperatesOnRYLTypes
    : public mlir::OpTrait::TraitBase<ConcreteType, OperatesOnRYLTypes> {};

namespace detail {
/// Makes a dictionary of the first entry of each name. Reorders `entries`.
DictionaryAttr toDictionary(MLIRContext *context,
                            SmallVectorImpl<NamedAttribute> &entries);
} // namespace detail

} // namespace korvo::ryl

#include "ryl/Interfaces.h.inc"

#endif // RYL_INTERFACES_H
