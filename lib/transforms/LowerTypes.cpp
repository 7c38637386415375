//===- LowerTypes.cpp - Windows to structs and unions ---------------------===//

#include "PassSupport.h"
#include "korvo/support/TypeConversion.h"
#include "llvm/ADT/TypeSwitch.h"

namespace korvo::ryl {
#define GEN_PASS_DEF_LOWERRYLTYPES
#include "ryl/Passes.h.inc"
} // namespace korvo::ryl

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// Types
//===----------------------------------------------------------------------===//

namespace {
/// Lowers the windows in a type, but not those inside channels and bundles.
class LowerTypesConverter : public TypeConverter {
public:
  LowerTypesConverter();

private:
  Type convertParts(Type type) const;
  Type convertStored(Type type) const;
};
} // namespace

/// Reads `value` as a `type` that differs from its own in windows further down.
/// A window has the width of its lowered type, so the wires are the same.
static Value castAggregate(OpBuilder &builder, Type type, Value value,
                           Location loc) {
  if (vek::getBitWidth(type) < 0)
    return {};
  return vek::BitcastOp::create(builder, loc, type, value);
}

static bool isWindowOf(Type type, Type frame) {
  auto window = dyn_cast<WindowType>(type);
  return window && window.getLoweredType() == frame;
}

static Value wrapMaterialization(OpBuilder &builder, Type type,
                                 ValueRange inputs, Location loc) {
  if (inputs.size() != 1)
    return {};
  if (!isWindowOf(type, inputs.front().getType()))
    return castAggregate(builder, type, inputs.front(), loc);
  return builder.createOrFold<WrapWindow>(loc, type, inputs.front());
}

static Value unwrapMaterialization(OpBuilder &builder, Type type,
                                   ValueRange inputs, Location loc) {
  if (inputs.size() != 1)
    return {};
  if (!isWindowOf(inputs.front().getType(), type))
    return castAggregate(builder, type, inputs.front(), loc);
  return builder.createOrFold<UnwrapWindow>(loc, type, inputs.front());
}

LowerTypesConverter::LowerTypesConverter() {
  addConversion([this](Type type) {
    return TypeSwitch<Type, Type>(type)
        .Case([&](WindowType window) {
          return convertType(window.getLoweredType());
        })
        .Case<vek::ArrayType, vek::StructType, vek::UnionType, ListType,
              vek::TypeAliasType>([&](Type type) { return convertParts(type); })
        .Case([&](zov::StorageType storage) {
          return zov::StorageType::get(convertStored(storage.getElementType()));
        })
        .Default(type);
  });
  addSourceMaterialization(wrapMaterialization);
  addTargetMaterialization(unwrapMaterialization);
}

Type LowerTypesConverter::convertParts(Type type) const {
  SmallVector<Attribute> attrs;
  SmallVector<Type> parts;
  type.walkImmediateSubElements(
      [&](Attribute attr) { attrs.push_back(attr); },
      [&](Type part) { parts.push_back(convertType(part)); });
  return type.replaceImmediateSubElements(attrs, parts);
}

/// What is stored must change with what is read and written, so in storage, and
/// only there, the elements of an unpacked array are lowered too.
Type LowerTypesConverter::convertStored(Type type) const {
  auto array = dyn_cast<vek::UnpackedArrayType>(type);
  if (!array)
    return convertType(type);
  return vek::UnpackedArrayType::get(type.getContext(),
                                     convertStored(array.getElementType()),
                                     array.getSizeAttr());
}

//===----------------------------------------------------------------------===//
// Operations
//===----------------------------------------------------------------------===//

static bool containsWindowType(Type type, const TypeConverter &converter) {
  return !isa<IntegerType>(type) && !converter.isLegal(type);
}

/// Returns true if `op` declares, takes or gives a type with a window.
static bool hasWindows(Operation *op, const TypeConverter &converter) {
  auto hasWindow = [&](Type type) {
    return containsWindowType(type, converter);
  };
  if (auto module = dyn_cast<vek::VEKMutableModuleLike>(op))
    return llvm::any_of(
        module.getVEKModuleType().getPorts(),
        [&](const vek::ModulePort &port) { return hasWindow(port.type); });
  if (auto signal = dyn_cast<zov::InterfaceSignalOp>(op))
    return hasWindow(signal.getType());
  if (auto decl = dyn_cast<vek::TypedeclOp>(op))
    return hasWindow(decl.getType());
  return llvm::any_of(op->getOperandTypes(), hasWindow) ||
         llvm::any_of(op->getResultTypes(), hasWindow);
}

