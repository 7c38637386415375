//===- LLVM.h - LLVM and MLIR names used throughout -------------*- C++ -*-===//

#ifndef KORVO_SUPPORT_LLVM_H
#define KORVO_SUPPORT_LLVM_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/Support/LLVM.h"

namespace korvo {

using llvm::ArrayRef;
using llvm::cast;
using llvm::dyn_cast;
using llvm::failed;
using llvm::failure;
using llvm::FailureOr;
using llvm::isa;
using llvm::LogicalResult;
using llvm::SmallVector;
using llvm::SmallVectorImpl;
using llvm::StringLiteral;
using llvm::StringRef;
using llvm::succeeded;
using llvm::success;
using llvm::Twine;

using mlir::ArrayAttr;
using mlir::Attribute;
using mlir::Block;
using mlir::DenseMap;
using mlir::DenseSet;
using mlir::DictionaryAttr;
using mlir::FlatSymbolRefAttr;
using mlir::function_ref;
using mlir::Location;
using mlir::MLIRContext;
using mlir::NamedAttribute;
using mlir::OpBuilder;
using mlir::Operation;
using mlir::StringAttr;
using mlir::SymbolRefAttr;
using mlir::Type;
using mlir::TypeAttr;
using mlir::UnitAttr;
using mlir::Value;
using mlir::ValueRange;

} // namespace korvo

#endif // KORVO_SUPPORT_LLVM_H
