//===- ChannelReaders.cpp - What reads each channel -----------------------===//
//
// Each value that holds channels, and each element of such an array that a
// carrier reaches, is a slot. The carriers that always fold make slots one:
// a cast its result and its input, an array's element and what goes in there,
// a get and the element that it takes. A union-find keeps these classes, and
// joining two arrays joins their elements, through a worklist.
//
// Whether a pack and an unpack, or a wrap and an unwrap, fold together depends
// on who reads the bundle or the channel between them, once the carriers
// around it have folded. What they hand on lies inside that bundle or channel
// type, so the classes are settled type by type, from the deepest types down:
// when a type's turn comes, nothing that remains to be decided can change its
// classes or their readers. At that turn the readers of each class are added
// up and passed on to the elements of the arrays among them, and the pairs
// whose key is of that type are decided.
//
// Which carriers fold, and which operations go, depends on the pass: the count
// is made for one set of rewrites at a time. Before the slots are joined, the
// operations that the rewrites erase because nothing uses them are found, as
// the greedy driver's erasure of dead operations would find them, so that
// they read nothing.
//
//===----------------------------------------------------------------------===//

#include "ryl/ChannelReaders.h"
#include "mlir/IR/Dominance.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "ryl/Ops.h"
#include "llvm/ADT/SetVector.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// The carriers
//===----------------------------------------------------------------------===//

/// Returns the value of `index` if a constant makes it. The constant may not
/// have been verified yet, and so is asked to fold rather than matched.
static std::optional<APInt> getConstantIndex(Value index) {
  Operation *constant = index.getDefiningOp();
  SmallVector<OpFoldResult, 1> folded;
  if (!constant || !constant->hasTrait<OpTrait::ConstantLike>() ||
      failed(constant->fold(folded)) || folded.size() != 1)
    return std::nullopt;
  auto attr = dyn_cast_if_present<IntegerAttr>(
      dyn_cast_if_present<Attribute>(folded.front()));
  if (!attr)
    return std::nullopt;
  return attr.getValue();
}

std::optional<uint64_t> ryl::getConstantElement(Operation *get) {
  if (!isa<vek::ArrayGetOp>(get) || get->getNumOperands() != 2 ||
      get->getNumResults() != 1)
    return std::nullopt;
  auto type = vek::type_dyn_cast<vek::ArrayType>(get->getOperand(0).getType());
  std::optional<APInt> index = getConstantIndex(get->getOperand(1));
  if (!type || !index || index->getActiveBits() > 64 ||
      (type.hasConstantSize() && index->uge(type.getNumElements())))
    return std::nullopt;
  return index->getZExtValue();
}

static bool isSnoop(Operation *op) {
  return isa<SnoopValidReadyOp, SnoopTransactionOp>(op);
}

static bool isWrap(Operation *op) {
  return isa_and_present<WrapValidReadyOp, WrapFIFOOp, WrapValidOnlyOp>(op) &&
         op->getNumOperands() >= 1 && op->getNumResults() >= 1;
}

static bool isUnwrap(Operation *op) {
  return isa<UnwrapValidReadyOp, UnwrapFIFOOp, UnwrapValidOnlyOp>(op) &&
         op->getNumOperands() >= 1 && op->getNumResults() >= 1;
}

/// Returns true if `op` is a carrier, or may be one depending on who reads
/// its neighbours.
static bool mayCarry(Operation *op) {
  return isa<vek::BitcastOp, vek::ArrayCreateOp, vek::ArrayGetOp, PackBundleOp,
             UnpackBundleOp>(op) ||
         isWrap(op) || isUnwrap(op) || isSnoop(op);
}

//===----------------------------------------------------------------------===//
// The count
//===----------------------------------------------------------------------===//

namespace {
/// A slot. The fields above `total` are the slot's own; those from `total` on
/// are its class's, and are kept at the class's leader once its type's turn
/// has come.
struct Slot {
  Type type;
  unsigned leader;
  /// The number of slots in the class; kept at the leader.
  unsigned size = 1;
  unsigned depth;
  /// The value that the slot is, or null for an element of an array.
  Value value;
  /// Set if what makes the value is no carrier.
  bool isSource = false;
  /// Set if an array around the slot has a producer.
  bool isInSource = false;
  /// Set if a `vek.array_create` makes the value, from its elements.
  bool isCreated = false;
  uint8_t reads = 0;
  /// The uses by snoops, which keep a pair apart where snoops stay.
  uint8_t snoops = 0;
  uint8_t inherited = 0;
  OpOperand *lastRead = nullptr;
  /// The leaders of the arrays around the slot whose readers it inherits.
  SmallVector<unsigned, 0> arrays;
  /// The elements of an array, by index; kept at the leader.
  SmallVector<std::pair<uint64_t, unsigned>, 0> elements;

  uint8_t total = 0;
  uint8_t ownTotal = 0;
  uint8_t snoopTotal = 0;
  OpOperand *soleRead = nullptr;
  bool hasProducer = false;
  bool hasCreator = false;
  Value producer;
};

/// Adds counts that only need to tell none, one and more apart.
uint8_t add(uint8_t a, uint8_t b) { return std::min(2, a + b); }
} // namespace

struct ChannelReaders::State {
  State(Region *body, CarrierRewrites rewrites)
      : body(body), rewrites(rewrites) {
    aliases.addReplacement([](vek::TypeAliasType alias) -> Type {
      return alias.getCanonicalType();
    });
  }

  bool makes(CarrierRewrites rewrite) const {
    return (rewrites & rewrite) == rewrite;
  }

  struct Shape {
    bool holdsChannel = false;
    unsigned depth = 0;
  };
  Type canonical(Type type);
  bool holdsChannel(Type type);
  unsigned getDepth(Type type);
  Shape getShape(Type type);

  unsigned newSlot(Type type, Value value);
  unsigned slotOf(Value value);
  unsigned elementOf(Value array, uint64_t index);
  unsigned find(unsigned slot);
  void unify(unsigned a, unsigned b);
  void unify(Value a, Value b);
  void read(OpOperand &use);
  void produce(Value value);

