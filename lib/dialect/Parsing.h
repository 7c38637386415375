//===- Parsing.h - Reading numbers in the dialect's text --------*- C++ -*-===//

#ifndef RYL_LIB_DIALECT_PARSING_H
#define RYL_LIB_DIALECT_PARSING_H

#include "mlir/IR/OpImplementation.h"

namespace korvo::ryl {

/// Refuses a minus sign where a number that cannot be negative is to come.
/// MLIR alone reads `-1` into an unsigned integer as its largest value, so the
/// sign is refused here, where it stands. Reads nothing else.
inline mlir::ParseResult parseNoMinus(mlir::AsmParser &parser) {
  llvm::SMLoc loc = parser.getCurrentLocation();
  if (succeeded(parser.parseOptionalMinus()))
    return parser.emitError(loc, "expected a number that is not negative");
  return mlir::success();
}

/// The directive `custom<NotNegative>(ref($p))` goes just before a number
/// parameter of a type or an attribute. The parameter's own parser could
/// refuse the minus sign too, but the code generated around it would then add
/// a second error that names its C++ type; a directive that fails adds none.
/// It prints nothing, and the parameter that it is given, any one read
/// before, is there only because a directive needs one.
template <typename Unused>
mlir::ParseResult parseNotNegative(mlir::AsmParser &parser, Unused) {
  return parseNoMinus(parser);
}

template <typename Unused>
void printNotNegative(mlir::AsmPrinter &, Unused) {}

/// Reads a number that cannot be negative if one is there.
inline mlir::OptionalParseResult parseOptionalUnsigned(mlir::AsmParser &parser,
                                                       uint64_t &value) {
  if (failed(parseNoMinus(parser)))
    return mlir::failure();
  return parser.parseOptionalInteger(value);
}

/// Reads a number that cannot be negative.
inline mlir::ParseResult parseUnsigned(mlir::AsmParser &parser,
                                       uint64_t &value) {
  llvm::SMLoc loc = parser.getCurrentLocation();
  mlir::OptionalParseResult result = parseOptionalUnsigned(parser, value);
  if (!result.has_value())
    return parser.emitError(loc, "expected integer value");
  return *result;
}

/// The two forms below return what the parser of a parameter of a type or an
/// attribute returns.
inline mlir::FailureOr<uint64_t> parseUnsigned(mlir::AsmParser &parser) {
  uint64_t value = 0;
  if (parseUnsigned(parser, value))
    return mlir::failure();
  return value;
}

inline mlir::FailureOr<std::optional<uint64_t>>
parseOptionalUnsigned(mlir::AsmParser &parser) {
  uint64_t value = 0;
  mlir::OptionalParseResult result = parseOptionalUnsigned(parser, value);
  if (!result.has_value())
    return std::optional<uint64_t>();
  if (failed(*result))
    return mlir::failure();
  return std::optional<uint64_t>(value);
}

} // namespace korvo::ryl

#endif // RYL_LIB_DIALECT_PARSING_H
