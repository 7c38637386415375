//===- Windows.cpp - Checking and lowering window types -------------------===//

#include "mlir/IR/Builders.h"
#include "ryl/Types.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

/// Maps each field name of a struct to the type of its first field.
static DenseMap<StringAttr, Type> getFieldTypes(Type into) {
  DenseMap<StringAttr, Type> types;
  // The cast requires a struct, so `WindowType::verify` tests for one before it calls this
  // function.
  for (auto [name, type] : vek::type_cast<vek::StructType>(into).getElements())
    types.try_emplace(name, type);
  return types;
}

//===----------------------------------------------------------------------===//
// Verification
//===----------------------------------------------------------------------===//

using EmitErrorFn = function_ref<InFlightDiagnostic()>;

LogicalResult WindowFieldType::verify(EmitErrorFn emitError,
                                      StringAttr fieldName, uint64_t numItems,
                                      uint64_t bulkCountWidth) {
  // Zero stands for "not given" in both parameters. Both may be zero: the member then carries one
  // item, or the whole field if it is neither an array nor a list.
  if (numItems != 0 && bulkCountWidth != 0)
    return emitError()
           << "cannot specify both numItems and countWidth for field '"
           << fieldName.getValue() << "'";
  // The lowering builds an integer of this width and narrows the value to `unsigned` on the way,
  // so anything too wide has to be stopped here.
  if (bulkCountWidth > IntegerType::kMaxWidth)
    return emitError() << "countWidth of field '" << fieldName.getValue()
                       << "' exceeds the widest integer, which has "
                       << IntegerType::kMaxWidth << " bits";
  return success();
}

/// Checks a member that has an item count. A frame may have only one.
static LogicalResult verifyNumItems(EmitErrorFn emitError,
                                    WindowFieldType member, Type type,
                                    bool &frameHasNumItems) {
  StringAttr name = member.getFieldName();
  if (!vek::type_isa<vek::ArrayType, ListType>(type))
    return emitError() << "specification of num items only allowed on array "
                          "or list fields (in "
                       << name << ")";
  // The exchange sets the flag and returns its old value: the first such member of a frame passes,
  // the second fails.
  if (std::exchange(frameHasNumItems, true))
    return emitError()
           << "cannot have two array or list fields with num items (in " << name
           << ")";

  // Null for a list, which has no fixed length and so skips both of the checks that follow.
  auto array = vek::type_dyn_cast<vek::ArrayType>(type);
  // Must come before `getNumElements` is used. `FrameLayout::add` also divides the element count
  // by the item count and needs a known number.
  if (array && !array.hasConstantSize())
    return emitError() << "num items needs a constant array size in field "
                       << name;
  // Equality is allowed: 4 items of a 4-element array fit in one frame, 5 do not.
  if (array && member.getNumItems() > array.getNumElements())
    return emitError() << "num items is larger than array size in field "
                       << name;
  return success();
}

LogicalResult WindowType::verify(EmitErrorFn emitError, StringAttr, Type into,
                                 ArrayRef<WindowFrameType> frames) {
  // Comes first because `getFieldTypes` casts without checking.
  if (!vek::type_isa<vek::StructType>(into))
    return emitError() << "only windows into structs are currently supported";

  DenseMap<StringAttr, Type> fieldTypes = getFieldTypes(into);
  // Announcing the length of a list counts it; sending its items consumes it.
  DenseSet<StringAttr> consumed, counted;
  for (WindowFrameType frame : frames) {
    // Reset for each frame: two arrays with item counts may appear in one window as long as they
    // are in different frames.
    bool frameHasNumItems = false;
    for (WindowFieldType member : frame.getMembers()) {
      StringAttr name = member.getFieldName();
      // An unknown name looks up as a null type.
      Type type = fieldTypes.lookup(name);
      if (!type)
        return emitError() << "invalid field name: " << name;
      // Applies within a frame as well as across frames, and to counts too. A list's count may
      // come before its items, but once the items are sent neither may appear again.
      if (consumed.contains(name))
        return emitError() << "field '" << name
                           << "' already consumed by a previous frame";
      if (member.getNumItems() != 0 &&
          failed(verifyNumItems(emitError, member, type, frameHasNumItems)))
        return failure();

      // A member without a count width carries data and uses up its field. One with a count width
      // only announces a length, so the field stays open for the member that sends the items.
      if (member.getBulkCountWidth() == 0)
        consumed.insert(name);
      else if (!vek::type_isa<ListType>(type))
        return emitError()
               << "bulk transfer (countWidth) only allowed on list fields (in "
               << name << ")";
      else if (!counted.insert(name).second)
        return emitError() << "field '" << name
                           << "' already has countWidth specified";
    }
  }
  // Fields that no frame mentions are accepted; a window need not cover the whole struct.
  return success();
}

//===----------------------------------------------------------------------===//
// Lowering
//===----------------------------------------------------------------------===//

namespace {
/// The fields that carry one frame.
struct FrameLayout {
  /// Lays out a member whose field has the type `type`. `isCounted` tells that
  /// some frame announces the length of that field.
  void add(WindowFieldType member, Type type, bool isCounted);

  // The fields of an ordinary frame, in member order.
  SmallVector<vek::StructField> fields;
  /// The fields of the frame that carries the last, short piece of an array.
  SmallVector<vek::StructField> leftOver;
  // A separate flag is needed because `leftOver` also collects the single-item fields when no
  // array leaves a short piece, so its being non-empty proves nothing.
  bool hasLeftOver = false;
};
} // namespace