  bool isSameTypeCast(Operation *op);
  bool isMadeByNoCarrier(Value value);
  void collect(Region &region);
  bool mayGo(Operation *op);
  bool isFoldingCarrier(Operation *op);
  Value getFoldedSource(Value value);
  bool isCounted(Operation *op, Value result);
  Operation *getWatchedWrap(Operation *snoop);
  void findErased();
  Attribute getFolded(Value value);
  std::optional<uint64_t> getFoldedElement(Operation *get);
  void snoop(OpOperand &use);
  void classify(Operation *op);
  void awaitDecision(Operation *op, Value key);
  void run();
  void countLevel(unsigned depth);
  void decideLevel(unsigned depth);
  void passOnLevel(unsigned depth);
  Operation *getSoleReader(Operation *producer, Value key);
  const void *keyOf(Value value);

  std::optional<unsigned> getClass(Value value);
  SmallVector<OpOperand *> getReaders(unsigned leader);
  std::optional<std::pair<Operation *, uint64_t>> getFirstArray(Value channel);

  /// The body read.
  Region *body;
  CarrierRewrites rewrites;
  /// The operations of the body that the rewrites leave, in body order.
  std::vector<Operation *> ops;
  /// The operations that the rewrites erase, with all they read.
  DenseSet<Operation *> erased;
  /// The pairs that an earlier run found cancelling, producer first.
  std::vector<std::pair<Operation *, Operation *>> cancelling;
  /// What each result of a pair that cancels becomes.
  DenseMap<Value, Value> throughPairs;
  /// Set if some operation may go, so that the pairs could change which.
  bool mayErase = false;
  /// What the folders make of each value asked about; a null attribute where
  /// they make no constant of it.
  DenseMap<Value, Attribute> folded;
  /// Where each chain of casts of a value that holds no channel folds to.
  DenseMap<Value, Value> castRoots;
  DominanceInfo dominance;
  std::vector<Slot> slots;
  DenseMap<Value, unsigned> slotOfValue;
  DenseMap<std::pair<unsigned, uint64_t>, unsigned> elementOfArray;
  /// Each use that reads, with the slot that it reads.
  std::vector<std::pair<unsigned, OpOperand *>> reads;
  /// The slots of each depth of type.
  std::vector<std::vector<unsigned>> levels;
  /// The pairs and snoops to decide, by the depth of the type between them.
  std::vector<SmallVector<Operation *, 0>> decisions;
  /// Each pack, unpack, wrap and unwrap that folds, with its partner.
  DenseMap<Operation *, Operation *> partners;

  AttrTypeReplacer aliases;
  DenseMap<Type, Type> canonicalTypes;
  DenseMap<Type, Shape> shapes;
  /// Whether each type met holds a channel, for the question asked most.
  DenseMap<Type, bool> holdsChannels;
  /// The valid-ready wraps read, whose channels the verifier checks.
  SmallVector<Operation *> wraps;
  /// The packs and unpacks read, whose bundles the verifier checks.
  SmallVector<Operation *> packs;
  SmallVector<Operation *> unpacks;

  /// For reports only: the slots and reads of each class.
  DenseMap<unsigned, SmallVector<unsigned, 1>> members;
  DenseMap<unsigned, SmallVector<OpOperand *, 1>> readsOfClass;
};

Type ChannelReaders::State::canonical(Type type) {
  auto [entry, isNew] = canonicalTypes.try_emplace(type);
  if (isNew)
    entry->second = aliases.replace(type);
  return entry->second;
}

bool ChannelReaders::State::holdsChannel(Type type) {
  if (isa<IntegerType>(type))
    return false;
  auto [entry, isNew] = holdsChannels.try_emplace(type);
  if (isNew)
    entry->second = getShape(canonical(type)).holdsChannel;
  return entry->second;
}

unsigned ChannelReaders::State::getDepth(Type type) {
  return getShape(canonical(type)).depth;
}

/// Returns what `type`, with no aliases left at its top, is made of. A
/// bundle's members are no sub-elements of its type, and so are asked for.
static SmallVector<Type, 4> getParts(Type type) {
  SmallVector<Type, 4> parts;
  if (auto bundle = dyn_cast<ChannelBundleType>(type)) {
    for (const BundledChannel &member : bundle.getChannels())
      parts.push_back(member.type);
    return parts;
  }
  type.walkImmediateSubElements([](Attribute) {},
                                [&](Type part) { parts.push_back(part); });
  return parts;
}

/// Returns whether `type` holds a channel, and one more than the depth of the
/// deepest of the types that it is made of, or zero. What a carrier hands on
/// always lies inside its key's type, and so is of a smaller depth.
ChannelReaders::State::Shape ChannelReaders::State::getShape(Type type) {
  if (auto known = shapes.find(type); known != shapes.end())
    return known->second;
  SmallVector<std::pair<Type, bool>> stack = {{type, false}};
  while (!stack.empty()) {
    auto [current, expanded] = stack.back();
    if (shapes.contains(current)) {
      stack.pop_back();
      continue;
    }
    SmallVector<Type, 4> parts = getParts(current);
    for (Type &part : parts)
      part = canonical(part);
    if (!expanded) {
      stack.back().second = true;
      for (Type part : parts)
        if (!shapes.contains(part))
          stack.push_back({part, false});
      continue;
    }
    Shape shape = {isa<ChannelType, ChannelBundleType>(current), 0};
    for (Type part : parts) {
      Shape inner = shapes.lookup(part);
      shape.holdsChannel |= inner.holdsChannel;
      shape.depth = std::max(shape.depth, inner.depth + 1);
    }
    shapes[current] = shape;
    stack.pop_back();
  }
  return shapes.lookup(type);
}

/// Returns true if what makes `value` can be no carrier. A value from outside
/// the body read is made by something that the count does not see.
bool ChannelReaders::State::isMadeByNoCarrier(Value value) {
  Operation *op = value.getDefiningOp();
  return !op || !mayCarry(op) ||
         (body && !body->isAncestor(value.getParentRegion()));
}

unsigned ChannelReaders::State::newSlot(Type type, Value value) {
  unsigned id = slots.size();
  Slot &slot = slots.emplace_back();
  slot.type = type;
  slot.leader = id;
  slot.depth = getDepth(type);
  slot.value = value;
  slot.isSource = value && isMadeByNoCarrier(value);
  if (levels.size() <= slot.depth)
    levels.resize(slot.depth + 1);
  levels[slot.depth].push_back(id);
  return id;
}

