//===- Attributes.cpp - Attributes of the ryl dialect ---------------------===//

#include "ryl/Attributes.h"
#include "Parsing.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/ADT/TypeSwitch.h"
#include "llvm/Support/Base64.h"

using namespace mlir;
using namespace korvo::ryl;

#define GET_ATTRDEF_CLASSES
#include "ryl/Attributes.cpp.inc"

void RYLDialect::registerAttributes() {
  // With GET_ATTRDEF_LIST defined, the include expands to the generated list of attribute classes,
  // so a newly generated attribute is registered with no edit here.
  addAttributes<
#define GET_ATTRDEF_LIST
#include "ryl/Attributes.cpp.inc"
      >();
}

LogicalResult
AppIDPathAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                      FlatSymbolRefAttr root, ArrayRef<AppIDAttr>) {
  // MLIR prints an empty symbol name as text that it cannot read back.
  if (root.getValue().empty())
    return emitError() << "expected a root module name that is not empty";
  return success();
}

// Drops the last AppID and keeps the root: @top with [a, b] gives @top with [a]. A path of the
// root alone gives null, which callers must test for.
AppIDPathAttr AppIDPathAttr::getParent() const {
  if (getPath().empty())
    return {};
  return get(getContext(), getRoot(), getPath().drop_back());
}

Attribute korvo::ryl::BlobAttr::parse(AsmParser &parser, Type) {
  std::string text;
  if (parser.parseLess() || parser.parseString(&text) || parser.parseGreater())
    return {};

  std::vector<char> bytes;
  if (llvm::Error error = llvm::decodeBase64(text, bytes)) {
    // An llvm::Error must be consumed before it is destroyed, so the handler both turns it into a
    // parser diagnostic and discharges it.
    llvm::handleAllErrors(std::move(error), [&](llvm::ErrorInfoBase &info) {
      parser.emitError(parser.getNameLoc(), info.message());
    });
    return {};
  }
  return get(parser.getContext(),
             llvm::arrayRefFromStringRef({bytes.data(), bytes.size()}));
}

void korvo::ryl::BlobAttr::print(AsmPrinter &printer) const {
  // Base64 text holds no quotes or backslashes, so it needs no escaping for parse to read it back.
  printer << "<\"" << llvm::encodeBase64(getData()) << "\">";
}
