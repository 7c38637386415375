//===- Types.h - Types of the vek dialect -----------------------*- C++ -*-===//

#ifndef KORVO_VEK_TYPES_H
#define KORVO_VEK_TYPES_H

#include "korvo/vek/Attributes.h"

#include "korvo/vek/TypeInterfaces.h.inc"

namespace korvo::vek {

class TypedeclOp;
class VEKSymbolCache;

namespace detail {
struct ModuleTypeStorage;
} // namespace detail

struct StructField {
  StringAttr name;
  Type type;
};

struct UnionField {
  StringAttr name;
  Type type;
  uint64_t offset;
};

struct ModulePort {
  enum class Direction { Input, Output };

  bool isInput() const { return dir == Direction::Input; }

  StringAttr name;
  Type type;
  Direction dir;
};

inline bool operator==(const StructField &a, const StructField &b) {
  return a.name == b.name && a.type == b.type;
}
inline bool operator==(const UnionField &a, const UnionField &b) {
  return a.name == b.name && a.type == b.type && a.offset == b.offset;
}
inline bool operator==(const ModulePort &a, const ModulePort &b) {
  return a.name == b.name && a.type == b.type && a.dir == b.dir;
}

inline llvm::hash_code hash_value(const StructField &field) {
  return llvm::hash_combine(field.name, field.type);
}
inline llvm::hash_code hash_value(const UnionField &field) {
  return llvm::hash_combine(field.name, field.type, field.offset);
}
inline llvm::hash_code hash_value(const ModulePort &port) {
  return llvm::hash_combine(port.name, port.type, port.dir);
}

} // namespace korvo::vek

/// Shows the types of fields and ports to MLIR's walks and replacements.
template <typename Member>
struct mlir::AttrTypeSubElementHandler<
    Member, std::enable_if_t<llvm::is_one_of<Member, korvo::vek::StructField,
                                             korvo::vek::UnionField,
                                             korvo::vek::ModulePort>::value>> {
  static void walk(const Member &member,
                   AttrTypeImmediateSubElementWalker &walker) {
    walker.walk(member.type);
  }
  static Member replace(Member member, AttrSubElementReplacements &,
                        TypeSubElementReplacements &types) {
    member.type = types.take_front(1).front();
    return member;
  }
};

#define GET_TYPEDEF_CLASSES
#include "korvo/vek/Types.h.inc"

namespace korvo::vek {

/// Returns the number of wires in a value of `type`, or -1 if that is unknown.
int64_t getBitWidth(Type type);

/// Returns the sum of the widths of `types`, unless one is unknown or the sum
/// overflows.
std::optional<int64_t> getTotalBitWidth(mlir::TypeRange types);

/// Returns the type that `type` stands for if it is an alias, else `type`.
inline Type getCanonicalType(Type type) {
  auto alias = dyn_cast<TypeAliasType>(type);
  return alias ? alias.getCanonicalType() : type;
}

/// `isa`, `cast` and `dyn_cast` that look through aliases.
template <typename... Types>
bool type_isa(Type type) {
  return isa<Types...>(getCanonicalType(type));
}
template <typename T>
T type_cast(Type type) {
  return cast<T>(getCanonicalType(type));
}
template <typename T>
T type_dyn_cast(Type type) {
  return dyn_cast<T>(getCanonicalType(type));
}

namespace detail {
/// Returns the module type with the inputs of `type`, then its results.
ModuleType fnToMod(mlir::FunctionType type, ArrayRef<StringAttr> inputNames,
                   ArrayRef<StringAttr> outputNames);
} // namespace detail

} // namespace korvo::vek

#endif // KORVO_VEK_TYPES_H