unsigned ChannelReaders::State::slotOf(Value value) {
  if (auto known = slotOfValue.find(value); known != slotOfValue.end())
    return known->second;
  unsigned id = newSlot(canonical(value.getType()), value);
  slotOfValue[value] = id;
  return id;
}

/// Returns the slot of the element at `index` of `array`, whose type, with
/// its aliases looked through, is an array.
unsigned ChannelReaders::State::elementOf(Value array, uint64_t index) {
  // The element's type comes from the value: an operation that has not
  // verified may join slots of other types.
  Type element =
      cast<vek::ArrayType>(canonical(array.getType())).getElementType();
  unsigned whole = find(slotOf(array));
  if (auto known = elementOfArray.find({whole, index});
      known != elementOfArray.end())
    return known->second;
  unsigned id = newSlot(element, {});
  elementOfArray[{whole, index}] = id;
  slots[whole].elements.push_back({index, id});
  return id;
}

unsigned ChannelReaders::State::find(unsigned slot) {
  while (slots[slot].leader != slot) {
    unsigned up = slots[slot].leader;
    slots[slot].leader = slots[up].leader;
    slot = up;
  }
  return slot;
}

void ChannelReaders::State::unify(unsigned a, unsigned b) {
  SmallVector<std::pair<unsigned, unsigned>> pending = {{a, b}};
  while (!pending.empty()) {
    auto [first, second] = pending.pop_back_val();
    unsigned kept = find(first), joined = find(second);
    if (kept == joined)
      continue;
    // The larger class leads, so that no path to a leader grows long, and an
    // element moves only when the class of its array at least doubles.
    if (slots[kept].size < slots[joined].size)
      std::swap(kept, joined);
    slots[joined].leader = kept;
    slots[kept].size += slots[joined].size;
    // Equal arrays have equal elements.
    for (auto [index, element] : std::exchange(slots[joined].elements, {})) {
      auto [entry, isNew] = elementOfArray.try_emplace({kept, index}, element);
      if (isNew)
        slots[kept].elements.push_back({index, element});
      else
        pending.push_back({entry->second, element});
    }
  }
}

void ChannelReaders::State::unify(Value a, Value b) {
  if (holdsChannel(a.getType()))
    unify(slotOf(a), slotOf(b));
}

void ChannelReaders::State::read(OpOperand &use) {
  if (!holdsChannel(use.get().getType()))
    return;
  unsigned id = slotOf(use.get());
  slots[id].reads = add(slots[id].reads, 1);
  slots[id].lastRead = &use;
  reads.push_back({id, &use});
}

void ChannelReaders::State::produce(Value value) {
  if (holdsChannel(value.getType()))
    slots[slotOf(value)].isSource = true;
}

/// Returns true if `op` is a cast that folds to its input once the aliases
/// that it casts between are looked through.
bool ChannelReaders::State::isSameTypeCast(Operation *op) {
  return isa<vek::BitcastOp>(op) && op->getNumOperands() == 1 &&
         op->getNumResults() == 1 &&
         canonical(op->getOperand(0).getType()) ==
             canonical(op->getResult(0).getType());
}

void ChannelReaders::State::awaitDecision(Operation *op, Value key) {
  unsigned depth = slots[slotOf(key)].depth;
  if (decisions.size() <= depth)
    decisions.resize(depth + 1);
  decisions[depth].push_back(op);
}

/// Returns true if `op` is one of the records that ryl-clean-metadata erases.
static bool isRecord(Operation *op) {
  return isa<ServiceDeclOpInterface, AppIDHierRootOp, IsManifestData>(op);
}

/// Notes the operations of `region` in order, and erases the records where
/// the rewrites do.
void ChannelReaders::State::collect(Region &region) {
  region.walk<WalkOrder::PreOrder>([&](Operation *op) {
    if (makes(CarrierRewrites::Records) && isRecord(op)) {
      op->walk([&](Operation *inner) { erased.insert(inner); });
      return WalkResult::skip();
    }
    ops.push_back(op);
    return WalkResult::advance();
  });
}

/// Returns true if the rewrites erase `op` once nothing uses what it counts.
/// Only an operation that takes a channel can change a count by going.
bool ChannelReaders::State::mayGo(Operation *op) {
  if (!llvm::any_of(op->getOperandTypes(),
                    [&](Type type) { return holdsChannel(type); }) ||
      isFoldingCarrier(op))
    return false;
  // lower-ryl-to-vek sees a pure module's body only once it is a module's,
  // which may hold the constant that takes the handshake's place.
  if (makes(CarrierRewrites::WrapPairs) && isWrap(op))
    return makes(CarrierRewrites::Snoops) ||
           ryl::detail::canEraseUnreadWrap(op);
  return makes(CarrierRewrites::Folds) && wouldOpBeTriviallyDead(op);
}

/// Returns true if `op` is a carrier that the folds join to what it carries:
/// it reads nothing, and keeps in use only what a user of its result would.
bool ChannelReaders::State::isFoldingCarrier(Operation *op) {
  if (!makes(CarrierRewrites::Folds))
    return false;
  if (isSameTypeCast(op))
    return op->getOperand(0) != op->getResult(0);
  if (isa<vek::ArrayCreateOp>(op))
    return op->getNumResults() == 1 &&
           vek::type_isa<vek::ArrayType>(op->getResult(0).getType());
  return isa<vek::ArrayGetOp>(op) && op->getNumOperands() == 2 &&
         op->getNumResults() == 1 &&
         vek::type_isa<vek::ArrayType>(op->getOperand(0).getType()) &&
         getFoldedElement(op);
}

/// Returns what a use of `value`, a result of a folding carrier, uses once
/// the folds have run, or null where that is the carrier's operands.
Value ChannelReaders::State::getFoldedSource(Value value) {
  Operation *op = value.getDefiningOp();
  if (isSameTypeCast(op))
    return op->getOperand(0);
  if (!isa<vek::ArrayGetOp>(op))
    return {};
  // The get folds once the casts and pairs that hand its array on have.
  Value array = op->getOperand(0);
  SmallPtrSet<Operation *, 4> seen;
  while (Operation *def = array.getDefiningOp()) {
    if (!seen.insert(def).second)
      break;
    if (Value source = throughPairs.lookup(array))
      array = source;
    else if (isSameTypeCast(def))
      array = def->getOperand(0);
    else
      break;
  }
  auto create = array.getDefiningOp<vek::ArrayCreateOp>();
  std::optional<uint64_t> index = getFoldedElement(op);
  if (!create || !index || *index >= create->getNumOperands())
    return {};
  return create->getOperand(create->getNumOperands() - 1 - *index);
}

