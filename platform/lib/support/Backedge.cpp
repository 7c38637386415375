//===- Backedge.cpp - Values used before they are built -------------------===//

#include "korvo/support/Backedge.h"
#include "mlir/IR/BuiltinOps.h"

using namespace mlir;
using namespace korvo;

Backedge::operator Value() const { return owner->slots[index].value; }

void Backedge::setValue(Value value) {
  BackedgeBuilder::Slot &slot = owner->slots[index];
  assert(!slot.resolved && "the backedge has its value already");
  assert(slot.value != value && "a backedge cannot be its own value");
  slot.value.replaceAllUsesWith(value);
  slot.value.getDefiningOp()->erase();
  slot = {value, /*resolved=*/true};
}

BackedgeBuilder::~BackedgeBuilder() {
  for (const Slot &slot : slots)
    if (!slot.resolved)
      emitError(loc) << "backedge of type " << slot.value.getType()
                     << " was never given a value";
}

Backedge BackedgeBuilder::get(Type type) {
  OpBuilder unobserved = builder;
  unobserved.setListener(nullptr);
  auto placeholder =
      UnrealizedConversionCastOp::create(unobserved, loc, type, ValueRange());
  slots.push_back({placeholder.getResult(0), /*resolved=*/false});
  return Backedge(*this, slots.size() - 1);
}
