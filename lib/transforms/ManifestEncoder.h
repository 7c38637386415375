//===- ManifestEncoder.h - Attributes and types as JSON ---------*- C++ -*-===//

#ifndef RYL_LIB_TRANSFORMS_MANIFESTENCODER_H
#define RYL_LIB_TRANSFORMS_MANIFESTENCODER_H

#include "korvo/vek/SymbolCache.h"
#include "ryl/Ops.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/Support/JSON.h"

namespace korvo::ryl::detail {

/// Writes the attributes and types of one manifest, and remembers the symbols
/// and types that they mention. Readers outside this project rely on the
/// encoding; docs/manifest.md describes it.
class ManifestEncoder {
public:
  /// Warnings are reported on `design`.
  ManifestEncoder(llvm::json::OStream &out, mlir::ModuleOp design,
                  const vek::VEKSymbolCache &symCache)
      : out(out), design(design), symCache(symCache) {}

  /// Writes a value. One that has a type becomes `{"type", "value"}`.
  void json(Attribute attr);

  /// Writes a member of the open object.
  void member(StringRef key, Attribute value);

  /// Returns the id of `type` and enters the type in the table.
  StringRef useType(Type type);

  /// Writes a description of each type in the table, in order of first use.
  void describeUsedTypes();

  /// Returns true if a value written so far refers to `symbol`.
  bool mentions(FlatSymbolRefAttr symbol) const {
    return symbolRefs.contains(symbol);
  }

private:
  void untypedJSON(Attribute attr);
  void dictionaryJSON(DictionaryAttr dictionary);
  llvm::json::Object json(Type type);
  llvm::json::Object describeKind(Type type);

  llvm::json::OStream &out;
  mlir::ModuleOp design;
  const vek::VEKSymbolCache &symCache;

  /// Each with its text, which is too slow to print at every use.
  llvm::MapVector<Type, StringRef> types;
  DenseMap<SymbolRefAttr, StringRef> symbolRefs;
  llvm::BumpPtrAllocator texts;
};

} // namespace korvo::ryl::detail

#endif // RYL_LIB_TRANSFORMS_MANIFESTENCODER_H