namespace {
/// Tells which operations are done with, and which must keep their windows.
class WindowUses {
public:
  WindowUses(ModuleOp top, const TypeConverter &converter);

  /// Returns true if `op` has no window that can be lowered now.
  bool isLowered(Operation *op) const {
    return !hasWindows(op, converter) || isTiedToChannel(op);
  }

  /// Returns true if the type conversion replaces `op`. A window wrap or
  /// unwrap is replaced only when its frame holds further windows, which a
  /// cast reaches; the cast needs a width.
  bool isRewritten(Operation *op) const {
    Value frame = TypeSwitch<Operation *, Value>(op)
                      .Case<WrapWindow, UnwrapWindow>(
                          [](auto window) { return window.getFrame(); })
                      .Default(Value());
    if (!frame)
      return !isLowered(op);
    return containsWindowType(frame.getType(), converter) &&
           vek::getBitWidth(frame.getType()) >= 0;
  }

  /// Returns true if the window side of `conversion`, an operation between a
  /// type with windows and its lowered form, touches a channel's data.
  bool bordersChannel(Operation *conversion) const;

private:
  bool isTiedToChannel(Operation *op) const;

  const TypeConverter &converter;
  /// The interfaces whose data must still match a channel's.
  DenseSet<StringAttr> channelInterfaces;
};

/// Lowers the wrap or unwrap of a window whose frame holds further windows.
/// Both of its sides become the same type, but the cast between them stays: two
/// such operations that feed each other could not replace each other.
template <typename Op>
struct NestedWindowLowering : OpConversionPattern<Op> {
  using OpConversionPattern<Op>::OpConversionPattern;

  LogicalResult
  matchAndRewrite(Op op, typename Op::Adaptor adaptor,
                  ConversionPatternRewriter &rewriter) const override {
    Value input = adaptor.getOperands().front();
    rewriter.replaceOpWithNewOp<vek::BitcastOp>(op, input.getType(), input);
    return success();
  }
};

/// Lowers the type that a signal or a type declaration names. The aliases of a
/// declaration are lowered where they are used, and must keep agreeing with it.
template <typename Op>
struct DeclaredTypeLowering : OpConversionPattern<Op> {
  using OpConversionPattern<Op>::OpConversionPattern;

  LogicalResult
  matchAndRewrite(Op op, typename Op::Adaptor,
                  ConversionPatternRewriter &rewriter) const override {
    Type type = this->getTypeConverter()->convertType(op.getType());
    if (!type)
      return failure();
    rewriter.modifyOpInPlace(op, [&] { op.setType(type); });
    return success();
  }
};
} // namespace

WindowUses::WindowUses(ModuleOp top, const TypeConverter &converter)
    : converter(converter) {
  top.walk([&](Operation *op) {
    TypeSwitch<Operation *>(op).Case<WrapZOVInterfaceOp, UnwrapZOVInterfaceOp>(
        [&](auto wrap) {
          SymbolRefAttr modport = wrap.getIface().getType().getModport();
          channelInterfaces.insert(modport.getRootReference());
        });
  });
}

/// Returns true if the data type of `op` must stay that of a channel, which
/// this pass does not change.
bool WindowUses::isTiedToChannel(Operation *op) const {
  return TypeSwitch<Operation *, bool>(op)
      .Case<ChannelOpInterface, SnoopValidReadyOp, SnoopTransactionOp>(
          [](auto) { return true; })
      .Case([&](zov::InterfaceSignalOp signal) {
        return channelInterfaces.contains(
            signal.getParentOp().getSymNameAttr());
      })
      .Case<zov::ReadInterfaceSignalOp, zov::AssignInterfaceSignalOp>(
          [&](auto access) {
            return channelInterfaces.contains(
                access.getIface().getType().getInterface().getAttr());
          })
      .Default(false);
}

