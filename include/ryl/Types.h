//===- Types.h - Types of the ryl dialect -----------------------*- C++ -*-===//

#ifndef RYL_TYPES_H
#define RYL_TYPES_H

#include "korvo/vek/Types.h"
#include "mlir/IR/DialectImplementation.h"
#include "ryl/Dialect.h"

#include "ryl/Enums.h.inc"

namespace korvo::ryl {
struct BundledChannel;
} // namespace korvo::ryl

#define GET_TYPEDEF_CLASSES
#include "ryl/Types.h.inc"

namespace korvo::ryl {

/// One member of a bundle.
struct BundledChannel {
  StringAttr name;
  ChannelDirection direction;
  ChannelType type;
};

inline bool operator==(const BundledChannel &a, const BundledChannel &b) {
  return a.name == b.name && a.direction == b.direction && a.type == b.type;
}

inline llvm::hash_code hash_value(const BundledChannel &channel) {
  return llvm::hash_combine(channel.name, channel.direction, channel.type);
}

llvm::raw_ostream &operator<<(llvm::raw_ostream &os, BundledChannel channel);

/// Returns what a channel carries. Any other type is returned as it is.
Type innerType(Type type);

} // namespace korvo::ryl

template <>
struct mlir::FieldParser<korvo::ryl::BundledChannel> {
  static FailureOr<korvo::ryl::BundledChannel> parse(AsmParser &parser);
};

#endif // RYL_TYPES_H