/// Returns what one frame carries of a field that has no item count.
static Type getSingleItemType(Type type) {
  // Removes one level only: an array of four `i8` sends one `i8` per frame, and an array of arrays
  // sends one inner array.
  if (auto array = dyn_cast<vek::ArrayType>(type))
    return array.getElementType();
  if (auto list = dyn_cast<ListType>(type))
    return list.getElementType();
  return type;
}

void FrameLayout::add(WindowFieldType member, Type type, bool isCounted) {
  Builder builder(type.getContext());
  StringAttr name = member.getFieldName();
  auto integerField = [&](const Twine &name, unsigned width) {
    return vek::StructField{builder.getStringAttr(name),
                            builder.getIntegerType(width)};
  };

  // A width of 16 on the field `data` gives `data_count` of type `i16`. It goes into the ordinary
  // frame only.
  if (uint64_t width = member.getBulkCountWidth()) {
    fields.push_back(integerField(name.getValue() + "_count", width));
    return;
  }

  uint64_t numItems = member.getNumItems();
  auto list = vek::type_dyn_cast<ListType>(type);
  if (numItems == 0) {
    // Single items go into both layouts, because the left-over frame takes the place of an
    // ordinary one and must carry the same companions beside the short piece.
    for (auto *frame : {&fields, &leftOver}) {
      frame->push_back({name, getSingleItemType(type)});
      // A list whose length is never announced needs a marker for its end. With a count the
      // receiver already knows where it stops.
      if (list && !isCounted)
        frame->push_back(integerField("last", 1));
    }
    return;
  }

  if (list) {
    fields.push_back(
        {name, vek::ArrayType::get(list.getElementType(), numItems)});
    // Without an announced length each frame tells how much of it is filled and whether it is the
    // last. The size field has 2 bits for 4 items and 3 bits for 5.
    if (!isCounted)
      fields.append({integerField(name.getValue() + "_size",
                                  llvm::Log2_64_Ceil(numItems)),
                     integerField("last", 1)});
    return;
  }

  // Verification lets only arrays and lists have an item count, and lists returned above, so this
  // cast holds.
  auto array = vek::type_cast<vek::ArrayType>(type);
  Type element = array.getElementType();
  fields.push_back({name, vek::ArrayType::get(element, numItems)});
  // Ten elements sent 4 at a time leave a rest of 2, which gets its own left-over layout; eight
  // leave 0 and need none. `numItems` is not zero here.
  if (uint64_t rest = array.getNumElements() % numItems) {
    leftOver.push_back({name, vek::ArrayType::get(element, rest)});
    hasLeftOver = true;
  }
}

/// Returns the union of a window's frames, or the struct of its only one.
static Type lowerFrames(WindowType window) {
  MLIRContext *context = window.getContext();
  DenseMap<StringAttr, Type> fieldTypes = getFieldTypes(window.getInto());
  // Filled from all frames before any layout starts, since the count and the items of a list can
  // be in different frames.
  DenseSet<StringAttr> counted;
  for (WindowFrameType frame : window.getFrames())
    for (WindowFieldType member : frame.getMembers())
      if (member.getBulkCountWidth() != 0)
        counted.insert(member.getFieldName());

  SmallVector<vek::UnionField> members;
  for (WindowFrameType frame : window.getFrames()) {
    FrameLayout layout;
    for (WindowFieldType member : frame.getMembers())
      layout.add(member, fieldTypes.lookup(member.getFieldName()),
                 counted.contains(member.getFieldName()));

    StringAttr name = frame.getName();
    Type frameType = vek::StructType::get(context, layout.fields);
    // The bare struct is returned only for a single unnamed frame with no left-over piece. A name
    // keeps the union even around one frame, and a left-over piece needs a second member.
    if (window.getFrames().size() == 1 && name.empty() && !layout.hasLeftOver)
      return frameType;
    // A frame without members adds nothing to the union.
    if (!layout.fields.empty())
      members.push_back({name, frameType, /*offset=*/0});
    // Placed right after its full-size frame: a frame `body` is followed by `body_leftOver`.
    if (layout.hasLeftOver)
      members.push_back(
          {StringAttr::get(context, name.getValue() + "_leftOver"),
           vek::StructType::get(context, layout.leftOver),
           /*offset=*/0});
  }
  return vek::UnionType::get(context, members);
}

Type WindowType::getLoweredType() const {
  Type lowered = lowerFrames(*this);
  // A window into a plain struct lowers to a plain type. Only an aliased struct gives the result a
  // name.
  auto alias = dyn_cast<vek::TypeAliasType>(getInto());
  if (!alias)
    return lowered;

  // The new alias keeps the root scope and appends the window's name to the leaf: `@types::@Msg`
  // seen through the window `win` becomes `@types::@Msg_win`.
  SymbolRefAttr ref = alias.getRef();
  auto leaf = FlatSymbolRefAttr::get(
      StringAttr::get(getContext(), ref.getLeafReference().getValue() + "_" +
                                        getName().getValue()));
  return vek::TypeAliasType::get(
      SymbolRefAttr::get(ref.getRootReference(), leaf), lowered);
}

// Measured on the lowered type, so count, size and `last` fields are included and the width can
// differ from that of the struct.
std::optional<int64_t> WindowType::getBitWidth() const {
  return vek::getBitWidth(getLoweredType());
}