bool WindowUses::bordersChannel(Operation *conversion) const {
  auto isTied = [&](Operation *op) { return op && isTiedToChannel(op); };
  Value input = conversion->getOperand(0), output = conversion->getResult(0);
  return (containsWindowType(input.getType(), converter) &&
          isTied(input.getDefiningOp())) ||
         (containsWindowType(output.getType(), converter) &&
          llvm::any_of(output.getUsers(), isTied));
}

//===----------------------------------------------------------------------===//
// Checks of the design as written
//===----------------------------------------------------------------------===//

/// Returns true if lowering the windows of `type` at the border between an
/// operation that keeps them and one that lowers them takes a cast: only a
/// window whose lowered type holds no further windows is crossed by a wrap or
/// an unwrap. A cast needs a width; without one, the conversion reports it.
static bool needsCast(Type type, const TypeConverter &converter) {
  return containsWindowType(type, converter) &&
         !isWindowOf(type, converter.convertType(type)) &&
         vek::getBitWidth(type) >= 0;
}

static void noteLoweringOrder(InFlightDiagnostic &diag) {
  diag.attachNote() << "lower-ryl-to-physical turns pure modules into "
                       "modules, and runs first";
}

/// Refuses the windows in pure modules that only a cast would reach. A pure
/// module holds nothing but operations of this dialect and instances, and the
/// cast would stand where the value that it reads is made.
static LogicalResult checkPureModules(ModuleOp top, const WindowUses &uses,
                                      const TypeConverter &converter) {
  LogicalResult result = success();
  auto isNestedWindow = [&](Operation *op) {
    return isa<WrapWindow, UnwrapWindow>(op) && uses.isRewritten(op);
  };
  top.walk([&](RYLPureModuleOp pure) {
    // A value's uses run from the latest made, which the text does not fix,
    // so they are reported as they are written. The body is numbered once,
    // when a report first needs it.
    DenseMap<Operation *, unsigned> written;
    auto inWrittenOrder = [&](const SmallPtrSetImpl<Operation *> &ops) {
      if (written.empty()) {
        unsigned next = 0;
        pure.walk<WalkOrder::PreOrder>(
            [&](Operation *inner) { written[inner] = next++; });
      }
      SmallVector<Operation *> sorted(ops.begin(), ops.end());
      llvm::sort(sorted, [&](Operation *a, Operation *b) {
        return written.lookup(a) < written.lookup(b);
      });
      return sorted;
    };
    for (Operation &op : pure.getBody().front()) {
      if (isNestedWindow(&op)) {
        InFlightDiagnostic diag = op.emitOpError(
            "cannot be lowered in a pure module: the windows in its frame are "
            "reached through a cast, which a pure module cannot hold");
        noteLoweringOrder(diag);
        result = failure();
        continue;
      }
      for (Value value : op.getResults()) {
        if (!needsCast(value.getType(), converter))
          continue;
        bool rewritten = uses.isRewritten(&op);
        // A nested window across the border has its own error.
        SmallPtrSet<Operation *, 4> across;
        for (Operation *user : value.getUsers())
          if (uses.isRewritten(user) != rewritten && !isNestedWindow(user))
            across.insert(user);
        if (across.empty())
          continue;
        SmallVector<Operation *> borders = inWrittenOrder(across);
        auto report = [&](Operation *lowered, ArrayRef<Operation *> kept) {
          InFlightDiagnostic diag = lowered->emitOpError();
          diag << "cannot be lowered in a pure module: its "
               << (rewritten ? "result" : "operand") << " of type "
               << value.getType()
               << " meets an operation that keeps the windows in it, and "
                  "only a cast, which a pure module cannot hold, joins the "
                  "two";
          for (Operation *keeper : kept)
            diag.attachNote(keeper->getLoc()) << "the windows are kept here";
          noteLoweringOrder(diag);
        };
        // Each operation that cannot be lowered is reported once, with every
        // operation across the border from it.
        if (rewritten) {
          report(&op, borders);
        } else {
          Operation *kept = &op;
          for (Operation *lowered : borders)
            report(lowered, kept);
        }
        result = failure();
      }
    }
  });
  return result;
}

//===----------------------------------------------------------------------===//
// The pass
//===----------------------------------------------------------------------===//

