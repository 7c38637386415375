//===- Backedge.h - Values used before they are built -----------*- C++ -*-===//

#ifndef KORVO_SUPPORT_BACKEDGE_H
#define KORVO_SUPPORT_BACKEDGE_H

#include "korvo/support/LLVM.h"
#include "mlir/IR/Builders.h"

namespace korvo {

class BackedgeBuilder;

/// A value that can be an operand before the operation that defines it exists.
/// Copies refer to the same backedge, and none outlives its builder.
class Backedge {
public:
  /// Returns the placeholder, or the real value once that is set.
  operator Value() const;

  /// Moves the placeholder's uses to `value` and erases the placeholder.
  void setValue(Value value);

private:
  friend class BackedgeBuilder;
  Backedge(BackedgeBuilder &owner, size_t index)
      : owner(&owner), index(index) {}

  BackedgeBuilder *owner;
  size_t index;
};

/// Makes backedges, and reports an error for each that is still unresolved
/// when it is destroyed.
///
/// Placeholders come and go without `builder`'s listener hearing of them, so a
/// conversion pattern may use them as operands of what it creates. It must not
/// hand one to its rewriter as a replacement.
class BackedgeBuilder {
public:
  BackedgeBuilder(OpBuilder &builder, Location loc)
      : builder(builder), loc(loc) {}
  BackedgeBuilder(const BackedgeBuilder &) = delete;
  BackedgeBuilder &operator=(const BackedgeBuilder &) = delete;
  ~BackedgeBuilder();

  Backedge get(Type type);

private:
  friend class Backedge;

  struct Slot {
    Value value;
    bool resolved;
  };

  OpBuilder &builder;
  Location loc;
  SmallVector<Slot> slots;
};

} // namespace korvo

#endif // KORVO_SUPPORT_BACKEDGE_H