/// Returns true if the uses of `result` keep its operation, which `mayGo`
/// accepts, alive. Only the channel keeps a wrap.
bool ChannelReaders::State::isCounted(Operation *op, Value result) {
  return !isWrap(op) || result == op->getResult(0);
}

/// Returns the wrap whose data `snoop` shows once the snoops go, or null. The
/// snoops go last, once the casts and gets around them have folded, so the
/// snoop is followed through those.
Operation *ChannelReaders::State::getWatchedWrap(Operation *snoop) {
  Value channel = snoop->getOperand(0);
  SmallPtrSet<Operation *, 4> seen;
  while (Operation *op = channel.getDefiningOp()) {
    if (!seen.insert(op).second)
      return nullptr;
    if (Value source = throughPairs.lookup(channel)) {
      channel = source;
      continue;
    }
    if (isSameTypeCast(op)) {
      channel = op->getOperand(0);
      continue;
    }
    std::optional<uint64_t> index;
    if (isa<vek::ArrayGetOp>(op) && op->getNumOperands() == 2)
      index = getFoldedElement(op);
    auto array = index ? op->getOperand(0).getDefiningOp<vek::ArrayCreateOp>()
                       : vek::ArrayCreateOp();
    if (!array)
      break;
    if (*index >= array->getNumOperands())
      return nullptr;
    channel = array->getOperand(array->getNumOperands() - 1 - *index);
  }
  Operation *wrap = channel.getDefiningOp();
  return isWrap(wrap) && ryl::detail::showsDataOf(snoop, wrap) ? wrap : nullptr;
}

/// Finds the operations that go because nothing uses them, as the greedy
/// driver finds dead ones: those whose uses are all by operations that go.
void ChannelReaders::State::findErased() {
  // What goes through a pair that cancels, or a snoop that goes, comes out
  // of the other side: a use of what comes out is a use of what goes in.
  DenseSet<Operation *> passedThrough;
  for (auto [producer, consumer] : cancelling) {
    passedThrough.insert(producer);
    passedThrough.insert(consumer);
    for (auto [result, source] :
         llvm::zip_equal(consumer->getResults(), producer->getOperands()))
      throughPairs[result] = source;
    for (auto [result, source] :
         llvm::zip_equal(producer->getResults().drop_front(),
                         consumer->getOperands().drop_front()))
      throughPairs[result] = source;
  }
  DenseMap<Value, Value> through = throughPairs;
  if (makes(CarrierRewrites::Snoops))
    for (Operation *op : ops)
      if (isSnoop(op) && op->getNumOperands() == 1)
        if (Operation *wrap = getWatchedWrap(op))
          through[op->getResults().back()] = wrap->getOperand(0);

  // An operation that may go stays while something that stays uses what it
  // counts, as the erasure of dead operations in a region finds: a loop of
  // such operations that nothing else uses goes too.
  // The carriers between the two of a pair fold, but join them first.
  DenseSet<Operation *> goers;
  for (Operation *op : ops)
    if (mayGo(op))
      goers.insert(op);
  if (goers.empty())
    return;
  mayErase = true;

  // Only what holds a channel can keep an operation that takes one in use.
  SmallVector<Value> used;
  auto use = [&](ValueRange values) {
    for (Value value : values)
      if (holdsChannel(value.getType()))
        used.push_back(value);
  };
  for (auto [producer, consumer] : cancelling)
    used.push_back(consumer->getOperand(0));
  for (Operation *op : ops)
    if (!erased.contains(op) && !goers.contains(op) &&
        !passedThrough.contains(op) && !isFoldingCarrier(op) &&
        !(makes(CarrierRewrites::Snoops) && isSnoop(op)))
      use(op->getOperands());
  DenseSet<Value> seen;
  DenseSet<Operation *> live;
  while (!used.empty()) {
    Value value = used.pop_back_val();
    if (!seen.insert(value).second)
      continue;
    if (Value source = through.lookup(value)) {
      used.push_back(source);
      continue;
    }
    Operation *def = value.getDefiningOp();
    if (def && passedThrough.contains(def))
      continue;
    if (def && body->isAncestor(def->getParentRegion()) &&
        !erased.contains(def) && isFoldingCarrier(def)) {
      if (Value source = getFoldedSource(value))
        used.push_back(source);
      else
        use(def->getOperands());
      continue;
    }
    if (def && goers.contains(def) && !erased.contains(def) &&
        isCounted(def, value) && live.insert(def).second)
      use(def->getOperands());
  }
  for (Operation *op : ops)
    if (goers.contains(op) && !passedThrough.contains(op) && !live.contains(op))
      erased.insert(op);
}

/// Returns the constant that the folders make of `value`, or null. Each value
/// is asked about once, and the folders are followed with a stack. Only the
/// folders of constants, casts and gets are asked, which change nothing.
Attribute ChannelReaders::State::getFolded(Value root) {
  if (auto known = folded.find(root); known != folded.end())
    return known->second;
  // What stands outside the body may not have verified yet.
  auto foldsSafely = [&](Operation *op) {
    return op && op->getNumRegions() == 0 &&
           (op->hasTrait<OpTrait::ConstantLike>() ||
            (isa<vek::BitcastOp, vek::ArrayGetOp>(op) &&
             body->isAncestor(op->getParentRegion())));
  };
  // A value on the stack is in `folded` with a null attribute, so that a loop
  // of folds makes no constant.
  struct Frame {
    Value value;
    Value forwarded = nullptr;
    bool expanded = false;
  };
  SmallVector<Frame> stack = {{root}};
  folded[root] = {};
  while (!stack.empty()) {
    Frame &frame = stack.back();
    Operation *op = frame.value.getDefiningOp();
    if (frame.forwarded) {
      Attribute result = folded.lookup(frame.forwarded);
      folded[frame.value] = result;
      stack.pop_back();
      continue;
    }
    if (!foldsSafely(op)) {
      stack.pop_back();
      continue;
    }
    if (!frame.expanded) {
      frame.expanded = true;
      for (Value operand : op->getOperands())
        if (folded.try_emplace(operand).second)
          stack.push_back({operand});
      continue;
    }
    SmallVector<Attribute> operands = llvm::map_to_vector(
        op->getOperands(), [&](Value v) { return folded.lookup(v); });
    SmallVector<OpFoldResult> results;
    if (failed(op->fold(operands, results)) ||
        results.size() != op->getNumResults()) {
      stack.pop_back();
      continue;
    }
    OpFoldResult result =
        results[cast<OpResult>(frame.value).getResultNumber()];
    if (auto attr = dyn_cast_if_present<Attribute>(result)) {
      folded[frame.value] = attr;
      stack.pop_back();
      continue;
    }
    auto next = cast<Value>(result);
    if (next == frame.value) {
      stack.pop_back();
      continue;
    }
    frame.forwarded = next;
    if (folded.try_emplace(next).second)
      stack.push_back({next});
  }
  return folded.lookup(root);
}

