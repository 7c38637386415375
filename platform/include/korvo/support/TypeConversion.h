//===- TypeConversion.h - Retyping any operation ----------------*- C++ -*-===//

#ifndef KORVO_SUPPORT_TYPECONVERSION_H
#define KORVO_SUPPORT_TYPECONVERSION_H

#include "korvo/support/LLVM.h"
#include "mlir/Transforms/DialectConversion.h"

namespace korvo {

/// Replaces `op` by a copy on `operands` whose results, region arguments and,
/// for a module, ports have the converted types. Attributes are kept. Fails if
/// a type does not convert.
LogicalResult doTypeConversion(Operation *op, ValueRange operands,
                               mlir::ConversionPatternRewriter &rewriter,
                               const mlir::TypeConverter *converter);

/// Applies `doTypeConversion` to every illegal operation.
class TypeConversionPattern : public mlir::ConversionPattern {
public:
  TypeConversionPattern(const mlir::TypeConverter &converter,
                        MLIRContext *context)
      : ConversionPattern(converter, MatchAnyOpTypeTag(), /*benefit=*/1,
                          context) {}

  LogicalResult
  matchAndRewrite(Operation *op, ArrayRef<Value> operands,
                  mlir::ConversionPatternRewriter &rewriter) const override {
    return doTypeConversion(op, operands, rewriter, getTypeConverter());
  }
};

} // namespace korvo

#endif // KORVO_SUPPORT_TYPECONVERSION_H
