//===- Syntax.h - Text that vek's types and operations share ----*- C++ -*-===//

#ifndef KORVO_LIB_VEK_SYNTAX_H
#define KORVO_LIB_VEK_SYNTAX_H

#include "korvo/vek/Types.h"
#include "mlir/IR/OpImplementation.h"

namespace korvo::vek {

/// `name: type`, with the name quoted unless it is an identifier.
inline mlir::ParseResult parseNameAndType(mlir::AsmParser &parser,
                                          StringAttr &name, Type &type) {
  std::string text;
  if (parser.parseKeywordOrString(&text) || parser.parseColonType(type))
    return failure();
  // The name is set only once both parts have parsed, so a failure leaves it as it was.
  name = StringAttr::get(parser.getContext(), text);
  return success();
}

inline void printNameAndType(mlir::AsmPrinter &printer, StringAttr name,
                             Type type) {
  // A name such as `my data` comes out in quotes, as `"my data": i8`, so that the parser reads it
  // back as one name.
  printer.printKeywordOrString(name);
  printer << ": " << type;
}

/// `input` or `output`.
inline mlir::ParseResult parseDirection(mlir::AsmParser &parser,
                                        ModulePort &port) {
  // An optional keyword that does not match consumes nothing, so `output` is tried at the same
  // place and the error points at the unexpected token.
  if (succeeded(parser.parseOptionalKeyword("input")))
    port.dir = ModulePort::Direction::Input;
  else if (succeeded(parser.parseOptionalKeyword("output")))
    port.dir = ModulePort::Direction::Output;
  else
    return parser.emitError(parser.getCurrentLocation(),
                            "expected 'input' or 'output'");
  return success();
}

inline void printDirection(mlir::AsmPrinter &printer, const ModulePort &port) {
  // The trailing space parts the direction from the name that ModuleType::print writes next.
  printer << (port.isInput() ? "input " : "output ");
}

} // namespace korvo::vek

#endif // KORVO_LIB_VEK_SYNTAX_H