/// Lowers the types. A window wrap or unwrap appears wherever a lowered value
/// meets an operation that still has the window.
static LogicalResult convertTypes(ModuleOp top, const TypeConverter &converter,
                                  const WindowUses &uses) {
  MLIRContext *context = top.getContext();
  ConversionTarget target(*context);
  // NestedWindowLowering must get only what it can lower. Anything that it
  // refused would fall to the general pattern, which would break it.
  auto stays = [&](Operation *op) { return !uses.isRewritten(op); };
  target.addDynamicallyLegalOp<WrapWindow, UnwrapWindow>(stays);
  target.markUnknownOpDynamicallyLegal(stays);

  RewritePatternSet patterns(context);
  patterns
      .add<NestedWindowLowering<WrapWindow>, NestedWindowLowering<UnwrapWindow>,
           DeclaredTypeLowering<zov::InterfaceSignalOp>,
           DeclaredTypeLowering<vek::TypedeclOp>, TypeConversionPattern>(
          converter, context);
  return applyPartialConversion(top, target, std::move(patterns));
}

namespace {
/// Cancels an unwrap against the wrap that it reads, through the unwrap's
/// fold, as the wrap's own canonicalization does from the other side.
struct UnwrapOfWrap : OpRewritePattern<UnwrapWindow> {
  using OpRewritePattern::OpRewritePattern;

  LogicalResult matchAndRewrite(UnwrapWindow op,
                                PatternRewriter &rewriter) const override {
    SmallVector<OpFoldResult, 1> folded;
    if (failed(op->fold(folded)) || folded.size() != 1 ||
        !isa<Value>(folded.front()))
      return failure();
    rewriter.replaceOp(op, cast<Value>(folded.front()));
    return success();
  }
};
} // namespace

/// Cancels the wraps against the unwraps. Only those beside a channel may stay.
///
/// Which ones stay is settled on the body as the type conversion left it,
/// before anything is removed. Each removal takes effect at once, so a verdict
/// made later would follow the order of the body. Nothing folds either: a wrap
/// of an unwrap beside a channel would fold to the channel's window, which
/// would put the unwraps that read the wrap beside the channel too, where
/// they must cancel against the wrap.
static LogicalResult removeWindowOps(ModuleOp top, const WindowUses &uses) {
  DenseSet<Operation *> kept;
  top.walk([&](Operation *op) {
    if ((isa<WrapWindow, UnwrapWindow>(op) && uses.bordersChannel(op)) ||
        (isa<vek::BitcastOp>(op) &&
         (uses.isLowered(op) || uses.bordersChannel(op))))
      kept.insert(op);
  });

  MLIRContext *context = top.getContext();
  ConversionTarget target(*context);
  target.addDynamicallyLegalOp<WrapWindow, UnwrapWindow, vek::BitcastOp>(
      [&](Operation *op) { return kept.contains(op); });
  // Nothing else is to change, and a fold that the driver tried on it could
  // take a channel out of an array that still holds it, giving the channel two
  // consumers.
  target.markUnknownOpDynamicallyLegal([](Operation *) { return true; });

  RewritePatternSet patterns(context);
  WrapWindow::getCanonicalizationPatterns(patterns, context);
  patterns.add<UnwrapOfWrap>(context);
  ConversionConfig config;
  config.allowPatternRollback = false;
  config.foldingMode = DialectConversionFoldingMode::Never;
  return applyPartialConversion(top, target, std::move(patterns), config);
}

namespace {
struct RYLLowerTypesPass : ryl::impl::LowerRYLTypesBase<RYLLowerTypesPass> {
  void runOnOperation() override {
    LowerTypesConverter converter;
    if (!ryl::detail::containsOp(getOperation(), [&](Operation *op) {
          return hasWindows(op, converter);
        }))
      return markAllAnalysesPreserved();

    WindowUses uses(getOperation(), converter);
    if (failed(checkPureModules(getOperation(), uses, converter)))
      return signalPassFailure();
    // A failed conversion can leave casts behind, which the removal of the
    // window operations would only report again as operations it cannot remove.
    if (failed(convertTypes(getOperation(), converter, uses)) ||
        failed(removeWindowOps(getOperation(), uses)))
      signalPassFailure();
  }
};
} // namespace

std::unique_ptr<Pass> ryl::createRYLTypeLoweringPass() {
  return std::make_unique<RYLLowerTypesPass>();
}