/// Returns the element that `get` takes once the folders have made its index
/// a constant, if they do and it lies within the array.
std::optional<uint64_t>
ChannelReaders::State::getFoldedElement(Operation *get) {
  auto type = vek::type_dyn_cast<vek::ArrayType>(get->getOperand(0).getType());
  auto index = dyn_cast_if_present<IntegerAttr>(getFolded(get->getOperand(1)));
  if (!type || !index || index.getValue().getActiveBits() > 64 ||
      (type.hasConstantSize() && index.getValue().uge(type.getNumElements())))
    return std::nullopt;
  return index.getValue().getZExtValue();
}

void ChannelReaders::State::snoop(OpOperand &use) {
  unsigned id = slotOf(use.get());
  slots[id].snoops = add(slots[id].snoops, 1);
}

/// Joins the slots that `op` always makes one, and notes what it reads and
/// makes. The operation need not have verified, so it is read through generic
/// accessors.
void ChannelReaders::State::classify(Operation *op) {
  if (erased.contains(op))
    return;
  if (isa<WrapValidReadyOp>(op))
    wraps.push_back(op);
  if (isSnoop(op)) {
    if (op->getNumOperands() != 1 || op->getNumResults() < 2)
      return;
    Value data = op->getResults().back();
    if (makes(CarrierRewrites::Snoops)) {
      if (holdsChannel(data.getType()))
        awaitDecision(op, op->getOperand(0));
      return;
    }
    if (holdsChannel(op->getOperand(0).getType()))
      snoop(op->getOpOperand(0));
    produce(data);
    return;
  }

  bool folds = makes(CarrierRewrites::Folds);
  if (folds && isSameTypeCast(op)) {
    // A cast of its own result is no channel's source, nor does it fold.
    if (op->getOperand(0) != op->getResult(0))
      unify(op->getResult(0), op->getOperand(0));
    else if (holdsChannel(op->getResult(0).getType()))
      slotOf(op->getResult(0));
    return;
  }

  if (folds && isa<vek::ArrayCreateOp>(op) && op->getNumResults() == 1 &&
      vek::type_isa<vek::ArrayType>(op->getResult(0).getType()) &&
      holdsChannel(op->getResult(0).getType())) {
    unsigned size = op->getNumOperands();
    slots[slotOf(op->getResult(0))].isCreated = true;
    for (OpOperand &element : op->getOpOperands())
      unify(elementOf(op->getResult(0), size - 1 - element.getOperandNumber()),
            slotOf(element.get()));
    return;
  }

  if (folds && isa<vek::ArrayGetOp>(op) && op->getNumOperands() == 2 &&
      op->getNumResults() == 1 &&
      vek::type_isa<vek::ArrayType>(op->getOperand(0).getType()) &&
      holdsChannel(op->getOperand(0).getType())) {
    if (std::optional<uint64_t> index = getFoldedElement(op)) {
      unify(slotOf(op->getResult(0)), elementOf(op->getOperand(0), *index));
      return;
    }
    // A get that may take any element, and that something uses, reads them
    // all.
    read(op->getOpOperand(0));
    produce(op->getResult(0));
    return;
  }

  // A pack or a wrap makes what its unpack or unwrap reads. Whether the two
  // cancel is decided once the readers of what lies between them are known.
  bool isPack = isa<PackBundleOp>(op) && op->getNumResults() >= 1 &&
                holdsChannel(op->getResult(0).getType());
  bool isUnpack = isa<UnpackBundleOp>(op) && op->getNumOperands() >= 1 &&
                  holdsChannel(op->getOperand(0).getType());
  bool bundles = makes(CarrierRewrites::BundlePairs);
  bool wraps = makes(CarrierRewrites::WrapPairs);
  if ((bundles && isPack) ||
      (wraps && isWrap(op) && holdsChannel(op->getOperand(0).getType()))) {
    if (isPack)
      packs.push_back(op);
    produce(op->getResult(0));
    awaitDecision(op, op->getResult(0));
    return;
  }
  if ((bundles && isUnpack) ||
      (wraps && isUnwrap(op) && holdsChannel(op->getResult(0).getType()))) {
    if (isUnpack)
      unpacks.push_back(op);
    read(op->getOpOperand(0));
    awaitDecision(op, op->getOperand(0));
    return;
  }
  if (isPack)
    packs.push_back(op);
  if (isUnpack)
    unpacks.push_back(op);

  // A value that no carrier makes and that this operation alone uses is read
  // once, whatever else happens, and so needs no slot.
  for (OpOperand &use : op->getOpOperands())
    if (!use.get().hasOneUse() || !isMadeByNoCarrier(use.get()))
      read(use);
  // What else makes a value is a producer of its own, once it is seen.
  if (mayCarry(op))
    for (Value result : op->getResults())
      produce(result);
}

void ChannelReaders::State::run() {
  for (unsigned depth = levels.size(); depth-- > 0;) {
    countLevel(depth);
    decideLevel(depth);
    passOnLevel(depth);
  }
}

void ChannelReaders::State::countLevel(unsigned depth) {
  for (size_t i = 0; i < levels[depth].size(); ++i) {
    unsigned id = levels[depth][i];
    Slot &slot = slots[id];
    Slot &whole = slots[find(id)];
    whole.total = add(whole.total, add(slot.reads, slot.inherited));
    whole.ownTotal = add(whole.ownTotal, slot.reads);
    whole.snoopTotal = add(whole.snoopTotal, slot.snoops);
    if (slot.reads)
      whole.soleRead = slot.lastRead;
    if (slot.isSource && !whole.producer)
      whole.producer = slot.value;
    whole.hasProducer |= slot.isSource || slot.isInSource;
    whole.hasCreator |= slot.isCreated;
  }
}

/// Returns what stands for `value` once the carriers have folded: its class,
/// or the value itself if it holds no channel.
const void *ChannelReaders::State::keyOf(Value value) {
  if (holdsChannel(value.getType()))
    return &slots[find(slotOf(value))];
  if (!makes(CarrierRewrites::Folds))
    return value.getAsOpaquePointer();
  // A handshake signal may pass through casts that fold as well.
  if (auto known = castRoots.find(value); known != castRoots.end())
    return known->second.getAsOpaquePointer();
  SmallVector<Value> chain;
  SmallPtrSet<void *, 8> seen;
  Value root = value;
  while (Operation *op = root.getDefiningOp()) {
    if (!isSameTypeCast(op) || castRoots.contains(root) ||
        !seen.insert(root.getAsOpaquePointer()).second)
      break;
    chain.push_back(root);
    root = op->getOperand(0);
  }
  if (auto known = castRoots.find(root); known != castRoots.end())
    root = known->second;
  for (Value link : chain)
    castRoots[link] = root;
  return root.getAsOpaquePointer();
}

/// Returns the operation that alone reads the class of `key`, which
/// `producer` makes, if the two cancel as the rewrite would decide, or null.
Operation *ChannelReaders::State::getSoleReader(Operation *producer,
                                                Value key) {
  const Slot &whole = slots[find(slotOf(key))];
  if (whole.ownTotal != 1 || partners.contains(whole.soleRead->getOwner()))
    return nullptr;
  Operation *consumer = whole.soleRead->getOwner();
  unsigned uses = add(whole.total, whole.snoopTotal);
  // Anything else may take many values, and is no partner.
  if (!ryl::detail::isPairOf(producer, consumer))
    return nullptr;
  // The keys point into the slots, which no new slot may move meanwhile.
  for (ValueRange values :
       {ValueRange(consumer->getOperands()), ValueRange(consumer->getResults()),
        ValueRange(producer->getOperands()),
        ValueRange(producer->getResults())})
    for (Value value : values)
      if (holdsChannel(value.getType()))
        (void)slotOf(value);
  if (failed(ryl::detail::getCancellingWires(
          producer, consumer, uses, [&](Value v) { return keyOf(v); },
          &dominance)))
    return nullptr;
  return consumer;
}

void ChannelReaders::State::decideLevel(unsigned depth) {
  if (depth >= decisions.size())
    return;
  SmallVector<Operation *, 0> ops = std::move(decisions[depth]);

  // Each pair is decided on the classes as the level found them, so that no
  // decision depends on another of the same level, nor on the body's order.
  // Where the rewrites could cancel only one of two pairs, whichever runs
  // first, both are taken to, and what then goes round in a loop is refused.
  DenseMap<Operation *, Operation *> proposed;
  DenseMap<Operation *, unsigned> claims;
  for (Operation *op : ops)
    if (isa<PackBundleOp>(op) || isWrap(op))
      if (Operation *consumer = getSoleReader(op, op->getResult(0))) {
        proposed[op] = consumer;
        ++claims[consumer];
      }
  auto partnerOf = [&](Operation *op) -> Operation * {
    Operation *consumer = proposed.lookup(op);
    return consumer && claims.lookup(consumer) == 1 ? consumer : nullptr;
  };

  // Packs, wraps and snoops decide; unpacks and unwraps follow.
  for (Operation *op : ops) {
    if (isa<PackBundleOp>(op)) {
      Operation *unpack = partnerOf(op);
      if (!unpack) {
        for (OpOperand &use : op->getOpOperands())
          read(use);
        for (Value from : op->getResults().drop_front())
          produce(from);
        continue;
      }
      partners[op] = unpack;
      partners[unpack] = op;
      for (auto [to, channel] :
           llvm::zip_equal(unpack->getResults(), op->getOperands()))
        unify(to, channel);
      for (auto [from, channel] :
           llvm::zip_equal(op->getResults().drop_front(),
                           unpack->getOperands().drop_front()))
        unify(from, channel);
    } else if (isWrap(op)) {
      Operation *unwrap = partnerOf(op);
      if (!unwrap) {
        read(op->getOpOperand(0));
        continue;
      }
      partners[op] = unwrap;
      partners[unwrap] = op;
      unify(unwrap->getResult(0), op->getOperand(0));
    } else if (isSnoop(op)) {
      // The snoop may watch a wrap through the pairs that cancel as well.
      Value data = op->getResults().back();
      Operation *wrap = getWatchedWrap(op);
      if (!wrap) {
        Value producer = slots[find(slotOf(op->getOperand(0)))].producer;
        Operation *def = producer ? producer.getDefiningOp() : nullptr;
        if (isWrap(def) && producer == def->getResult(0) &&
            ryl::detail::showsDataOf(op, def))
          wrap = def;
      }
      if (wrap)
        unify(data, wrap->getOperand(0));
      else
        produce(data);
    }
  }

  for (Operation *op : ops) {
    if (partners.contains(op))
      continue;
    if (isa<UnpackBundleOp>(op)) {
      for (OpOperand &use : op->getOpOperands().drop_front())
        read(use);
      for (Value to : op->getResults())
        produce(to);
    } else if (isUnwrap(op)) {
      produce(op->getResult(0));
    }
  }
}

void ChannelReaders::State::passOnLevel(unsigned depth) {
  for (unsigned id : levels[depth]) {
    if (find(id) != id)
      continue;
    for (auto [index, element] : slots[id].elements) {
      Slot &inner = slots[element];
      inner.inherited = add(inner.inherited, slots[id].total);
      if (slots[id].total)
        inner.arrays.push_back(id);
      inner.isInSource |= slots[id].hasProducer;
    }
  }
}

std::optional<unsigned> ChannelReaders::State::getClass(Value value) {
  auto known = slotOfValue.find(value);
  if (known == slotOfValue.end())
    return std::nullopt;
  return find(known->second);
}

/// Returns the uses that read the class of `leader`, or an array around it.
SmallVector<OpOperand *> ChannelReaders::State::getReaders(unsigned leader) {
  if (members.empty()) {
    for (unsigned id = 0, e = slots.size(); id != e; ++id)
      members[find(id)].push_back(id);
    for (auto [id, use] : reads)
      readsOfClass[find(id)].push_back(use);
  }

  SmallVector<OpOperand *> found;
  SmallVector<unsigned> pending = {leader};
  DenseSet<unsigned> seen = {leader};
  while (!pending.empty()) {
    unsigned current = pending.pop_back_val();
    llvm::append_range(found, readsOfClass.lookup(current));
    for (unsigned member : members.lookup(current))
      for (unsigned array : slots[member].arrays)
        if (seen.insert(array).second)
          pending.push_back(array);
  }
  return found;
}

/// Returns the array that `channel` goes into first, with its index, once the
/// casts and pairs that hand it on have folded away.
std::optional<std::pair<Operation *, uint64_t>>
ChannelReaders::State::getFirstArray(Value channel) {
  SmallVector<Value> pending = {channel};
  DenseSet<Value> seen = {channel};
  for (size_t i = 0; i < pending.size(); ++i) {
    for (OpOperand &use : pending[i].getUses()) {
      Operation *user = use.getOwner();
      unsigned number = use.getOperandNumber();
      if (isa<vek::ArrayCreateOp>(user) && user->getNumResults() == 1)
        return std::make_pair(user,
                              uint64_t(user->getNumOperands() - 1 - number));
      Value next;
      if (isSameTypeCast(user))
        next = user->getResult(0);
      else if (Operation *partner = partners.lookup(user)) {
        if (isa<PackBundleOp>(user) ||
            (isa<UnpackBundleOp>(user) && number > 0))
          next = partner->getResult(number);
        else if (isWrap(user) && number == 0)
          next = partner->getResult(0);
      }
      if (next && seen.insert(next).second)
        pending.push_back(next);
    }
  }
  return std::nullopt;
}

//===----------------------------------------------------------------------===//
// ChannelReaders
//===----------------------------------------------------------------------===//

ChannelReaders::ChannelReaders(Region &body, CarrierRewrites rewrites) {
  // Which operations go depends on which pairs cancel, and which pairs cancel
  // on who reads them, so the count runs again with the pairs that it found
  // cancelling, until they are the same twice. Each run is linear; a design
  // needs a second only where a pair hands on what alone keeps something in
  // use, and few need a third.
  std::vector<std::pair<Operation *, Operation *>> cancelling;
  for (unsigned run = 0; run < 4; ++run) {
    state = std::make_unique<State>(&body, rewrites);
    state->cancelling = cancelling;
    state->collect(body);
    state->findErased();
    for (Operation *op : state->ops)
      state->classify(op);
    state->run();
    if (!state->mayErase)
      break;
    std::vector<std::pair<Operation *, Operation *>> found;
    for (Operation *op : state->ops)
      if (isa<PackBundleOp>(op) || isWrap(op))
        if (Operation *partner = state->partners.lookup(op))
          found.push_back({op, partner});
    if (found == cancelling)
      break;
    cancelling = std::move(found);
  }
}

ChannelReaders::~ChannelReaders() = default;
ChannelReaders::ChannelReaders(ChannelReaders &&) = default;
ChannelReaders &ChannelReaders::operator=(ChannelReaders &&) = default;

static void noteReaders(InFlightDiagnostic &diag, ArrayRef<OpOperand *> uses,
                        StringRef what = "channel") {
  for (OpOperand *use : uses)
    diag.attachNote(use->getOwner()->getLoc()) << what << " used here";
}

LogicalResult ChannelReaders::checkChannel(
    Value channel, function_ref<InFlightDiagnostic()> emitError) const {
  std::optional<unsigned> leader = state->getClass(channel);
  if (!leader || state->slots[*leader].total <= 1)
    return success();
  InFlightDiagnostic diag = emitError();
  if (auto array = state->getFirstArray(channel))
    diag.attachNote(array->first->getLoc())
        << "the channel at index " << array->second;
  noteReaders(diag, state->getReaders(*leader));
  return diag;
}

LogicalResult ChannelReaders::checkJoined(
    ArrayRef<Value> values,
    function_ref<InFlightDiagnostic()> emitError) const {
  SetVector<unsigned> leaders;
  for (Value value : values)
    if (std::optional<unsigned> leader = state->getClass(value))
      leaders.insert(*leader);
  uint8_t total = 0;
  for (unsigned leader : leaders)
    total = add(total, state->slots[leader].total);
  if (total <= 1)
    return success();
  InFlightDiagnostic diag = emitError();
  StringRef what = isa<ChannelBundleType>(state->slots[leaders[0]].type)
                       ? "bundle"
                       : "channel";
  for (unsigned leader : leaders)
    noteReaders(diag, state->getReaders(leader), what);
  return diag;
}

LogicalResult ChannelReaders::checkArray(
    Value array,
    function_ref<InFlightDiagnostic(std::optional<uint64_t> index)> emitError)
    const {
  std::optional<unsigned> whole = state->getClass(array);
  if (!whole)
    return success();
  auto elements = llvm::to_vector(state->slots[*whole].elements);
  llvm::sort(elements);

  if (state->slots[*whole].total > 1) {
    // Each element has the readers of the whole.
    InFlightDiagnostic diag = emitError(std::nullopt);
    SetVector<OpOperand *> uses;
    auto addReaders = [&](unsigned leader) {
      SmallVector<OpOperand *> found = state->getReaders(leader);
      uses.insert(found.begin(), found.end());
    };
    addReaders(*whole);
    for (auto [index, element] : elements)
      addReaders(state->find(element));
    noteReaders(diag, uses.getArrayRef());
    return diag;
  }

  LogicalResult result = success();
  for (auto [index, element] : elements) {
    unsigned leader = state->find(element);
    if (state->slots[leader].total <= 1)
      continue;
    InFlightDiagnostic diag = emitError(index);
    noteReaders(diag, state->getReaders(leader));
    result = failure();
  }
  return result;
}

LogicalResult
ChannelReaders::checkProducers(DenseSet<Operation *> &reported) const {
  LogicalResult result = success();
  DenseSet<unsigned> seen;
  for (unsigned id = 0, e = state->slots.size(); id != e; ++id) {
    Value value = state->slots[id].value;
    unsigned leader = state->find(id);
    const Slot &whole = state->slots[leader];
    if (!value || !value.getDefiningOp() || !whole.total || whole.hasProducer ||
        whole.hasCreator || !seen.insert(leader).second ||
        !reported.insert(value.getDefiningOp()).second)
      continue;
    InFlightDiagnostic diag = value.getDefiningOp()->emitOpError(
        "hands on a channel that nothing produces: it only goes round a loop "
        "of operations that carry it");
    noteReaders(diag, state->getReaders(leader));
    result = failure();
  }
  return result;
}

Operation *ryl::getReaderCountScope(Region *region) {
  // An operation that a builder has not put in a block yet stands nowhere.
  if (!region)
    return nullptr;
  Operation *scope = nullptr;
  for (Operation *op = region->getParentOp(); op; op = op->getParentOp())
    if (isa<vek::VEKModuleOp, RYLPureModuleOp, AppIDHierRootOp, AppIDHierNodeOp,
            ServiceImplRecordOp>(op))
      scope = op;
  return scope;
}

LogicalResult
ChannelReaders::checkWraps(DenseSet<Operation *> &reported) const {
  LogicalResult result = success();
  for (Operation *wrap : state->wraps) {
    if (reported.contains(wrap) ||
        succeeded(checkChannel(wrap->getResult(0), [&] {
          return wrap->emitOpError("channels must have at most one consumer");
        })))
      continue;
    reported.insert(wrap);
    result = failure();
  }
  return result;
}

LogicalResult
ChannelReaders::checkBundles(DenseSet<Operation *> &reported) const {
  LogicalResult result = success();
  DenseSet<unsigned> checked;
  auto check = [&](Operation *op, Value bundle) {
    std::optional<unsigned> leader = state->getClass(bundle);
    if (!leader || !checked.insert(*leader).second ||
        state->slots[*leader].total == 1 || !reported.insert(op).second)
      return;
    InFlightDiagnostic diag = op->emitOpError(
        state->slots[*leader].total == 0 ? "bundle must be used"
                                         : "bundle must only be used once");
    noteReaders(diag, state->getReaders(*leader), "bundle");
    result = failure();
  };
  // A bundle that a pack makes is reported there; one from elsewhere, at the
  // first unpack that reads it.
  for (Operation *pack : state->packs)
    check(pack, pack->getResult(0));
  for (Operation *unpack : state->unpacks)
    check(unpack, unpack->getOperand(0));
  return result;
}

ArrayRef<CarrierRewrites> ryl::getPassRewrites() {
  using R = CarrierRewrites;
  static const CarrierRewrites rewrites[] = {
      R::Folds | R::BundlePairs | R::WrapPairs,
      R::Folds | R::BundlePairs,
      R::Folds | R::BundlePairs | R::WrapPairs | R::Snoops,
      R::Records,
  };
  return rewrites;
}

/// Returns the rewrites that could change a reader count of `body`: those
/// for which it holds something to act on.
static CarrierRewrites getActiveRewrites(Region &body) {
  using R = CarrierRewrites;
  AttrTypeWalker walker;
  walker.addWalk([](Type part) {
    return isa<ChannelType, ChannelBundleType>(part) ? WalkResult::interrupt()
                                                     : WalkResult::advance();
  });
  DenseMap<Type, bool> holds;
  auto holdsChannelType = [&](Type type) {
    if (isa<IntegerType>(type))
      return false;
    auto [entry, isNew] = holds.try_emplace(type);
    if (isNew)
      entry->second = walker.walk(type).wasInterrupted();
    return entry->second;
  };
  CarrierRewrites active = R::None;
  // Erasing a record matters only where it takes a use of something from
  // outside it.
  Operation *record = nullptr;
  body.walk<WalkOrder::PreOrder>([&](Operation *op) {
    if (record && !record->isAncestor(op))
      record = nullptr;
    if (!record && isRecord(op))
      record = op;
    if (record && llvm::any_of(op->getOperands(), [&](Value operand) {
          return holdsChannelType(operand.getType()) &&
                 !record->isAncestor(operand.getParentRegion()->getParentOp());
        }))
      active |= R::Records;
    if (isSnoop(op))
      active |= R::Snoops;
    if (isa<PackBundleOp, UnpackBundleOp>(op))
      active |= R::BundlePairs;
    if ((isWrap(op) && holdsChannelType(op->getOperand(0).getType())) ||
        (isUnwrap(op) && holdsChannelType(op->getResult(0).getType())))
      active |= R::WrapPairs;
    // A cast or a get may also fold the handshake of a pair, or an index.
    if (isa<vek::BitcastOp, vek::ArrayGetOp>(op) ||
        (llvm::any_of(op->getOperandTypes(), holdsChannelType) &&
         wouldOpBeTriviallyDead(op)))
      active |= R::Folds;
  });
  return active;
}

ChannelReaderCounts::ChannelReaderCounts(Region &body,
                                         CarrierRewrites followed) {
  using R = CarrierRewrites;
  CarrierRewrites active = getActiveRewrites(body) | followed;
  SmallVector<CarrierRewrites> sets;
  for (CarrierRewrites pass : getPassRewrites()) {
    sets.push_back(pass);
    sets.push_back(pass | R::Records);
  }
  SmallVector<CarrierRewrites> distinct;
  for (CarrierRewrites set : sets) {
    set &= active;
    if (set != R::None && !llvm::is_contained(distinct, set))
      distinct.push_back(set);
  }
  for (CarrierRewrites set : distinct)
    states.emplace_back(body, set);
}

LogicalResult ChannelReaderCounts::forEachState(
    function_ref<LogicalResult(const ChannelReaders &)> check) const {
  for (const ChannelReaders &readers : states)
    if (failed(check(readers)))
      return failure();
  return success();
}

LogicalResult ChannelReaderCounts::verify() const {
  DenseSet<Operation *> reported;
  bool passes = true;
  for (const ChannelReaders &readers : states) {
    passes &= succeeded(readers.checkWraps(reported));
    passes &= succeeded(readers.checkBundles(reported));
    passes &= succeeded(readers.checkProducers(reported));
  }
  return success(passes);
}

LogicalResult ryl::verifyChannelReaders(Region &body) {
  return ChannelReaderCounts(body).verify();
}
